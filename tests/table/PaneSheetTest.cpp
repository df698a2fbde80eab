// Every pane of the default theme at the size its layout values give, with
// values set, drawn onto one sheet for a person to look at.

#include "game/GameLogic.h"
#include "table/panes/CellPaneImages.h"
#include "table/panes/LastCardPaneImage.h"
#include "table/panes/ReelPaneImage.h"
#include "table/panes/ResultPaneImage.h"
#include "table/panes/TextPaneImage.h"
#include "tests/table/TableTestKit.h"

#include <cstring>
#include <memory>

namespace {

using namespace table_test;

// The pane's size from its bitmap file: the width over its cells.
SIZE SizeFromFile(const std::string& file, int cells) {
    // The pane's width is the bitmap's width divided by its cell count, rounded down: a file 200
    // px wide with 2 cells gives 100.
    platform::PixelImage image;
    // A failed load is reported with the file's name, and the test goes on with whatever size the
    // unloaded image has.
    EXPECT_TRUE(platform::LoadBmpFile(kAssets + "theme_bmp/Default/" + file, image)) << file;
    return SIZE{image.width / cells, image.height};
}

// Each pane is loaded from its layout section, given a value, and must report the size its bitmap
// gives before it is drawn onto the sheet.
TEST(PaneSheetTest, EveryPaneOfTheDefaultThemeAtItsSize) {
    ProgramResources resources;
    const char* layout = kLayoutFile.c_str();
    struct Entry {
        std::unique_ptr<CPaneImage> pane;
        SIZE expected;
    };
    std::vector<Entry> entries;

    // The same PANE_START section is loaded twice, with TRUE and with FALSE, and each result is
    // held against its own bitmap.
    auto start = std::make_unique<CTextPaneImage>(500);
    ASSERT_TRUE(start->LoadTextPane(layout, "PANE_START", TRUE));
    start->m_nValue = 100;
    entries.push_back({std::move(start), SizeFromFile("pane_start.bmp", 2)});
    auto plain = std::make_unique<CTextPaneImage>(501);
    ASSERT_TRUE(plain->LoadTextPane(layout, "PANE_START", FALSE));
    entries.push_back({std::move(plain), SizeFromFile("pane_start_plain.bmp", 2)});

    // Zero-filled, so any field not set below reads as zero.
    tagGAMEOVERMSG record{};
    for (int seat = 0; seat < kSeatCount; ++seat) {
        snprintf(record.users[seat].szNickName, 20, "座位%d", seat);
        // Odd seats gain and even seats lose: seat 0 gets -1200, seat 1 +2400, seat 2 -3600.
        record.change.nScoreChange[seat] = (seat % 2 ? 1 : -1) * 1200 * (seat + 1);
        // Seat 0's bean change is 0, seat 1 gets +15000, seat 2 -30000.
        record.change.nBeanChange[seat] = (seat % 2 ? 1 : -1) * 15000 * seat;
    }
    // A permutation of the six seats, so each appears once.
    const int places[kSeatCount] = {1, 3, 5, 0, 2, 4};
    auto result = std::make_unique<CResultPaneImage>(1009);
    ASSERT_TRUE(result->LoadResultPane(layout, "PANE_RESULT"));
    result->SetResult(&record, places);
    // The result pane is drawn as seat 1 sees it and the coin pane as seat 4 sees it.
    const TableViewpoint seatOne{1}, seatFour{4};
    result->SetViewpoint(&seatOne);
    entries.push_back({std::move(result), SizeFromFile("pane_result.bmp", 2)});
    auto coin = std::make_unique<CResultCoinPaneImage>(1015);
    ASSERT_TRUE(coin->LoadResultCoinPane(layout, "PANE_RESULT"));
    coin->SetResult(&record, places);
    coin->SetViewpoint(&seatFour);
    entries.push_back({std::move(coin), SizeFromFile("pane_result_coin.bmp", 2)});

    // Values 1, 4, 7 and 10, each as its own pane, against a 20-cell bitmap.
    for (int value = 1; value <= 10; value += 3) {
        auto remnant = std::make_unique<CRemnantPaneImage>(1014);
        ASSERT_TRUE(remnant->LoadRemnantCardPane(layout, "PANE_REMNANT", FALSE));
        remnant->m_nValue = value;
        entries.push_back({std::move(remnant), SizeFromFile("pane_remnant.bmp", 20)});
    }
    // Levels 1 to 5 of a 10-cell bitmap.
    for (int level = 1; level <= 5; ++level) {
        auto multiple = std::make_unique<CRemnantPaneImage>(1056);
        ASSERT_TRUE(multiple->LoadRemnantCardPane(layout, "PANE_MULTIPLE", TRUE));
        multiple->m_nValue = level;
        entries.push_back({std::move(multiple), SizeFromFile("pane_multiple.bmp", 10)});
    }
    auto countdown = std::make_unique<CCountdownPaneImage>(1033);
    ASSERT_TRUE(countdown->LoadCountDownPane(layout, "PANE_COUNTDOWN"));
    countdown->m_nValue = 27;
    entries.push_back({std::move(countdown), SizeFromFile("pane_countdown.bmp", 10)});
    for (int value = 1; value <= 3; ++value) {
        auto gousj = std::make_unique<CGouSJPaneImage>(1020);
        ASSERT_TRUE(gousj->LoadGouSJPane(layout, "PANE_GOUSJ"));
        gousj->m_nValue = value;
        entries.push_back({std::move(gousj), SizeFromFile("pane_gousj.bmp", 4)});
    }
    auto reel = std::make_unique<CReelPaneImage>(1010);
    ASSERT_TRUE(reel->LoadReelPane(layout, "PANE_REEL"));
    reel->AddReelLine("本桌规则：六人够级，三家一伙。");
    reel->AddReelLine("开点：先出完的一家开点。\n烧牌：被烧的一家不能再出。");
    entries.push_back({std::move(reel), SizeFromFile("pane_reel.bmp", 2)});
    auto last = std::make_unique<CLastCardPaneImage>(1055);
    ASSERT_TRUE(last->LoadLastCardPane(layout, "PANE_LASTCARD"));
    tagCARD block[kSeatCount][kHandSize] = {};
    int count[kSeatCount];
    for (int view = 0; view < kSeatCount; ++view) {
        // Views get 4, 6, 8, 10, 12 and 14 cards; stepping the index by 7 and the view by 31
        // spreads the codes over the deck.
        count[view] = 4 + view * 2;
        for (int i = 0; i < count[view]; ++i)
            block[view][i] = CGameLogic::CardFromIndex((view * 31 + i * 7) % kCardCodeCount);
    }
    last->SetLastCards(block, count);
    entries.push_back({std::move(last), SizeFromFile("pane_lastcard.bmp", 2)});

    // Lay them out in rows on the felt.
    GdiCanvas canvas(1400, 1300);
    // The felt colour; every pixel that differs from it counts as drawn below.
    canvas.Fill(0x00206040);
    int x = 10, y = 10, rowHeight = 0;
    for (Entry& entry : entries) {
        const SIZE size = entry.pane->GetSize(nullptr);
        EXPECT_EQ(size.cx, entry.expected.cx) << entry.pane->m_nId;
        EXPECT_EQ(size.cy, entry.expected.cy) << entry.pane->m_nId;
        // A pane that would cross the right edge starts a new row, below the tallest pane of the
        // row before.
        if (x + size.cx > canvas.width()) {
            x = 10;
            y += rowHeight + 10;
            rowHeight = 0;
        }
        // A pane past the bottom would draw off the canvas, so the test stops there.
        ASSERT_LE(y + size.cy, canvas.height());
        // Each pane is drawn with the same frame index, the reel's last.
        DrawWhole(*entry.pane, canvas, x, y, CReelPaneImage::kFrames - 1);
        int drawn = 0;
        for (int py = y; py < y + size.cy; ++py)
            for (int px = x; px < x + size.cx; ++px)
                drawn += canvas.At(px, py) != 0x00206040;
        // At least an eighth of the pane's area must be painted: a 100 by 40 pane needs more than
        // 500 pixels.
        EXPECT_GT(drawn, size.cx * size.cy / 8) << entry.pane->m_nId; // digits are thin
        x += size.cx + 10;
        rowHeight = std::max<int>(rowHeight, size.cy);
    }
    // Written out for a person to look at; nothing reads it back.
    SaveSheet("panes.png", CanvasImage(canvas));
}

} // namespace
