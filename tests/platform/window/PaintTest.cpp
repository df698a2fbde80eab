// Painting through window surfaces: paint clips, children, regions, erasing,
// layered composition and saving pictures.

#include "tests/support/DisplayFixture.h"
#include "tests/support/TempFolder.h"

#include "platform/images/PngFile.h"
#include "platform/system/FileIo.h"
#include "platform/window/Redraw.h"
#include "platform/window/SystemMetrics.h"

using namespace platform;
using namespace platform_test;

namespace {

// Colours as 0xRRGGBB, the way pixels read back; RGB(0,0,255) reads back as kBlue.
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

using PaintTest = DisplayTest;

TEST_F(PaintTest, PaintIsClippedToTheInvalidAreaAndReportsIt) {
    SolidWnd w;
    w.eraseItself = true;
    ASSERT_TRUE(w.Top({10, 10, 110, 90}));
    PumpPending();
    EXPECT_EQ(w.paints, 1);
    // With no colour set, SolidWnd paints red.
    EXPECT_EQ(PixelOf(w, 50, 50), kRed);

    FillThroughGetDC(w, RGB(0, 0, 255));
    w.color = RGB(0, 255, 0);
    RECT part{10, 10, 20, 30};
    // FALSE asks for no erase, and only the small rectangle becomes invalid.
    w.InvalidateRect(&part, FALSE);
    w.UpdateWindow(); // paints now, without pumping
    EXPECT_EQ(w.paints, 2);
    // The reported paint rectangle is the invalid part, in client coordinates.
    EXPECT_EQ(w.lastPaint.left, 10);
    EXPECT_EQ(w.lastPaint.bottom, 30);
    EXPECT_EQ(PixelOf(w, 10, 10), kGreen);
    EXPECT_EQ(PixelOf(w, 19, 29), kGreen);
    // x=20 and y=30 lie just past the right and bottom edges, so they keep the blue from GetDC.
    EXPECT_EQ(PixelOf(w, 20, 10), kBlue);
    EXPECT_EQ(PixelOf(w, 10, 30), kBlue);
    RECT none;
    // After the paint nothing remains invalid.
    EXPECT_FALSE(GetUpdateRect(w, &none, FALSE));
}

TEST_F(PaintTest, EraseUsesTheClassBrushAndWhiteWithoutOne) {
    WNDCLASS wc{};
    wc.lpszClassName = "GreenBackground";
    wc.hbrBackground = CreateSolidBrush(RGB(0, 255, 0));
    ASSERT_TRUE(RegisterClass(&wc));
    HWND green = CreateWindowEx(0, "GreenBackground", "", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40,
                                nullptr, nullptr, nullptr, nullptr);
    WNDCLASS plain{};
    plain.lpszClassName = "NoBackground";
    ASSERT_TRUE(RegisterClass(&plain));
    HWND white = CreateWindowEx(0, "NoBackground", "", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr,
                                nullptr, nullptr, nullptr);
    // A non-white fill, so the white erase below is visible.
    FillThroughGetDC(white, RGB(1, 2, 3));
    // TRUE asks for an erase; with no class brush it fills white.
    InvalidateRect(white, nullptr, TRUE);
    PumpPending();
    // The green window was erased with its class brush on its first paint.
    EXPECT_EQ(PixelOf(green, 5, 5), kGreen);
    EXPECT_EQ(PixelOf(white, 5, 5), kWhite);
    DestroyWindow(green);
    DestroyWindow(white);
}

TEST_F(PaintTest, ChildrenDrawAtTheirOffsetKeptOffSiblingsAboveAndTheParentKeepsOffThem) {
    SolidWnd parent, lower, upper;
    parent.color = RGB(0, 0, 255);
    lower.color = RGB(255, 0, 0);
    upper.color = RGB(0, 255, 0);
    ASSERT_TRUE(parent.Top({0, 0, 100, 100}));
    ASSERT_TRUE(lower.Child(&parent, {20, 20, 60, 60}, 1));
    // Created later, so it sits above: (25,25) lies only in lower, (50,50) in both so upper wins,
    // and (70,70) only in upper.
    ASSERT_TRUE(upper.Child(&parent, {40, 40, 80, 80}, 2)); // created later: above
    PumpPending();
    EXPECT_EQ(PixelOf(parent, 10, 10), kBlue);
    EXPECT_EQ(PixelOf(parent, 25, 25), kRed);
    EXPECT_EQ(PixelOf(parent, 50, 50), kGreen);
    EXPECT_EQ(PixelOf(parent, 70, 70), kGreen);

    // The lower child and the parent draw outside paints: still clipped.
    FillThroughGetDC(lower, RGB(255, 255, 0));
    FillThroughGetDC(parent, RGB(0, 0, 0));
    // A GetDC fill keeps off siblings above, and the parent's fill keeps off its children.
    EXPECT_EQ(PixelOf(parent, 25, 25), 0xFFFF00u);
    EXPECT_EQ(PixelOf(parent, 50, 50), kGreen);
    EXPECT_EQ(PixelOf(parent, 10, 10), 0u);

    // Hiding the upper child repaints what it uncovered in the parent and the lower child.
    upper.ShowWindow(SW_HIDE);
    PumpPending();
    EXPECT_EQ(PixelOf(parent, 50, 50), kRed);
    // (70,70) was covered only by upper, so the parent's blue shows there now.
    EXPECT_EQ(PixelOf(parent, 70, 70), kBlue);
}

// Paints one green pixel at its top left and nothing else, as a text
// control with a hollow brush paints only its strokes.
class DotWnd : public SolidWnd {
public:
    void OnPaint() override {
        CPaintDC dc(this);
        ++paints;
        dc.SetPixel(0, 0, RGB(0, 255, 0));
    }
    // Returning TRUE reports the background as erased, so nothing else fills it.
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
};

// A parent without WS_CLIPCHILDREN paints under its children, before them,
// and they paint again over what it drew; an invalidated child alone paints
// over what its parent left. With WS_CLIPCHILDREN the parent keeps off them.
TEST_F(PaintTest, AParentPaintsUnderItsChildrenFirstUnlessItClipsThem) {
    // Runs once without WS_CLIPCHILDREN on the parent and once with it.
    for (bool clip : {false, true}) {
        SolidWnd parent;
        DotWnd child;
        std::vector<Delivered> paints;
        parent.color = RGB(0, 0, 255);
        ASSERT_TRUE(parent.Top({0, 0, 100, 100}));
        if (clip)
            parent.ModifyStyle(0, WS_CLIPCHILDREN);
        ASSERT_TRUE(child.Child(&parent, {20, 20, 60, 60}));
        PumpPending();
        // Logging starts after the first pump, so creation paints are not counted.
        parent.log = child.log = &paints;
        RECT all{0, 0, 100, 100};
        parent.InvalidateRect(&all, TRUE);
        PumpPending();
        std::vector<HWND> order;
        for (const Delivered& d : paints)
            if (d.message == WM_PAINT)
                order.push_back(d.hwnd);
        // Without clipping both windows paint, parent first; with clipping only the parent paints.
        ASSERT_EQ(order.size(), clip ? 1u : 2u) << clip;
        EXPECT_EQ(order[0], parent.m_hWnd) << clip;
        // The child paints only its dot at (20,20). At (30,30) the parent's blue shows only when
        // the parent painted under the child.
        EXPECT_EQ(PixelOf(parent, 20, 20), kGreen) << clip;
        EXPECT_EQ(PixelOf(parent, 30, 30) == kBlue, !clip) << clip;

        const int parentPaints = parent.paints;
        parent.color = RGB(255, 0, 0);
        child.InvalidateRect(nullptr, TRUE);
        child.UpdateWindow();
        // Invalidating the child alone does not repaint the parent, so its new red does not show
        // yet.
        EXPECT_EQ(parent.paints, parentPaints);
        EXPECT_EQ(PixelOf(parent, 20, 20), kGreen) << clip;
        EXPECT_EQ(PixelOf(parent, 30, 30) == kBlue, !clip) << clip;
        // A child painted before its waiting parent is painted again after it.
        parent.InvalidateRect(&all, TRUE);
        child.InvalidateRect(nullptr, TRUE);
        child.UpdateWindow();
        PumpPending();
        EXPECT_EQ(PixelOf(parent, 20, 20), kGreen) << clip;
        // After the pump the parent paints red under the child, and the child paints its dot again
        // on top.
        EXPECT_EQ(PixelOf(parent, 30, 30) == kRed, !clip) << clip;
        parent.log = child.log = nullptr;
    }
}

TEST_F(PaintTest, AWindowRegionClipsDrawingAndHitTesting) {
    SolidWnd back, shaped;
    back.color = RGB(0, 0, 255);
    ASSERT_TRUE(back.Top({0, 0, 200, 200}));
    ASSERT_TRUE(shaped.Top({50, 50, 150, 150}));
    // The region is in window coordinates, here the top-left 50 by 50; TRUE redraws.
    shaped.SetWindowRgn(CreateRectRgn(0, 0, 50, 50), TRUE);
    PumpPending();
    FillThroughGetDC(shaped, RGB(255, 0, 0));
    EXPECT_EQ(PixelOf(shaped, 10, 10), kRed);
    EXPECT_NE(PixelOf(shaped, 70, 70), kRed);

    // Screen (60,60) is window (10,10), inside the region; screen (120,120) is window (70,70),
    // outside it.
    EXPECT_EQ(WindowFromPoint({60, 60}), shaped.m_hWnd);
    EXPECT_EQ(WindowFromPoint({120, 120}), back.m_hWnd); // outside the region: the window behind

    // Builds the whole screen picture; kRgbMask drops the top byte of each pixel.
    auto screen = ComposeScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->GetPixel(60, 60) & kRgbMask, kRed);
    EXPECT_EQ(screen->GetPixel(120, 120) & kRgbMask, kBlue);
}

