// The result panes: score texts, the order of the rows, names and place
// words from the game-over record, and every text inside its cell.

#include "game/GameLogic.h"
#include "table/panes/ResultPaneImage.h"
#include "tests/table/TableTestKit.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <set>

namespace {

using namespace table_test;

const uint32_t kFelt = 0x00206040;
const uint32_t kTextInk = Rgb(RGB(224, 253, 2));

TEST(ScoreTextTest, SignsTensOfThousandsAndTheExtremes) {
    EXPECT_EQ(ScoreText(0), "0");
    EXPECT_EQ(ScoreText(1), "+1");
    EXPECT_EQ(ScoreText(9999), "+9999");
    EXPECT_EQ(ScoreText(10000), "+1万");
    EXPECT_EQ(ScoreText(19999), "+1万");
    EXPECT_EQ(ScoreText(-5), "-5");
    EXPECT_EQ(ScoreText(-9999), "-9999");
    EXPECT_EQ(ScoreText(-10000), "-1万");
    EXPECT_EQ(ScoreText(INT_MAX), "+214748万");
    EXPECT_EQ(ScoreText(INT_MIN), "-214748万"); // no overflow on negation
}

TEST(ResultRowsTest, OwnSeatThenTeammatesThenOpponents) {
    for (int me = 0; me < kSeatCount; ++me) {
        int seats[kSeatCount];
        ASSERT_TRUE(ResultRowSeats(me, seats));
        EXPECT_EQ(seats[0], me);
        EXPECT_EQ(std::set<int>(seats, seats + kSeatCount).size(), size_t(kSeatCount));
        EXPECT_TRUE(CGameLogic::IsTeammate(me, seats[1]));
        EXPECT_TRUE(CGameLogic::IsTeammate(me, seats[2]));
        for (int row = 3; row < kSeatCount; ++row)
            EXPECT_FALSE(CGameLogic::IsTeammate(me, seats[row])) << me << " row " << row;
        EXPECT_EQ(seats[3], (me + 1) % kSeatCount);
        EXPECT_EQ(seats[4], (me + 3) % kSeatCount);
        EXPECT_EQ(seats[5], (me + 5) % kSeatCount);
    }
    int seats[kSeatCount];
    EXPECT_FALSE(ResultRowSeats(-1, seats));
    EXPECT_FALSE(ResultRowSeats(6, seats));
}

tagGAMEOVERMSG SampleRecord() {
    tagGAMEOVERMSG record{};
    for (int seat = 0; seat < kSeatCount; ++seat) {
        snprintf(record.users[seat].szUserName, sizeof record.users[seat].szUserName, "user%d",
                 seat);
        snprintf(record.users[seat].szNickName, sizeof record.users[seat].szNickName, "玩家%d",
                 seat);
        record.change.nScoreChange[seat] = (seat - 2) * 4000;
        record.change.nBeanChange[seat] = (2 - seat) * 12345;
    }
    return record;
}

TEST(ResultPaneTest, NamesFallBackToTheUserNameAndAreReadBounded) {
    tagGAMEOVERMSG record = SampleRecord();
    strcpy(record.users[1].szNickName, " ");
    record.users[2].szNickName[0] = '\0';
    // Twenty bytes without a terminator, followed by more text.
    memset(record.users[3].szNickName, 'n', sizeof record.users[3].szNickName);
    CResultPaneImage pane(1009);
    const int places[kSeatCount] = {0, 1, 2, 3, 4, 5};
    pane.SetResult(&record, places);
    EXPECT_EQ(pane.RowName(0), "玩家0");
    EXPECT_EQ(pane.RowName(1), "user1");
    EXPECT_EQ(pane.RowName(2), "user2");
    EXPECT_EQ(pane.RowName(3), std::string(20, 'n'));
    EXPECT_EQ(pane.RowName(6), "");
    // The pane keeps its own copy.
    strcpy(record.users[0].szNickName, "changed");
    EXPECT_EQ(pane.RowName(0), "玩家0");
}

// The text's ink in a row's cell of the pane drawn at (x0, y0).
std::vector<bool> CellInk(const GdiCanvas& canvas, int x0, int y0, int row, int left, int right) {
    const RECT box = CResultPaneImage::RowBox(row, left, right);
    std::vector<bool> ink;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            ink.push_back(Near(canvas.At(x0 + x, y0 + y), kTextInk, 40));
    return ink;
}

// The text's ink in each row's place cell of the default pane, drawn for
// my seat 0 with the places, by seat; all false where no word is written.
std::map<int, std::vector<bool>> PlaceInk(const int places[kSeatCount]) {
    CResultPaneImage pane(1009);
    EXPECT_TRUE(pane.LoadResultPane(kLayoutFile.c_str(), "PANE_RESULT"));
    const tagGAMEOVERMSG record = SampleRecord();
    pane.SetResult(&record, places);
    const TableViewpoint me{0};
    pane.SetViewpoint(&me);
    GdiCanvas canvas(pane.m_cx, pane.m_cy);
    canvas.Fill(kFelt);
    DrawWhole(pane, canvas, 0, 0);
    int seats[kSeatCount];
    EXPECT_TRUE(ResultRowSeats(0, seats));
    std::map<int, std::vector<bool>> ink;
    for (int row = 0; row < kSeatCount; ++row)
        ink[seats[row]] = CellInk(canvas, 0, 0, row, 160, 233);
    return ink;
}

TEST(ResultPaneTest, PlaceWordsComeOnlyFromValidPlaceSeats) {
    EXPECT_STREQ(kPlaceWords[0], "头科");
    EXPECT_STREQ(kPlaceWords[5], "大落");
    // Each seat shows the word of its place: six words.
    const int places[kSeatCount] = {4, 2, 0, 5, 1, 3};
    auto words = PlaceInk(places);
    const std::vector<bool> blank(words[0].size(), false);
    for (int place = 0; place < kSeatCount; ++place) {
        EXPECT_NE(words[places[place]], blank) << place;
        for (int other = 0; other < place; ++other)
            EXPECT_NE(words[places[place]], words[places[other]]) << place << " " << other;
    }
    // The words follow the places to other seats; a game that ended
    // without all places shows none of the last game's.
    const int partial[kSeatCount] = {1, 0, -1, -1, 7, -1};
    auto some = PlaceInk(partial);
    EXPECT_EQ(some[1], words[places[0]]) << "头科";
    EXPECT_EQ(some[0], words[places[1]]) << "二科";
    for (int seat : {2, 3, 4, 5})
        EXPECT_EQ(some[seat], blank) << seat;
}

// Every pixel of the text's colour lies inside one of the row cells.
void ExpectTextInCells(const GdiCanvas& canvas, int x0, int y0,
                       const std::vector<std::pair<int, int>>& columns, int& inked) {
    inked = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            if (!Near(canvas.At(x, y), kTextInk, 40))
                continue;
            bool inside = false;
            for (int row = 0; row < kSeatCount; ++row)
                for (const auto& column : columns) {
                    const RECT box = CResultPaneImage::RowBox(row, column.first, column.second);
                    inside |= x >= x0 + box.left && x < x0 + box.right && y >= y0 + box.top &&
                              y < y0 + box.bottom;
                }
            ASSERT_TRUE(inside) << "text ink at " << x - x0 << "," << y - y0;
            ++inked;
        }
}

