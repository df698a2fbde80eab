// The start and result panes with their start buttons and chips, the
// pane helpers, and the clearing of the panes.

#include "table/panes/TablePanes.h"

#include "game/Seats.h"
#include "services/ProgramLog.h"
#include "sprite/GameLayout.h"
#include "sprite/SpriteButton.h"
#include "sprite/SpriteWnd.h"
#include "table/client/GameNetClient.h"
#include "table/client/PlayerActions.h"
#include "table/common/GameWndActionRules.h"
#include "table/common/TableWndFields.h"
#include "table/panes/ResultPaneImage.h"
#include "table/panes/TextPaneImage.h"
#include "table/records/TableRecords.h"

namespace {

// Sprite ids (500s), image ids (1000s), button ids, the layer and the chip indexes share this
// enum. The sprite and image numbers repeat those in TablePanesSeat.cpp's own enum, where 502, 515
// and 516 are the reel, countdown and last-card sprites, so a change here must be made there too.
enum PaneIds {
    kStartPaneSprite = 500,
    kResultPaneSprite = 501,
    kReelPaneSprite = 502,
    kCountdownPaneSprite = 515,
    kLastCardPaneSprite = 516,
    kStartPaneImage = 1063,
    kResultPaneImage = 1009,
    // Not 1015: that is the remnant pane of view 1, which the image list
    // would hand out in its place.
    kResultCoinPaneImage = 1062,
    kStartButtonId = 200,
    kRStartButtonId = 201,
    kPaneLayer = 500,
    kChipCount = 5,
    // The start pane's chips take jeton indexes 0–4 and the result pane's take 5–9; MakeChips adds
    // 0 to kChipCount-1 to the first index.
    kStartChipsFirst = 0,  // "jetonA1"
    kResultChipsFirst = 5, // "jetonB1"
};

// A chip: a check button whose check shows the multiple chosen now. A
// press starts the game at the chip's multiple, so the chip that is
// checked takes a press as well; a press that ends off the chip leaves it
// checked as it was.
class CChipButton : public CSpriteButtonEx {
public:
    CChipButton() : CSpriteButtonEx(TRUE) {}
    // A checked chip is unchecked before the base handler sees the press, so the base treats it as
    // a press on an ordinary up button; m_bWasChecked remembers to restore it.
    void OnLButtonDown(UINT flags, int x, int y) override {
        m_bWasChecked = IsDown();
        if (m_bWasChecked)
            SetCheck(FALSE, FALSE);
        CSpriteButtonEx::OnLButtonDown(flags, x, y);
    }
    // Whether the press ended on the chip (base leaves it down) or off it (not down), a chip that
    // was checked before the press ends checked; the flag is then cleared for the next press.
    void OnLButtonUp(UINT flags, int x, int y) override {
        CSpriteButtonEx::OnLButtonUp(flags, x, y);
        if (m_bWasChecked && !IsDown())
            SetCheck(TRUE, TRUE);
        m_bWasChecked = FALSE;
    }

private:
    BOOL m_bWasChecked = FALSE;
};

// The key a chip is listed under: apart from the BUTTONEX keys.
int ChipKey(int jetonIndex) {
    // Chip keys start at BX_COUNT, so they never equal a BUTTONEX index (0 to BX_COUNT-1). This
    // lets an entry's key tell whether it was made by MakePaneButton or MakeChip, and from which
    // jeton: jetonB1 (index 5) is BX_COUNT+5.
    return CGameLayout::BX_COUNT + jetonIndex;
}

// Coin rooms show no chips, always use the plain start key and get the coin result pane.
bool IsCoinRoom(const CGameLogic& board) {
    return (board.GetRuleFlags() & kRuleRoomMode) != 0;
}

} // namespace

CTablePanes::CTablePanes(const CGameLogic& board, CSpriteWnd& wnd, CPaneHost& host,
                         CTableWndFields& fields, const CTableRecords& records,
                         CPlayerActions& actions)
    : m_board(board), m_wnd(wnd), m_host(host), m_fields(fields), m_records(records),
      m_actions(actions) {}

CTablePanes::~CTablePanes() = default;

