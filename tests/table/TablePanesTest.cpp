// The table's panes: the start pane's button and chips, the result pane,
// the countdown, the per-seat panes and the reel's lines.

#include "DrawnWords.h"
#include "TablePanesKit.h"
#include "table/panes/CellPaneImages.h"
#include "table/panes/ReelPaneImage.h"
#include "table/panes/ResultPaneImage.h"

namespace table_test {
namespace {

// Each chip's id is 400 plus its multiple (1, 2, 4, 8, 16), so the tests enable a chip exactly
// when id - 400 is no more than the table's largest multiple.
const int kChips[5] = {401, 402, 404, 408, 416};

// Each test starts with cards in clear and a largest multiple of 16, so all chips can be enabled;
// tests that need less lower it before showing a pane.
class TablePanesTest : public TablePanesKitTest {
protected:
    void SetUp() override {
        TablePanesKitTest::SetUp();
        board.SetRuleFlags(kRuleCardsInClear);
        board.GetTableHead().nMaxMultiple = 16;
    }
    // The pane picture behind a sprite id, cast to T, so tests can read its value or check that a
    // second call reuses the same object.
    template <class T> T* ImageOf(int spriteId) { return SpriteImageOf<T>(wnd, spriteId); }
};

TEST_F(TablePanesTest, TheStartPaneShowsOneButtonAndOneSetOfChipsHoweverOftenShown) {
    // A largest multiple of 4 enables chips 401, 402 and 404 and leaves 408 and 416 disabled.
    board.GetTableHead().nMaxMultiple = 4;
    panes.ShowStartPane(TRUE, 1);
    CSpriteButtonEx* const start = Button(200);
    CSpriteButtonEx* const chip = Button(404);
    // Showing the pane a second time must reuse the button objects taken after the first call
    // rather than adding new ones.
    panes.ShowStartPane(TRUE, 1);
    EXPECT_TRUE(Shown(500));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(Button(200), start) << "the listed button is used again";
    EXPECT_EQ(Button(404), chip);
    EXPECT_TRUE(Button(200)->IsVisible());
    EXPECT_TRUE(Button(200)->IsEnabled());
    for (int id : kChips) {
        ASSERT_NE(Button(id), nullptr) << id;
        EXPECT_EQ(Button(id)->IsEnabled(), id - 400 <= 4) << id;
        EXPECT_EQ(Button(id)->IsDown(), id == 401) << "the current multiple's chip";
    }
    // Hiding removes the pane's sprite and all its buttons from the window, not just their
    // visibility.
    panes.ShowStartPane(FALSE, 0);
    EXPECT_EQ(Sprite(500), nullptr);
    EXPECT_EQ(wnd.FindItem(200), nullptr);
    for (int id : kChips)
        EXPECT_EQ(wnd.FindItem(id), nullptr) << id;
}

TEST_F(TablePanesTest, AWatcherSeesTheStartPaneDisabledAndNothingChecked) {
    // Watching disables the start button and every chip, and no chip is drawn down.
    fields.viewpoint.bWatcher = TRUE;
    panes.ShowStartPane(TRUE, 1);
    ASSERT_NE(Button(200), nullptr);
    EXPECT_FALSE(Button(200)->IsEnabled());
    for (int id : kChips) {
        ASSERT_NE(Button(id), nullptr) << id;
        EXPECT_FALSE(Button(id)->IsEnabled()) << id;
        EXPECT_FALSE(Button(id)->IsDown()) << id;
    }
}

TEST_F(TablePanesTest, ACoinRoomHasNoChipsNoMultiplesAndItsOwnResultImage) {
    // Room mode replaces the rule flags, keeping only cards in clear beside it.
    board.SetRuleFlags(kRuleCardsInClear | kRuleRoomMode);
    panes.ShowStartPane(TRUE, 1);
    EXPECT_NE(Button(200), nullptr);
    for (int id : kChips)
        EXPECT_EQ(wnd.FindItem(id), nullptr) << id;
    // No multiple pane appears for any view, sprites 517 to 517 + kSeatCount - 1.
    panes.ShowMultiplePane(3, 4, TRUE);
    for (int view = 0; view < kSeatCount; ++view)
        EXPECT_EQ(Sprite(517 + view), nullptr) << view;

    // The coin result and the remnant pane of view 1 are different panes.
    panes.ShowRemnantPane(3, 7); // seat 3 is view 1 for seat 2
    tagGAMEOVERMSG over{};
    panes.ShowResultPane(over);
    // Per-seat panes use the base id plus the view index, so view 1's remnant is 504, distinct
    // from the result pane at 501.
    ASSERT_NE(ImageOf<CResultCoinPaneImage>(501), nullptr);
    ASSERT_NE(ImageOf<CRemnantPaneImage>(503 + 1), nullptr);
    EXPECT_EQ(ImageOf<CRemnantPaneImage>(503 + 1)->m_nValue, 7);
}

TEST_F(TablePanesTest, TheCountdownHidesAtZeroAndComesBackInItsPlace) {
    panes.ShowStartPane(TRUE, 1);
    const SPRITEINFO* start = Sprite(500);
    ASSERT_NE(start, nullptr);
    panes.ShowCountdownPane(12, 4);
    ASSERT_TRUE(Shown(515));
    const POINT first{Sprite(515)->x, Sprite(515)->y};
    // The countdown sits at a fixed offset of (122, 22) from the start pane's top left.
    EXPECT_EQ(first.x, start->x + 122);
    EXPECT_EQ(first.y, start->y + 22);
    EXPECT_EQ(ImageOf<CCountdownPaneImage>(515)->m_nValue, 12);
    // A count of zero hides the digits; the next nonzero count must bring them back at the same
    // place, checked below.
    panes.ShowCountdownPane(0, 4);
    EXPECT_FALSE(Shown(515));
    panes.ShowCountdownPane(5, 4);
    ASSERT_TRUE(Shown(515));
    EXPECT_EQ(Sprite(515)->x, first.x);
    EXPECT_EQ(Sprite(515)->y, first.y);
}

TEST_F(TablePanesTest, TheResultPaneIsMadeOnceAndTheCountdownOnlyRunsWhenSet) {
    tagGAMEOVERMSG over{};
    over.nResult[kMe] = 2;
    // A time limit of 0 means no countdown and no words beside it.
    board.GetTableHead().nTimeLimit[0] = 0;
    panes.ShowResultPane(over);
    auto* first = ImageOf<CResultPaneImage>(501);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(Shown(501));
    EXPECT_FALSE(Shown(515)) << "no countdown without a time";
    EXPECT_FALSE(Shown(kCountdownWordsSprite)) << "nor its words";
    EXPECT_NE(Button(201), nullptr);

    board.GetTableHead().nTimeLimit[0] = 15;
    over.nResult[kMe] = 1;
    CSpriteButtonEx* const again = Button(201);
    panes.ShowResultPane(over);
    EXPECT_EQ(ImageOf<CResultPaneImage>(501), first) << "the pane is reused";
    EXPECT_EQ(Button(201), again);
    ASSERT_TRUE(Shown(515));
    const SPRITEINFO* result = Sprite(501);
    // On the result pane the countdown moves to its own offset, (33, 288) from the pane's top
    // left.
    EXPECT_EQ(Sprite(515)->x, result->x + 33);
    EXPECT_EQ(Sprite(515)->y, result->y + 288);
    // The digits say what they count: the words stand right of them on
    // their line, and digits and words lie on the pane, inside its edge.
    EXPECT_EQ(DrawnWords(wnd, kCountdownWordsSprite), "秒后自动开始");
    const CRect digits = wnd.GetSpriteRect(wnd.FindSpritePos(515));
    const CRect words = wnd.GetSpriteRect(wnd.FindSpritePos(kCountdownWordsSprite));
    const CRect pane = wnd.GetSpriteRect(wnd.FindSpritePos(501));
    // The words start at or after the digits' right edge but within one digit-block width of it,
    // and overlap the digits vertically, so they read on one line.
    EXPECT_GE(words.left, digits.right);
    EXPECT_LE(words.left, digits.right + digits.Width());
    EXPECT_LT(words.top, digits.bottom);
    EXPECT_GT(words.bottom, digits.top);
    EXPECT_EQ(CRect(digits | words) & pane, CRect(digits | words))
        << "the countdown and its words on the result pane";

    // ResetPanes only hides the sprites; ClearAllPanes then removes the pane sprite and its
    // button.
    panes.ResetPanes();
    EXPECT_FALSE(Shown(501));
    EXPECT_FALSE(Shown(515));
    EXPECT_FALSE(Shown(kCountdownWordsSprite));
    panes.ClearAllPanes();
    EXPECT_EQ(Sprite(501), nullptr);
    EXPECT_EQ(wnd.FindItem(201), nullptr);
}

TEST_F(TablePanesTest, MultiplePanesShowLevelsAndIgnoreOtherValues) {
    panes.ShowMultiplePane(kMe, 16, TRUE);
    ASSERT_TRUE(Shown(517));
    // A multiple of 16 is stored as value 5; a value that is no multiple leaves the pane
    // unchanged, and 0 hides it.
    EXPECT_EQ(ImageOf<CRemnantPaneImage>(517)->m_nValue, 5);
    panes.ShowMultiplePane(kMe, 3, TRUE);
    EXPECT_EQ(ImageOf<CRemnantPaneImage>(517)->m_nValue, 5) << "3 is no multiple";
    panes.ShowMultiplePane(kMe, 0, TRUE);
    EXPECT_FALSE(Shown(517));
    panes.ShowRemnantPane(kMe, 3);
    ASSERT_TRUE(Shown(503));
    panes.ShowRemnantPane(kMe, 0);
    EXPECT_FALSE(Shown(503));
    // Seats 9 and -1 are out of range and must be ignored, so only the gousj pane of seat kMe + 1
    // is counted as shown.
    panes.ShowGousjPane(kMe + 1, 2);
    panes.ShowRemnantPane(9, 3); // no such seat
    panes.ShowGousjPane(-1, 2);
    int gousji = 0;
    for (int view = 0; view < kSeatCount; ++view)
        gousji += Shown(509 + view);
    EXPECT_EQ(gousji, 1);
}

TEST_F(TablePanesTest, StartButtonsFollowTheEnableFlagWithinTheLargestMultiple) {
    // With a largest multiple of 2, enabling lights only chips 401 and 402; disabling turns off
    // the again button and every chip.
    board.GetTableHead().nMaxMultiple = 2;
    tagGAMEOVERMSG over{};
    panes.ShowResultPane(over);
    panes.ShowStartButtons(FALSE);
    EXPECT_FALSE(Button(201)->IsEnabled());
    for (int id : kChips)
        EXPECT_FALSE(Button(id)->IsEnabled()) << id;
    panes.ShowStartButtons(TRUE);
    EXPECT_TRUE(Button(201)->IsEnabled());
    for (int id : kChips)
        EXPECT_EQ(Button(id)->IsEnabled(), id - 400 <= 2) << id;
    EXPECT_TRUE(Button(401)->IsDown());
}

TEST_F(TablePanesTest, TheReelShowsItsLinesUntilItIsCleared) {
    // The reel the test expects, drawn from the lines given.
    const auto reelOf = [](std::initializer_list<const char*> lines) {
        // A reference reel built from the same layout section, drawn apart from the window, so
        // PixelsApart of 0 means the shown reel is drawn identically.
        auto reel = std::make_unique<CReelPaneImage>(1010);
        EXPECT_TRUE(reel->LoadReelPane(kLayoutFile.c_str(), "PANE_REEL"));
        for (const char* line : lines)
            reel->AddReelLine(line);
        return reel;
    };
    panes.AddReelLine("第一行", FALSE);
    // A null line is added as an empty line, which is why the expected reel holds "" after the
    // first line.
    panes.AddReelLine(nullptr, FALSE);
    panes.ShowReelPane(TRUE);
    ASSERT_NE(ImageOf<CReelPaneImage>(502), nullptr);
    EXPECT_EQ(PixelsApart(*ImageOf<CReelPaneImage>(502), *reelOf({"第一行", ""})), 0);
    // With TRUE the reel is cleared and the given text dropped, so the reel draws as its
    // placeholder line alone.
    panes.AddReelLine("ignored", TRUE);
    panes.ShowReelPane(TRUE);
    EXPECT_EQ(PixelsApart(*ImageOf<CReelPaneImage>(502), *reelOf({"暂无记录"})), 0)
        << "an empty reel says so";
}

} // namespace
} // namespace table_test
