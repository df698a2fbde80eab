// The seat's player picture: its offsets in frames of every band, the name
// record, its window, and the pixels it draws cropped and centred.

#include "ClientFixture.h"
#include "table/panes/SeatDisplayWnd.h"
#include "tests/support/GdiCanvas.h"

#include <set>

namespace table_test {
namespace {

// Any pixel still in this fill colour after Draw was never written by the seat display; the skin
// colour is what the picture has at its head's centre.
constexpr uint32_t kUntouched = 0x00123456;
constexpr uint32_t kSkin = 0x00F6D6B4;

// Pairs are (frame height, expected offset), each taken on both sides of a band's edge; beyond the
// picture's own 150 by 190 the offset is half the extra room, e.g. (200 - 150) / 2 = 25 and (250 -
// 190) / 2 = 30.
TEST(SeatDisplayOffsets, EachBandAndItsEdges) {
    EXPECT_EQ(CSeatDisplayWnd::HorizontalOffset(71), -39);
    EXPECT_EQ(CSeatDisplayWnd::HorizontalOffset(0), -39);
    EXPECT_EQ(CSeatDisplayWnd::HorizontalOffset(150), 0);
    EXPECT_EQ(CSeatDisplayWnd::HorizontalOffset(200), 25);
    const std::pair<int, int> vertical[] = {{96, -26}, {0, -26},  {54, -27},  {55, -27},
                                            {78, -27}, {79, -27}, {144, -22}, {145, -22},
                                            {190, 1},  {191, 0},  {20, -44},  {250, 30}};
    for (auto [height, offset] : vertical)
        EXPECT_EQ(CSeatDisplayWnd::VerticalOffset(height), offset) << height;
}

// A recording top-level window stands in for the table as the seat display's parent.
class SeatDisplay : public platform_test::DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        ASSERT_TRUE(table.CreateTop(&log, 400, 300));
    }
    void TearDown() override {
        // The child goes first, while its parent still exists.
        seat.DestroyWindow();
        table.DestroyWindow();
        DisplayTest::TearDown();
    }
    std::vector<platform_test::Delivered> log;
    platform_test::RecordingWnd table;
    CSeatDisplayWnd seat;
};

TEST_F(SeatDisplay, CreatedAsTheSeatsChildWithItsNameRecord) {
    platform_test::RecordingWnd noWindow;
    // Creation fails both with a parent that has no window yet and with no parent at all.
    EXPECT_FALSE(seat.Create("alice", 22047, &noWindow, 2));
    EXPECT_FALSE(seat.Create("alice", 22047, nullptr, 2));
    ASSERT_TRUE(seat.Create("alice", 22047, &table, 2));
    EXPECT_EQ(GetDlgCtrlID(seat.m_hWnd), 27002);
    EXPECT_EQ(GetParent(seat.m_hWnd), table.m_hWnd);
    RECT rect;
    seat.GetClientRect(&rect);
    // The client area is the picture's full 150 by 190.
    EXPECT_EQ(rect.right, 150);
    EXPECT_EQ(rect.bottom, 190);
    EXPECT_STREQ(seat.GetNameRecord(), "alice");

    // The name record keeps at most 115 bytes plus a terminator in 116; a null name leaves all 116
    // bytes zero.
    const std::string longName(200, 'n');
    seat.SetName(longName.c_str(), 22047);
    EXPECT_EQ(std::string(seat.GetNameRecord()), longName.substr(0, 115));
    EXPECT_EQ(seat.GetNameRecord()[115], '\0');
    seat.SetName(nullptr, 22047);
    const std::vector<char> zeros(116, 0);
    EXPECT_EQ(std::vector<char>(seat.GetNameRecord(), seat.GetNameRecord() + 116), zeros);
}

TEST_F(SeatDisplay, ASmallFrameShowsThePicturesMiddle) {
    ASSERT_TRUE(seat.Create("alice", 22047, &table, 0));
    GdiCanvas canvas(200, 200);
    canvas.Fill(kUntouched);
    // A 71 by 96 frame takes the offsets -39 and -26 from the bands above, so only the picture's
    // middle shows.
    seat.Draw(canvas.dc(), 10, 20, 71, 96);
    // The head's centre (75, 75) of the picture lands at (75 - 39, 75 - 26).
    EXPECT_EQ(canvas.At(10 + 36, 20 + 49) & 0xFFFFFF, kSkin);
    // Nothing outside the frame.
    EXPECT_EQ(canvas.At(9, 20) & 0xFFFFFF, kUntouched);
    EXPECT_EQ(canvas.At(10 + 71, 20) & 0xFFFFFF, kUntouched);
    EXPECT_EQ(canvas.At(10, 20 + 96) & 0xFFFFFF, kUntouched);
    // The frame's last pixel is still drawn, so the crop ends exactly at its edge.
    EXPECT_NE(canvas.At(10 + 70, 20 + 95) & 0xFFFFFF, kUntouched);
}

TEST_F(SeatDisplay, ALargeFrameShowsTheWholePictureCentred) {
    ASSERT_TRUE(seat.Create("bob", 22047, &table, 1));
    GdiCanvas canvas(260, 260);
    canvas.Fill(kUntouched);
    // A 200 by 250 frame centres the whole 150 by 190 picture at (25, 30), covering columns 25 to
    // 174 and rows 30 to 219.
    seat.Draw(canvas.dc(), 0, 0, 200, 250);
    EXPECT_EQ(canvas.At(24, 29) & 0xFFFFFF, kUntouched);
    EXPECT_NE(canvas.At(25, 30) & 0xFFFFFF, kUntouched);
    EXPECT_EQ(canvas.At(25 + 75, 30 + 75) & 0xFFFFFF, kSkin);
    EXPECT_NE(canvas.At(25 + 149, 30 + 189) & 0xFFFFFF, kUntouched);
    EXPECT_EQ(canvas.At(25 + 150, 30 + 100) & 0xFFFFFF, kUntouched);
}

TEST_F(SeatDisplay, NamesChooseDifferentPicturesAndNoWindowDrawsNothing) {
    GdiCanvas canvas(100, 100);
    canvas.Fill(kUntouched);
    // The display was never created, so Draw leaves every pixel as filled.
    seat.Draw(canvas.dc(), 0, 0, 71, 96);
    EXPECT_EQ(canvas.Pixels(), std::vector<uint32_t>(100 * 100, canvas.At(0, 0)));
    EXPECT_EQ(canvas.At(0, 0) & 0xFFFFFF, kUntouched);

    std::set<int> pictures;
    for (const char* name : {"alice", "bob", "carol", "dave", "erin", "frank", "grace"}) {
        seat.SetName(name, 22047);
        pictures.insert(seat.GetPictureIndex());
    }
    // Seven names need only reach three different pictures, not seven.
    EXPECT_GE(pictures.size(), 3u);
}

} // namespace
} // namespace table_test