CPaneImage* CTablePanes::FindOrMakePane(int imageId,
                                        const std::function<CPaneImage*(int id)>& make) {
    CSpriteImage* found = nullptr;
    // An image found under the id is used as it is: if it is not a CPaneImage the cast gives null
    // and no new pane is made.
    if (m_wnd.GetImageList().Find(imageId, &found))
        return dynamic_cast<CPaneImage*>(found);
    CPaneImage* pane = make(imageId);
    if (pane == nullptr)
        return nullptr;
    // Made once: it stays in the image list while its sprite comes and goes.
    pane->m_bAutoFree = FALSE;
    m_wnd.GetImageList().Add(pane);
    return pane;
}

// Anchor 4 places the pane relative to the window centre. For example, a 200×100 pane with dy 50
// gets (-100, 0), so its middle sits 50 below the centre.
CSpritePos CTablePanes::CenteredPos(CPaneImage* image, int dy) {
    const SIZE size = image->GetSize(nullptr);
    return PosAt(-size.cx / 2, -size.cy / 2 + dy, 4);
}

POSITION CTablePanes::PlacePane(int spriteId, CPaneImage* image, const CSpritePos& at, int layer,
                                BOOL animate) {
    CSpriteImage* found = nullptr;
    POSITION imagePos = m_wnd.GetImageList().Find(image->m_nId, &found);
    // The image listed under the pane's id must be this very object. Another image holding the id
    // leaves the pane unplaced and returns null.
    if (imagePos == nullptr || found != image)
        return nullptr;
    return PlaceSprite(spriteId, imagePos, at, layer, animate);
}

// A sprite already up with the same picture is only moved. One with another picture is removed and
// added anew, so one sprite id never shows two pictures. Either way it is restarted and
// invalidated so the new place or value is drawn.
POSITION CTablePanes::PlaceSprite(int spriteId, POSITION imagePos, const CSpritePos& at, int layer,
                                  BOOL animate) {
    POSITION pos = m_wnd.FindSpritePos(spriteId);
    if (pos != nullptr && m_wnd.GetSpriteAt(pos)->posImage != imagePos) {
        m_wnd.RemoveSprite(pos);
        pos = nullptr;
    }
    if (pos == nullptr) {
        auto* line = new CFixedLine;
        line->SetFrom(at.x, at.y, at.anchor, 255);
        pos = m_wnd.AddSprite(imagePos, line, spriteId, layer, 0, 0, nullptr, FALSE);
    } else {
        m_wnd.MoveSprite(pos, at.x, at.y, at.anchor);
    }
    // A failed start is only logged; the position is still returned and invalidated.
    if (!m_wnd.StartSprite(pos, kNotifyNone, 0, layer, 0, animate))
        WriteLog("The table could not show pane %d", spriteId);
    m_wnd.InvalidateSprite(pos);
    return pos;
}

// Removing drops the sprite, so the next show adds it anew. Hiding (below) stops it but keeps it,
// so PlaceSprite only moves it back.
void CTablePanes::RemovePaneSprite(int id) {
    if (POSITION pos = m_wnd.FindSpritePos(id))
        m_wnd.RemoveSprite(pos);
}

void CTablePanes::HidePaneSprite(int id) {
    if (POSITION pos = m_wnd.FindSpritePos(id))
        m_wnd.StopSprite(pos, TRUE, TRUE);
}

// A listed button counts only while the window still holds that same object under the id. If the
// window's item of that id is another object, this gives null.
CSpriteButtonEx* CTablePanes::PaneButton(int id) {
    auto it = m_paneButtons.find(id);
    if (it == m_paneButtons.end() || m_wnd.FindItem(id) != it->second.button.get())
        return nullptr;
    return it->second.button.get();
}

// The window lets go of the button before the map entry is erased. Erasing destroys the button
// through its unique_ptr, so the window never keeps a freed button. An item of that id owned by
// someone else is left in place.
void CTablePanes::RemovePaneButton(int id) {
    auto it = m_paneButtons.find(id);
    if (it == m_paneButtons.end())
        return;
    if (m_wnd.FindItem(id) == it->second.button.get())
        m_wnd.RemoveItem(id);
    m_paneButtons.erase(it);
}