TEST_F(PaintTest, LayeredWindowsComposeWithConstantAlphaAndColourKey) {
    SolidWnd back, faded, keyed;
    back.color = RGB(0, 0, 200);
    faded.color = RGB(200, 0, 0);
    keyed.color = RGB(255, 0, 255);
    ASSERT_TRUE(back.Top({0, 0, 300, 100}));
    ASSERT_TRUE(faded.Top({0, 0, 100, 100}, WS_EX_LAYERED));
    ASSERT_TRUE(keyed.Top({150, 0, 250, 100}, WS_EX_LAYERED));
    // Constant alpha 128 out of 255.
    ASSERT_TRUE(faded.SetLayeredWindowAttributes(0, 128, LWA_ALPHA));
    // Magenta pixels become see-through.
    ASSERT_TRUE(keyed.SetLayeredWindowAttributes(RGB(255, 0, 255), 255, LWA_COLORKEY));
    PumpPending();
    {
        CClientDC dc(&keyed);
        dc.FillSolidRect(0, 0, 10, 10, RGB(0, 255, 0)); // not the key: shows
    }
    auto screen = ComposeScreen();
    ASSERT_TRUE(screen);
    // (200*128 + 0*127)/255 red, (0*128 + 200*127)/255 blue.
    EXPECT_EQ(screen->GetPixel(50, 50) & kRgbMask, (100u << 16) | 99u);
    // (200,50) is magenta inside the keyed window, so back's blue of 200 shows.
    EXPECT_EQ(screen->GetPixel(200, 50) & kRgbMask, 200u); // key: the window behind shows
    // (155,5) is the keyed window's green corner.
    EXPECT_EQ(screen->GetPixel(155, 5) & kRgbMask, kGreen);
    // Past every window, since back ends at x=300.
    EXPECT_EQ(screen->GetPixel(500, 50) & kRgbMask, 0u); // the bare desktop
}

