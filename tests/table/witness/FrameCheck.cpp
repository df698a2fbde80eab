// Checks 7 to 10, 12 and 16: the frame. On the same frame it counts the
// seats' pictures uncovered under check 11 and runs checks 17 and 18.
// Holds: the frame the window hands the display, taken once for each
// presented record (and cards in flight, a play leaving its seat, tick by
// tick), against its sprites: every card visible, all inside the table,
// texts apart, buttons and seats' pictures uncovered, the frame its sprites
// (every few records), faces, names, marks and the reel readable.
// Reads: the frame and its sprites; the plates of the taken seats.
// Reports: checks[check::kCardsVisible], [kInsideTable], [kTextsApart],
// [kButtonsUncovered], [kPanesAndMarks], [kFrameIsItsSprites], [kReadable].

#include "tests/table/witness/PersonWitness.h"

namespace table_test::witness {

// The frame the window hands the display, once for each presented record.
void PersonWitness::CheckFrame(bool again) {
    if ((frameCheckedAt == recordsSeen && !again) || !frames->Take())
        return;
    frameCheckedAt = recordsSeen;
    ++framesChecked;
    CountFrameFaults(checks[check::kCardsVisible], frames->CardsVisible());
    CountFrameFaults(checks[check::kInsideTable], frames->InsideTable());
    CountFrameFaults(checks[check::kTextsApart], frames->TextsApart(DrawnNotices(*wnd)));
    CountFrameFaults(checks[check::kButtonsUncovered], frames->ButtonsUncovered());
    // What check 11 finds shown must also be seen: no seat's mark or pane
    // lies under another picture.
    CountFrameFaults(checks[check::kPanesAndMarks], frames->SeatPicturesUncovered());
    // The whole frame against its sprites is the costliest: every few
    // records (a stale picture stays until something paints over it).
    if (framesChecked % kWholeFrameEvery == 0)
        CountFrameFaults(checks[check::kFrameIsItsSprites], frames->FrameIsItsSprites(5));
    // Readable in every phase, the result's among them: the faces and
    // names, each seat's marks beside it, an open reel.
    CountFrameFaults(checks[check::kReadable], frames->PlatesReadable(Plates()));
    CountFrameFaults(checks[check::kReadable], frames->MarksBesidePlates(Plates()));
    CountFrameFaults(checks[check::kReadable], frames->ReelUncovered());
    if (frames->Playing(kResultPaneSprite) != nullptr)
        ++phase["a result's table looked at"];
    if (frames->Playing(kReelPaneSprite) != nullptr)
        ++phase["an open reel looked at while the table plays"];
    CheckNoticesOfPhase();
    CheckHintTip();
}
// The plates of the taken seats: the face and, below it, the name lines.
std::vector<FrameChecks::Plate> PersonWitness::Plates() {
    std::vector<FrameChecks::Plate> plates;
    for (int seat = 0; seat < kSeatCount; ++seat) {
        if (board.GetUserInfo(seat).szUserName[0] == '\0')
            continue;
        const int view = wnd->Viewpoint().ViewOf(seat);
        const POINT at = ResolvePos(layout.m_posAvatar[view]);
        const CRect face(at.x, at.y, at.x + layout.m_sizeAvatar.cx, at.y + layout.m_sizeAvatar.cy);
        plates.push_back(
            {view, face,
             CRect(face.left + 10, face.bottom + 3, face.right - 10, face.bottom + 33)});
    }
    return plates;
}
// While a seat's play and its burn's banners leave it, tick by tick:
// none of them lies on the seat's face or names (check 16).
void PersonWitness::CheckPlayLeavingItsSeat() {
    if (lastId != kMsgPlay || leavingView < 0)
        return;
    const bool burning = frames->Playing(kBurnOneSprite) != nullptr ||
                         frames->Playing(kBurnTwoSprite) != nullptr ||
                         frames->Playing(kBurnThreeSprite) != nullptr;
    if (!burning && !wnd->CardsMoving())
        return;
    if (frames->Take())
        CountFrameFaults(checks[check::kReadable], frames->PlatesReadable(Plates(), leavingView));
    if (burning)
        ++phase["a burn's banners leave the burner's plate"];
}
void PersonWitness::CheckCardsInFlight() {
    if (frames->Take())
        CountFrameFaults(checks[check::kCardsVisible], frames->CardsVisible());
}

} // namespace table_test::witness