// An entry is reused only when it was made from the same key and is still up. For example, start
// button 200 made with BX_START and now asked for BX_STARTMULTI is removed and made anew.
CSpriteButtonEx* CTablePanes::MakePaneButton(int id, int keyIndex) {
    auto it = m_paneButtons.find(id);
    if (it != m_paneButtons.end() && it->second.key == keyIndex && PaneButton(id) != nullptr)
        return it->second.button.get();
    RemovePaneButton(id);
    // The key range check keeps the m_buttonsEx index inside the array.
    if (m_fields.pLayout == nullptr || keyIndex < 0 || keyIndex >= CGameLayout::BX_COUNT)
        return nullptr;
    const CThemeImagePair& record = m_fields.pLayout->m_buttonsEx[keyIndex];
    auto button = std::make_unique<CSpriteButtonEx>();
    // Without a channel bitmap the button is made with a null channel.
    const HBITMAP channel = record.m_channel.GetSafeHandle() ? HBITMAP(record.m_channel) : nullptr;
    // A failed make (an id listed by someone else, a missing picture) leaves
    // nothing behind.
    if (!record.IsLoaded() ||
        !button->CreateEx(record.m_bitmap, channel, record.m_nSameChannel, &m_wnd, record.m_pos.x,
                          record.m_pos.y, record.m_pos.anchor, record.m_nLayer, id)) {
        WriteLog("The table could not make button %d (%s)", id,
                 CGameLayout::kButtonExNames[keyIndex]);
        return nullptr;
    }
    CSpriteButtonEx* made = button.get();
    // On the failure path above, the unique_ptr frees the half-made button at return, and the old
    // entry is already gone, so the id ends with no entry.
    m_paneButtons[id] = PaneButtonEntry{std::move(button), keyIndex};
    return made;
}

CSpriteButtonEx* CTablePanes::MakeChip(int id, int jetonIndex) {
    auto it = m_paneButtons.find(id);
    const int key = ChipKey(jetonIndex);
    if (it != m_paneButtons.end() && it->second.key == key && PaneButton(id) != nullptr)
        return it->second.button.get();
    RemovePaneButton(id);
    if (m_fields.pLayout == nullptr)
        return nullptr;
    const CThemeImage& record = m_fields.pLayout->m_jetons[jetonIndex];
    // A CChipButton, so a pressed chip keeps its check as described above.
    std::unique_ptr<CSpriteButtonEx> button = std::make_unique<CChipButton>();
    if (!record.IsLoaded() ||
        !button->Create(record.m_bitmap, record.m_nKind, record.m_nMask, &m_wnd, record.m_pos.x,
                        record.m_pos.y, record.m_pos.anchor, record.m_nLayer, id)) {
        WriteLog("The table could not make chip %d (%s)", id, CGameLayout::kJetonNames[jetonIndex]);
        return nullptr;
    }
    CSpriteButtonEx* made = button.get();
    m_paneButtons[id] = PaneButtonEntry{std::move(button), key};
    return made;
}

// Chip ids are kChipBaseId plus the multiple, so start and result chips share ids. Making the
// result chips therefore replaces the start chips: the key differs, so MakeChip removes and
// remakes each one. Only a player's current multiple is checked; a watcher sees none checked.
void CTablePanes::MakeChips(int firstJeton) {
    const int largest = m_board.GetTableHead().nMaxMultiple;
    const bool watcher = m_actions.IsWatcher();
    for (int i = 0; i < kChipCount; ++i) {
        const int multiple = kChipMultiples[i];
        CSpriteButtonEx* chip = MakeChip(kChipBaseId + multiple, firstJeton + i);
        if (chip == nullptr)
            continue;
        chip->Enable(ChipEnabled(multiple, largest, watcher));
        chip->SetCheck(!watcher && multiple == m_records.GetMultiple(), FALSE);
    }
}

// Removal goes by id alone, so it takes whichever pane's chips are up.
void CTablePanes::RemoveChips() {
    for (int multiple : kChipMultiples)
        RemovePaneButton(kChipBaseId + multiple);
}