TEST(ResultPaneTest, DefaultThemePaneWritesEveryRowInsideItsCells) {
    platform::PixelImage background;
    ASSERT_TRUE(platform::LoadBmpFile(kAssets + "theme_bmp/Default/pane_result.bmp", background));
    CResultPaneImage pane(1009);
    ASSERT_TRUE(pane.LoadResultPane(kLayoutFile.c_str(), "PANE_RESULT"));
    EXPECT_EQ(pane.m_cx, background.width / 2);
    EXPECT_EQ(pane.m_cy, background.height);
    tagGAMEOVERMSG record = SampleRecord();
    strcpy(record.users[4].szNickName, "一个名字很长很长很长的玩家");
    const int places[kSeatCount] = {3, 0, 5, 1, 2, 4};
    pane.SetResult(&record, places);
    const TableViewpoint seatTwo{2};
    pane.SetViewpoint(&seatTwo);
    GdiCanvas canvas(pane.m_cx + 20, pane.m_cy + 20);
    canvas.Fill(kFelt);
    DrawWhole(pane, canvas, 10, 10);
    int inked = 0;
    ExpectTextInCells(canvas, 10, 10, {{43, 147}, {160, 233}, {247, 320}, {330, 434}}, inked);
    EXPECT_GT(inked, 500);
    // Each row has its name, place word and two scores: ink in each cell.
    for (int row = 0; row < kSeatCount; ++row)
        for (const auto& column : {std::pair{43, 147}, {160, 233}, {247, 320}, {330, 434}}) {
            const std::vector<bool> ink = CellInk(canvas, 10, 10, row, column.first, column.second);
            EXPECT_GT(std::count(ink.begin(), ink.end(), true), 5) << row << " x " << column.first;
        }
    SaveSheet("pane_result.png", CanvasImage(canvas));

    // Without the player's seat known the pane shows its background only.
    CResultPaneImage unseated(1009);
    ASSERT_TRUE(unseated.LoadResultPane(kLayoutFile.c_str(), "PANE_RESULT"));
    unseated.SetResult(&record, places);
    canvas.Fill(kFelt);
    DrawWhole(unseated, canvas, 10, 10);
    ExpectTextInCells(canvas, 10, 10, {}, inked);
    EXPECT_EQ(inked, 0);
}

TEST(ResultPaneTest, CoinPaneHasNoBeanColumn) {
    CResultCoinPaneImage pane(1015);
    ASSERT_TRUE(pane.LoadResultCoinPane(kLayoutFile.c_str(), "PANE_RESULT"));
    const tagGAMEOVERMSG record = SampleRecord();
    const int places[kSeatCount] = {0, 1, 2, 3, 4, 5};
    pane.SetResult(&record, places);
    const TableViewpoint seatZero{0};
    pane.SetViewpoint(&seatZero);
    GdiCanvas canvas(pane.m_cx, pane.m_cy);
    canvas.Fill(kFelt);
    DrawWhole(pane, canvas, 0, 0);
    int inked = 0;
    ExpectTextInCells(canvas, 0, 0, {{43, 147}, {200, 273}, {330, 434}}, inked);
    EXPECT_GT(inked, 300);
    SaveSheet("pane_result_coin.png", CanvasImage(canvas));
}

} // namespace