TEST_F(PaintTest, ResizingKeepsPixelsAndRedrawWindowPaintsChildrenNow) {
    SolidWnd parent, child;
    ASSERT_TRUE(parent.Top({0, 0, 50, 50}));
    ASSERT_TRUE(child.Child(&parent, {10, 10, 20, 20}));
    PumpPending();
    parent.MoveWindow(0, 0, 80, 60);
    // Before the pump the old pixels are kept.
    EXPECT_EQ(PixelOf(parent, 5, 5), kRed); // kept until repainted
    PumpPending();
    // The newly uncovered area is painted red after the pump.
    EXPECT_EQ(PixelOf(parent, 70, 55), kRed);

    const int before = child.paints;
    // RDW_UPDATENOW paints at once without pumping, and RDW_ALLCHILDREN reaches the child.
    RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_EQ(child.paints, before + 1);
}

TEST_F(PaintTest, WindowsAndTheScreenSaveAsPng) {
    TempFolder folder;
    SolidWnd parent, child;
    parent.color = RGB(0, 0, 255);
    child.color = RGB(0, 255, 0);
    ASSERT_TRUE(parent.Top({20, 30, 120, 90}));
    ASSERT_TRUE(child.Child(&parent, {10, 10, 30, 20}));
    PumpPending();

    const std::string childFile = folder.File("child.png"), screenFile = folder.File("screen.png");
    ASSERT_TRUE(SaveWindowPng(child, childFile));
    ASSERT_TRUE(SaveScreenPng(screenFile));
    std::string bytes;
    PixelImage image;
    ASSERT_TRUE(ReadWholeFile(childFile, bytes, size_t(1) << 30));
    ASSERT_TRUE(DecodePng(bytes.data(), bytes.size(), image));
    // The child's rectangle {10,10,30,20} gives a 20 by 10 picture.
    EXPECT_EQ(image.width, 20);
    EXPECT_EQ(image.height, 10);
    EXPECT_EQ(image.At(0, 0) & kRgbMask, kGreen);
    ASSERT_TRUE(ReadWholeFile(screenFile, bytes, size_t(1) << 30));
    ASSERT_TRUE(DecodePng(bytes.data(), bytes.size(), image));
    EXPECT_EQ(image.width, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(image.height, GetSystemMetrics(SM_CYSCREEN));
    // The parent sits at (20,30), so the child starts at screen (30,40); (21,31) lies inside the
    // parent only.
    EXPECT_EQ(image.At(30, 40) & kRgbMask, kGreen);
    EXPECT_EQ(image.At(21, 31) & kRgbMask, kBlue);
    // A null window cannot be saved.
    EXPECT_FALSE(SaveWindowPng(nullptr, folder.File("none.png")));
}

TEST_F(PaintTest, MetricsFollowTheHeadlessScreen) {
    // The headless screen is 1024 by 768.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    SolidWnd w;
    ASSERT_TRUE(w.Top({0, 0, 10, 10}));
    CClientDC dc(&w);
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 1024);
    EXPECT_EQ(dc.GetDeviceCaps(BITSPIXEL), 32);
    RECT work;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
    // The work area spans the whole screen width.
    EXPECT_EQ(work.right, 1024);
}

} // namespace