// The second argument is not read. When hiding, chips are removed only if this room shows them
// now.
void CTablePanes::ShowStartPane(BOOL show, int) {
    const bool coinRoom = IsCoinRoom(m_board);
    const bool chips = !coinRoom && m_records.HasMultiples();
    if (!show) {
        if (chips)
            RemoveChips();
        RemovePaneButton(kStartButtonId);
        RemovePaneSprite(kStartPaneSprite);
        RemovePaneSprite(kCountdownPaneSprite);
        RemovePaneSprite(kCountdownWordsSprite);
        return;
    }
    // Made anew on every show: its variant follows the multiples flag.
    RemovePaneSprite(kStartPaneSprite);
    const CString file = m_strLayoutFile;
    // The variant is TRUE exactly when chips are shown: outside a coin room and with multiples.
    const BOOL variant = coinRoom ? FALSE : BOOL(m_records.HasMultiples());
    CPaneImage* pane = FindOrMakePane(kStartPaneImage, [&](int id) -> CPaneImage* {
        auto* text = new CTextPaneImage(id);
        text->LoadTextPane(file, "PANE_START", variant);
        return text;
    });
    if (pane != nullptr)
        PlacePane(kStartPaneSprite, pane, CenteredPos(pane, 0), kPaneLayer);
    if (chips)
        MakeChips(kStartChipsFirst);
    // With no chips to choose a multiple, the BX_STARTMULTI button is used; with chips, BX_START.
    const int key =
        coinRoom || !m_records.HasMultiples() ? CGameLayout::BX_STARTMULTI : CGameLayout::BX_START;
    if (CSpriteButtonEx* start = MakePaneButton(kStartButtonId, key))
        start->Enable(!m_actions.IsWatcher());
}

void CTablePanes::ShowResultPane(const tagGAMEOVERMSG& gameOver) {
    const bool coinRoom = IsCoinRoom(m_board);
    const CString file = m_strLayoutFile;
    const int imageId = coinRoom ? kResultCoinPaneImage : kResultPaneImage;
    CPaneImage* image = FindOrMakePane(imageId, [&](int id) -> CPaneImage* {
        if (coinRoom) {
            auto* coin = new CResultCoinPaneImage(id);
            coin->LoadResultCoinPane(file, "PANE_RESULT");
            return coin;
        }
        auto* score = new CResultPaneImage(id);
        score->LoadResultPane(file, "PANE_RESULT");
        return score;
    });
    // The marks of the plays of the game that ended do not outlive it; the
    // finishing places stay beside the result.
    m_host.ClearPlayMarks();
    const int me = m_fields.viewpoint.nMySeat;
    CSpritePos paneAt = PosAt(0, 0, 4);
    // Only an image that is a CResultPaneImage receives the result and is placed. Otherwise paneAt
    // stays (0,0,4) for the banner below.
    if (auto* pane = dynamic_cast<CResultPaneImage*>(image)) {
        pane->SetViewpoint(&m_fields.viewpoint);
        // m_placeSeat holds whatever SetFinishingOrder copied last, so that call must come first
        // for this game's order to be drawn.
        pane->SetResult(&gameOver, m_placeSeat);
        paneAt = CenteredPos(pane, 50);
        PlacePane(kResultPaneSprite, pane, paneAt, kPaneLayer);
    }
    // My result picks the banner: 2 shows the win banner, 1 the lose banner. Any other value, or a
    // viewer with no seat (result 0), shows none.
    const int result = IsSeat(me) ? gameOver.nResult[me] : 0;
    if (result != 0) {
        if (result == 2)
            m_host.ShowResultBanner("胜利", kWinSprite, paneAt.y);
        else if (result == 1)
            m_host.ShowResultBanner("失败", kLoseSprite, paneAt.y);
    }
    // From here MayOfferStartPane answers FALSE.
    m_bStartPaneAllowed = 0;
    // A table that is gone shows its last result, with nothing to start.
    if (m_client != nullptr && m_client->NoGameFollows()) {
        // -1 makes any later tick return at once.
        m_nResultCountdown = -1;
        return;
    }
    if (CSpriteButtonEx* again = MakePaneButton(kRStartButtonId, CGameLayout::BX_RSTART))
        again->Enable(!m_actions.IsWatcher());
    if (!coinRoom && m_records.HasMultiples())
        MakeChips(kResultChipsFirst);
    // The table's own countdown is its first time limit.
    m_nResultCountdown = m_board.GetTableHead().nTimeLimit[kLimitResultCountdown];
    if (m_nResultCountdown > 0) {
        ShowCountdownPane(m_nResultCountdown, kCountdownOnResult);
        // The timer fires every 1000 ms, one tick per second of the countdown.
        m_wnd.SetTimer(kResultCountdownTimer, 1000, nullptr);
    }
}

