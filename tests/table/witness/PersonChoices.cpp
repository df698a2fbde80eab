// The person's choices: one decision for each question the table puts to
// my seat (a start, points, revolution, a return, a play found by the rule
// book's search, now and then the hint or trusteeship), and what a person
// does besides: a chip, the reel, the last cards, the magnifier, the score
// history, a cue to a partner, the betting and the exchange. The hint's
// answers are held where they are taken: a raise the rules refuse (every
// click counts) and a lead that loses a burn it could keep (check 15).

#include "tests/table/witness/PersonWitness.h"

namespace table_test::witness {

// One decision for each new question the table puts to my seat.
void PersonWitness::Act() {
    CGameLogic& referee = Referee();
    const int state = referee.GetGameState();
    const int mask = AskedMask(referee, kMe);
    const bool trusted = referee.IsSeatTrusted(kMe);
    const std::vector<int> now = {referee.GetActionSerial(),
                                  state,
                                  mask,
                                  trusted,
                                  referee.GetGamesPlayed(),
                                  referee.GetStartFlag(kMe),
                                  referee.GetReturnsOwed(kMe)};
    // A question still open two seconds after the person answered it
    // (a click that found its button not yet shown) is answered again.
    if (now == lastDecision && (letClockRun || ++sameQuestionLoops < 10))
        return;
    sameQuestionLoops = 0;
    lastDecision = now;
    // At a few tables the person hands the last game to the table early
    // and lets it end so: the table closes behind its result then.
    if (trusted && leftToTheTable)
        return;
    if (endInTrust && gamesAtTable + 1 == gamesWanted && state == kStatePlay && mask != 0 &&
        Press(kCmdTrust)) {
        leftToTheTable = trustPressed = true;
        return;
    }
    if (trusted) {
        // Past three switches in a game the exit says why it stays.
        char limit[256] = {};
        AfxLoadString(IDS_TRUST_LIMIT, limit, sizeof limit);
        if (Press(kCmdTrustExit, limit))
            exitPressed = true;
        return;
    }
    if (coinLookDue)
        LookAtCoinDialogs();
    std::uniform_int_distribution<int> percent(0, 99);
    if (state == kStateWaitStart) {
        // Now and then the person starts with a chip of another multiple.
        if (referee.GetStartFlag(kMe) == 0 && percent(rng) < 30 && PressChip())
            return;
        if (referee.GetStartFlag(kMe) == 0 && !Press(kCmdStart) && !Press(kCmdRStart))
            for (int id = kCmdChipFirst; id <= kCmdChipLast && !Press(id); ++id) {
            }
        return;
    }
    LookAround(state, mask);
    if (mask == 0 || referee.IsSeatOut(kMe))
        return;
    const int roll = percent(rng);
    // Once a game, early while the hand is still long (so the game does
    // not end in trusteeship and close the table), the person looks away
    // or hands the seat to the table; the exit button brings it back.
    const bool mayLeave = state == kStatePlay && handsOver &&
                          trustGame != referee.GetGamesPlayed() &&
                          std::count_if(referee.GetHand(kMe), referee.GetHand(kMe) + kHandSize,
                                        [](const tagCARD& c) { return IsCountingCard(c); }) >= 20;
    if (mayLeave && roll < 4) {
        trustGame = referee.GetGamesPlayed();
        letClockRun = true; // a person looks away
        return;
    }
    if (mayLeave && roll < 8 && Press(kCmdTrust)) {
        trustGame = referee.GetGamesPlayed();
        trustPressed = true;
        return;
    }
    switch (state) {
    case kStatePointRound1:
        Press(roll < 50 ? kCmdDeclPoint : kCmdDeclNoPoint);
        break;
    case kStatePointRound2:
        Press(roll < 50 ? kCmdDeclPointOpen : kCmdDeclNoPoint);
        break;
    case kStateRevolution:
        Press(roll < 40 ? kCmdRevolution : kCmdNoRevolution);
        break;
    case kStateGousiji:
        Press(roll < 40 ? kCmdGousiji : kCmdNoGousiji);
        break;
    case kStateBuyThree:
        break; // the window answered for my seat as the deal came
    case kStateTribute: {
        int kind = 0;
        tagTRIBUTEENTRY entry{};
        if (!(mask & kActionReturnTribute) || !referee.FindOwedReturn(kMe, &kind, &entry))
            break;
        int codes[kHandSize];
        const int n = referee.ChooseReturnCards(kMe, entry.nGiver, entry.nCount, codes);
        if (n <= 0 || !PickCards(std::vector<int>(codes, codes + n)))
            break;
        returnsOwed = referee.GetReturnsOwed(kMe);
        // The right click returns as the button does.
        if (roll < 30 && !wnd->DrawnHand().empty())
            Click(wnd->DrawnHand().front().rect.CenterPoint(), true);
        else
            Press(kCmdReturnTribute);
        break;
    }
    case kStatePlay: {
        if (mask == kActionTakeOut && referee.GetPlayList().empty() &&
            (referee.GetSeatStatus(kMe) & kStatusLastPlay) && LeadWonBurnByHint())
            break;
        if (IsBurnQuestion(mask) && roll < 50 && BurnByHint())
            break;
        if ((mask & kActionTakeOut) && roll >= 90 && roll < 95)
            DragOverHand();
        if ((mask & kActionTakeOut) && roll >= 95 && AskForHint(mask))
            break;
        // What the person sends now is his own choice, not the hint's.
        hintBurnSent = false;
        const std::vector<int> play = ChoosePlay(mask, roll >= 85);
        if (!play.empty() && (mask & (kActionTakeOut | kActionShao)) && PickCards(play)) {
            if (mask & kActionTakeOut) {
                if (roll < 20 && !wnd->DrawnHand().empty())
                    Click(wnd->DrawnHand().front().rect.CenterPoint(), true);
                else
                    Press(kCmdTakeOut);
            } else if (Press(kCmdShaoPai)) {
                ++phase["shao by my hand"];
            }
            break;
        }
        if (Press(kCmdPass) || Press(kCmdRangpai) || Press(kCmdGaveUp))
            break;
        // A lead the chosen play could not be picked for: a person
        // leads one card the window draws, rather than let the clock
        // run out and the table take the seat over.
        for (const DrawnCard& c : wnd->DrawnHand()) {
            const tagCARD* hand = referee.GetHand(kMe);
            const tagCARD* card = std::find_if(hand, hand + kHandSize, [&](const tagCARD& h) {
                return IsCountingCard(h) && h.code % 54 == c.face;
            });
            const int code = card == hand + kHandSize ? -1 : card->code;
            if (code >= 0 && referee.CheckTakeOut(kMe, &code, 1) == 1 && PickCards({code}) &&
                Press(kCmdTakeOut))
                return;
        }
        // Nothing drawn matches the hand (check 1 counts that): the
        // person plays the first card the window draws.
        if (!wnd->DrawnHand().empty() && Raised(wnd->DrawnHand()).empty()) {
            const DrawnCard first = wnd->DrawnHand().front();
            Click(POINT{first.rect.left + 5, first.rect.top + 12});
            Press(kCmdTakeOut);
        }
        break;
    }
    default:
        break;
    }
}
// A play that beats the round's last, as the rule book's search finds it.
// A careless person burns the first burn the rules take, whether it goes
// out or not.
std::vector<int> PersonWitness::ChoosePlay(int mask, bool careless) {
    CGameLogic& referee = Referee();
    CGameLogic scratch;
    scratch.SetRuleFlags(referee.GetRuleFlags());
    scratch.SetHand(kMe, referee.GetHand(kMe), kHandSize);
    for (int seat = 0; seat < kSeatCount; ++seat)
        scratch.SetSeatStatus(seat, referee.GetSeatStatus(seat), 0);
    // A burn answers the last play as a take-out does.
    const bool burns = IsBurnQuestion(mask);
    const bool leads = ((mask & kActionPass) == 0 && !burns) || referee.GetPlayList().empty();
    const CardType toBeat = leads ? 0 : referee.GetPlayList().back().type;
    if (!leads)
        scratch.AddPlay(referee.GetPlayList().back().nSeat, toBeat);
    std::vector<CardType> candidates;
    scratch.Search(toBeat, kMe, candidates);
    for (CardType candidate : candidates) {
        if (burns && !careless && !scratch.BurnGoesOut(kMe, candidate))
            continue;
        int codes[kHandSize];
        const int n = scratch.PickCardsForType(kMe, candidate, codes, kHandSize);
        if (n > 0 && referee.CheckTakeOut(kMe, codes, n) == 1)
            return std::vector<int>(codes, codes + n);
    }
    // A lead the search missed: the first single card the rules take.
    const tagCARD* hand = referee.GetHand(kMe);
    for (int i = 0; i < kHandSize && leads; ++i) {
        const int code = hand[i].code;
        if (IsCountingCard(hand[i]) && referee.CheckTakeOut(kMe, &code, 1) == 1)
            return {code};
    }
    return {};
}
// Starts with an enabled chip other than the multiple chosen now, the
// chip drawn down.
// Every other time the chip of the table's largest multiple, when it
// stands: the edge a handler may get wrong.
bool PersonWitness::PressChip() {
    std::vector<int> chips;
    for (const auto& [id, rect] : wnd->ShownEnabledButtons()) {
        const auto* chip = dynamic_cast<const CSpriteButton*>(wnd->FindItem(id));
        if (id >= kCmdChipFirst && id <= kCmdChipLast && chip != nullptr &&
            chip->GetState() != kButtonDown)
            chips.push_back(id);
    }
    const int largest = kCmdChipFirst - 1 + Referee().GetTableHead().nMaxMultiple;
    const bool top =
        ++chipPresses % 2 == 0 && std::find(chips.begin(), chips.end(), largest) != chips.end();
    if (chips.empty())
        return false;
    // The hand rests on the chip first: its hint tip is looked at.
    HoverOver(top ? largest : chips.front());
    CheckHintTip();
    if (!Press(top ? largest : chips.front()))
        return false;
    ++phase["a chip pressed to start"];
    if (top)
        ++phase["the chip of the largest multiple pressed"];
    return true;
}
// Once a game, while the table asks something of me, the person looks
// at the reel, the last cards or the score history (opens it, looks,
// closes it: the checks see it open) and cues a partner whose cards lie
// open.
void PersonWitness::LookAround(int state, int mask) {
    const int game = Referee().GetGamesPlayed();
    if (state == kStatePlay && lookedGame != game && mask != 0) {
        lookedGame = game;
        switch (looks++ % 4) {
        case 0:
            // Left open while the table plays on: the window folds it
            // away as my next turn begins.
            if (PressToOpen(kCmdReel))
                LookAtPane(kReelPaneSprite, "the reel pane opened");
            break;
        case 1:
            if (PressToOpen(kCmdPrevturn)) {
                LookAtPane(kLastCardPaneSprite, "the last cards pane opened");
                PressToOpen(kCmdPrevturn);
            }
            break;
        case 2:
            // The magnifier opened and closed again at the same place:
            // the hint tip follows the button that stands there.
            if (PressToOpen(kCmdMagnif)) {
                HoverOver(kCmdMagnifOpen);
                CheckFrame(true);
                if (PressToOpen(kCmdMagnifOpen))
                    ++phase["the magnifier opened and closed"];
                HoverOver(kCmdMagnif);
                CheckFrame(true);
            }
            break;
        default: {
            const BOOL before = app.historyShown;
            if (PressToOpen(kCmdHistory)) {
                if (app.historyShown != before)
                    ++phase["the score history opened"];
                PressToOpen(kCmdHistory);
            }
            break;
        }
        }
    }
    // Once a game the person saves a picture of the table (Ctrl+S).
    if (state == kStatePlay && balloonGame != game && mask != 0) {
        balloonGame = game;
        CheckStatusTip();
    }
    // One cue a game: a refused one is not tried again.
    if (state == kStatePlay && cuedGame != game && CueButtonShown()) {
        cuedGame = game;
        Cue();
    }
    // Once a game while a partner's cards lie open the person looks at
    // the reel again, its page and the cue buttons both up.
    if (state == kStatePlay && reelByCuesGame != game && mask != 0 && CueButtonShown()) {
        reelByCuesGame = game;
        if (PressToOpen(kCmdReel))
            LookAtPane(kReelPaneSprite, "an open reel while the cue buttons stand");
    }
}
// At a new table, as soon as it shows, and again after a reconnect, the
// person opens the betting (and closes it) and the exchange.
void PersonWitness::LookAtCoinDialogs() {
    const std::string when = coinLookAfterReconnect ? " after a reconnect" : " at a new table";
    coinLookDue = coinLookAfterReconnect = false;
    const BOOL betting = app.bettingShown;
    if (PressToOpen(kCmdTakeChance) && app.bettingShown != betting) {
        ++phase["the betting opened" + when];
        PressToOpen(kCmdTakeChance);
    }
    const int exchanges = app.exchanges;
    if (PressToOpen(kCmdExchange) && app.exchanges != exchanges) {
        ++phase["the exchange opened" + when];
        // The server takes the exchange the dialog sends: its mark plays
        // at my seat, over the table as it stands.
        inbox.push_back({{}, nullptr, [this] {
                             client.OnExchangedGameCoinSuccess(const_cast<char*>("me"), 100000, 0);
                             if (frames->Take() && frames->Playing(kExchangeSprite) != nullptr)
                                 ++phase["an exchange's mark at my seat"];
                             CheckFrame(true);
                         }});
    }
}
// The pane a button opened shows; the frame with it is checked.
void PersonWitness::LookAtPane(int sprite, const char* name) {
    if (frames->Take() && frames->Playing(sprite) != nullptr)
        ++phase[name];
    else
        Fault(checks[check::kPanesAndMarks],
              At(kMe) + "no pane " + std::to_string(sprite) + " after its button");
    CheckFrame(true);
}
bool PersonWitness::CueButtonShown() {
    const std::set<int> shown = wnd->ShownButtons();
    return shown.count(kCmdLeftCue) || shown.count(kCmdRightCue);
}
// The cards of a partner's open hand a person cues: cards of one rank
// that the partner could play on the table now, as the rules tell;
// failing those, the first card drawn (a cue to be refused).
std::vector<SPRITEINFO*> PersonWitness::CueFor(int partner, const char* name) {
    std::map<int, std::vector<std::pair<int, SPRITEINFO*>>> byRank;
    std::vector<SPRITEINFO*> first;
    for (SPRITEINFO* sprite : wnd->PlayingSprites()) {
        const int face = strcmp(sprite->szName, name) == 0 ? wnd->LittleFaceOf(sprite) : -1;
        if (face < 0)
            continue;
        if (first.empty())
            first.push_back(sprite);
        byRank[face < 52 ? face % 13 : face].emplace_back(face, sprite);
    }
    for (const auto& [rank, cards] : byRank) {
        std::vector<int> faces;
        std::vector<SPRITEINFO*> sprites;
        for (const auto& [face, sprite] : cards) {
            faces.push_back(face);
            sprites.push_back(sprite);
            if (Referee().CheckCardsType(partner, faces.data(), int(faces.size())) == 1)
                return sprites;
        }
    }
    return first;
}
// Cards of a partner's open hand picked and cued to him.
bool PersonWitness::Cue() {
    const std::set<int> shown = wnd->ShownButtons();
    for (const auto& [button, name] :
         {std::pair{kCmdLeftCue, kLeftShownName}, std::pair{kCmdRightCue, kRightShownName}}) {
        if (!shown.count(button))
            continue;
        const int partner = button == kCmdLeftCue ? CGameLogic::GetNextTeammate(Seen())
                                                  : CGameLogic::GetPrevTeammate(Seen());
        for (SPRITEINFO* sprite : CueFor(partner, name)) {
            const CRect r = wnd->RectOf(sprite);
            Click(POINT{r.left + 3, r.top + 8});
        }
        // The cue button may be pressed now: the frame shows it so.
        CheckFrame(true);
        // A cue the partner could not play is refused with a notice.
        const size_t sentBefore = client.sent.size();
        if (Press(button, "您提示错误！") && client.sent.size() != sentBefore) {
            ++phase["a cue to a partner"];
            return true;
        }
    }
    return false;
}
// Presses the hint: what it raises is a play the rules take. True when
// it answered the table itself (a pass where nothing beats the play).
bool PersonWitness::AskForHint(int mask) {
    const size_t sentBefore = client.sent.size();
    if (!Press(kCmdSearch))
        return false;
    ++phase["the hint (Search)"];
    if (client.sent.size() != sentBefore)
        return true;
    std::vector<int> codes;
    std::multiset<int> used;
    const tagCARD* hand = Referee().GetHand(kMe);
    for (const DrawnCard& c : Raised(wnd->DrawnHand()))
        for (int i = 0; i < kHandSize; ++i)
            if (IsCountingCard(hand[i]) && hand[i].code % 54 == c.face &&
                !used.count(hand[i].code)) {
                used.insert(hand[i].code);
                codes.push_back(hand[i].code);
                break;
            }
    if ((mask & kActionTakeOut) &&
        (codes.empty() || Referee().CheckTakeOut(kMe, codes.data(), int(codes.size())) != 1))
        Fault(checks[check::kEveryClick], At(kMe) + "the hint raised " +
                                              std::to_string(codes.size()) +
                                              " cards the rules do not take");
    return false;
}
// In the burn question the person burns what the hint raises; where it
// raises nothing, the hint answers the table itself.
bool PersonWitness::BurnByHint() {
    const size_t sentBefore = client.sent.size();
    if (!Press(kCmdSearch))
        return false;
    ++phase["the hint (Search)"];
    if (client.sent.size() != sentBefore) {
        ++phase["a burn question the hint gave up"];
        return true;
    }
    if (Raised(wnd->DrawnHand()).empty() || !Press(kCmdShaoPai))
        return false;
    hintBurnSent = client.sent.size() != sentBefore;
    ++phase["a burn by the hint"];
    return true;
}
// My burn won its round and stands: I lead it, and lose it unless the
// lead carries a joker or takes every card I hold. The person leads
// with what the hint raises; the burn must stand after it whenever one
// of my leads could keep it.
bool PersonWitness::LeadWonBurnByHint() {
    CGameLogic& referee = Referee();
    const tagCARD* hand = referee.GetHand(kMe);
    std::vector<int> all;
    std::multiset<int> held;
    bool joker = false;
    for (int i = 0; i < kHandSize; ++i)
        if (IsCountingCard(hand[i])) {
            all.push_back(hand[i].code);
            held.insert(hand[i].code % 54);
            joker = joker || hand[i].rank == kRankSmallJoker || hand[i].rank == kRankBigJoker;
        }
    const bool keepable = joker || referee.CheckTakeOut(kMe, all.data(), int(all.size())) == 1;
    const size_t sentBefore = client.sent.size();
    if (!Press(kCmdSearch) || Raised(wnd->DrawnHand()).empty())
        return false;
    std::string raised;
    for (const DrawnCard& c : Raised(wnd->DrawnHand()))
        raised += " " + std::to_string(c.face);
    char refusal[256] = {};
    AfxLoadString(IDS_SHAO_NEEDS_JOKER, refusal, sizeof refusal);
    Press(kCmdTakeOut, refusal);
    if (client.sent.size() == sentBefore) {
        Fault(checks[check::kWonBurnStands],
              At(kMe) + "the hint raised a lead the table refused:" + raised);
        return false;
    }
    ++phase["a lead after my won burn, by the hint"];
    if (keepable && (referee.GetSeatStatus(kMe) & kStatusOut3))
        Fault(checks[check::kWonBurnStands],
              At(kMe) + "the hint's lead" + raised + " lost my burn, holding " + Faces(held));
    return true;
}

} // namespace table_test::witness