namespace {

TEST_F(PaintTest, WindowFromDCNamesTheWindowOfLentDCsOnly) {
    SolidWnd parent, child;
    ASSERT_TRUE(parent.Top({0, 0, 80, 60}));
    ASSERT_TRUE(child.Child(&parent, {10, 10, 30, 30}));
    HDC client = GetDC(child);
    HDC whole = GetWindowDC(parent);
    // A client DC from GetDC and a whole-window DC from GetWindowDC both map back to their window.
    EXPECT_EQ(WindowFromDC(client), child.m_hWnd);
    EXPECT_EQ(WindowFromDC(whole), parent.m_hWnd);
    ReleaseDC(child, client);
    ReleaseDC(parent, whole);
    // A returned DC no longer belongs to anything.
    EXPECT_EQ(WindowFromDC(client), nullptr);

    HDC memory = CreateCompatibleDC(nullptr);
    HDC screen = GetDC(nullptr);
    // A memory DC, the screen DC and a null handle belong to no window.
    EXPECT_EQ(WindowFromDC(memory), nullptr);
    EXPECT_EQ(WindowFromDC(screen), nullptr);
    EXPECT_EQ(WindowFromDC(nullptr), nullptr);
    ReleaseDC(nullptr, screen);
    DeleteDC(memory);
}

} // namespace