// Only buttons already up are touched; a chip id may belong to either pane. Chips that do not hold
// my multiple keep the check they had.
void CTablePanes::ShowStartButtons(BOOL show) {
    const bool watcher = m_actions.IsWatcher();
    if (CSpriteButtonEx* again = PaneButton(kRStartButtonId))
        again->Enable(show && !watcher);
    if (!m_records.HasMultiples())
        return;
    const int largest = m_board.GetTableHead().nMaxMultiple;
    for (int multiple : kChipMultiples) {
        CSpriteButtonEx* chip = PaneButton(kChipBaseId + multiple);
        if (chip == nullptr)
            continue;
        chip->Enable(show && ChipEnabled(multiple, largest, watcher));
        if (!watcher && multiple == m_records.GetMultiple())
            chip->SetCheck(TRUE, TRUE);
    }
}

void CTablePanes::ResetPanes() {
    HidePaneSprite(kResultPaneSprite);
    // The result pane's buttons go with it: a "play again" left on the
    // table would start a game that is already running.
    RemovePaneButton(kRStartButtonId);
    for (int i = 0; i < kChipCount; ++i) {
        const int id = kChipBaseId + kChipMultiples[i];
        auto it = m_paneButtons.find(id);
        // Only chips whose key is a result jeton are removed; start chips under the same ids stay.
        if (it != m_paneButtons.end() && it->second.key == ChipKey(kResultChipsFirst + i))
            RemovePaneButton(id);
    }
    // Nor may its countdown start one.
    StopResultCountdown();
    RemovePaneSprite(kWinSprite);
    RemovePaneSprite(kLoseSprite);
}

void CTablePanes::ClearAllPanes() {
    RemovePaneButton(kStartButtonId);
    RemoveChips();
    RemovePaneSprite(kStartPaneSprite);
    RemovePaneSprite(kResultPaneSprite);
    RemovePaneButton(kRStartButtonId);
    for (int id : {int(kCountdownPaneSprite), int(kCountdownWordsSprite), int(kWinSprite),
                   int(kLoseSprite), int(kWaitSprite), int(kReelPaneSprite)})
        RemovePaneSprite(id);
    // The last-card pane is hidden rather than removed; both shown flags are then cleared. The
    // reel lines in m_reelLines are kept.
    HidePaneSprite(kLastCardPaneSprite);
    m_bReelPaneShown = m_bLastCardPaneShown = 0;
}

void CTablePanes::StopResultCountdown() {
    // Both timers are killed, so a pending auto-start wait (after too few beans) is cancelled too.
    m_wnd.KillTimer(kResultCountdownTimer);
    m_wnd.KillTimer(kAutoStartTimer);
    m_nResultCountdown = -1;
    // Seconds 0 hides the digits and the words beside them.
    ShowCountdownPane(0, kCountdownOnResult);
}

// For example, a countdown of 3 shows 2, 1 and 0 on three ticks. At 0 the timer is killed and -1
// blocks further ticks before the start is decided.
void CTablePanes::OnResultCountdownTick() {
    if (m_nResultCountdown < 0)
        return;
    if (m_nResultCountdown > 0)
        --m_nResultCountdown;
    ShowCountdownPane(m_nResultCountdown, kCountdownOnResult);
    if (m_nResultCountdown != 0)
        return;
    m_wnd.KillTimer(kResultCountdownTimer);
    m_nResultCountdown = -1;
    const int me = m_client != nullptr ? m_fields.viewpoint.nMySeat : -1;
    if (m_board.GetUserInfo(me).nBeans < m_board.GetTableHead().nMinBeans)
        m_wnd.SetTimer(kAutoStartTimer, 10000, nullptr);
    else
        m_actions.StartForMe(m_records.GetMultiple());
}

void CTablePanes::SetFinishingOrder(const int placeSeat[kSeatCount]) {
    // Copies kSeatCount entries, so the caller's array must hold that many.
    for (int place = 0; place < kSeatCount; ++place)
        m_placeSeat[place] = placeSeat[place];
}
