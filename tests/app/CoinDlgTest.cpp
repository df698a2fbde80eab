// The bean exchange and free charge dialogs driven as a player drives them:
// amounts typed, OK, Cancel and the links clicked, the questions answered;
// what reaches the library and the main window checked.

#include "app/ChargeCoinDlg.h"
#include "app/ExchangeCoinDlg.h"
#include "app/GameApp.h"
#include "app/GameSettings.h"
#include "app/MessageBoxDlg.h"
#include "assets/resource.h"
#include "tests/app/DialogKit.h"
#include "tests/support/ClipboardText.h"
#include "tools/tablehost/HostOptions.h"

#include <climits>

using namespace app_test;

namespace {

constexpr int kWealth = 500;
constexpr int kBeans = 1200;
constexpr DWORD kRate = 1000; // ten beans a unit of wealth

class CoinDlgTest : public AppDialogTest {
protected:
    void SetUp() override {
        AppDialogTest::SetUp();
        ASSERT_TRUE(mainWnd.CreateTop(&mainLog));
    }
    void TearDown() override {
        for (CDialog* dialog :
             {static_cast<CDialog*>(exchange.get()), static_cast<CDialog*>(charge.get())})
            if (dialog && dialog->GetSafeHwnd())
                dialog->DestroyWindow();
        exchange.reset();
        charge.reset();
        mainWnd.DestroyWindow();
        AppDialogTest::TearDown();
    }
    void OpenExchange(BOOL compulsory = FALSE, int required = 0, DWORD rate = kRate,
                      int wealth = kWealth, int beans = kBeans) {
        exchange =
            std::make_unique<CExchangeCoinDlg>(nullptr, rate, wealth, beans, [this](DWORD amount) {
                exchanged.push_back(amount);
                return 1;
            });
        exchange->m_bCompulsory = compulsory;
        exchange->m_nRequired = required;
        exchange->SetMainWnd(&mainWnd);
        ASSERT_TRUE(exchange->Create());
        exchange->ShowWindow(SW_SHOW);
        PumpPending();
    }
    // The offer as the network client hands it over from the server's record.
    void OpenCharge(int amount, int chargesLeft) {
        charge = std::make_unique<CChargeCoinDlg>(nullptr, [this](DWORD amount) {
            charged.push_back(amount);
            return 1;
        });
        charge->m_nChargeAmount = amount;
        charge->m_nChargesLeft = chargesLeft;
        charge->SetMainWnd(&mainWnd);
        ASSERT_TRUE(charge->Create());
        charge->ShowWindow(SW_SHOW);
        PumpPending();
    }
    // The private messages the main window received, in order.
    std::vector<std::string> MainMessages() const {
        std::vector<std::string> seen;
        for (const Delivered& d : mainLog)
            if (d.message == WM_SHELL_RESORT || d.message == WM_LEAVE_TABLE)
                seen.push_back(std::to_string(d.message) + ":" + std::to_string(d.wParam) + "," +
                               std::to_string(d.lParam));
        return seen;
    }
    static std::string Resort() { return std::to_string(WM_SHELL_RESORT) + ":0,0"; }
    static std::string Leave() { return std::to_string(WM_LEAVE_TABLE) + ":0,0"; }

    RecordingWnd mainWnd;
    std::vector<Delivered> mainLog;
    std::unique_ptr<CExchangeCoinDlg> exchange;
    std::unique_ptr<CChargeCoinDlg> charge;
    std::vector<DWORD> exchanged;
    std::vector<DWORD> charged;
};

TEST_F(CoinDlgTest, ATypedAmountIsRoundedToTheUnitAndSent) {
    OpenExchange();
    EXPECT_EQ(TextOf(*exchange, IDC_EXCHANGE_AMOUNT), "10") << "a voluntary exchange offers 10";
    EXPECT_EQ(TextOf(*exchange, IDC_EXCHANGE_NEEDED), "所需财富值:  1");
    Type(*exchange, IDC_EXCHANGE_AMOUNT, "1234");
    EXPECT_EQ(TextOf(*exchange, IDC_EXCHANGE_NEEDED), "所需财富值:  123") << "what 1230 costs";
    Save(*exchange, "exchange_typed.png");
    ClickItem(*exchange, IDC_COIN_OK);
    ASSERT_EQ(BoxLog::Texts().size(), 1u);
    EXPECT_NE(BoxLog::Texts()[0].find("1230"), std::string::npos) << "the rounding notice";
    ASSERT_EQ(exchanged.size(), 1u);
    EXPECT_EQ(exchanged[0], 1230u);
    EXPECT_FALSE(exchange->IsWindowVisible()) << "closed once sent";
    EXPECT_TRUE(MainMessages().empty()) << "a voluntary exchange tells the main window nothing";
}

// At the table the program's own host keeps as scripts/run.sh starts it:
// the host's rate and a new player's wealth. The ten beans offered go as
// offered, with no word of an adjustment; only an amount off the unit is
// taken down, and then the player is told.
TEST_F(CoinDlgTest, AtTheLocalHostTheOfferGoesAsItIsAndOnlyAnOddAmountIsAdjusted) {
    HostCommandLine host;
    std::string error;
    const char* const args[] = {"tablehost"};
    ASSERT_TRUE(ParseHostCommandLine(1, args, host, error)) << error;
    const DWORD rate = DWORD(host.host.serverValue);
    const int wealth = host.host.startWealth;

    OpenExchange(FALSE, 0, rate, wealth);
    ClickItem(*exchange, IDC_COIN_OK);
    EXPECT_TRUE(BoxLog::Texts().empty()) << BoxLog::Texts().front();
    EXPECT_EQ(exchanged, std::vector<DWORD>{10});
    EXPECT_FALSE(exchange->IsWindowVisible());

    // The cost line tells what the amount sent costs, and the box about the
    // adjustment is a question: only its OK sends.
    OpenExchange(FALSE, 0, rate, wealth);
    Type(*exchange, IDC_EXCHANGE_AMOUNT, "15");
    EXPECT_EQ(TextOf(*exchange, IDC_EXCHANGE_NEEDED), "所需财富值:  1");
    Type(*exchange, IDC_EXCHANGE_AMOUNT, "125");
    EXPECT_EQ(TextOf(*exchange, IDC_EXCHANGE_NEEDED), "所需财富值:  12");
    Type(*exchange, IDC_EXCHANGE_AMOUNT, "15");
    BoxLog::Answer() = IDCANCEL;
    ClickItem(*exchange, IDC_COIN_OK);
    const std::vector<std::string> adjusted{"兑换数量须为兑换单位的整数倍，已调整为10个游戏豆。"};
    EXPECT_EQ(BoxLog::Texts(), adjusted);
    EXPECT_EQ(exchanged, std::vector<DWORD>{10}) << "Cancel sent nothing";
    EXPECT_TRUE(exchange->IsWindowVisible()) << "and left the offer open";
    EXPECT_TRUE(Enabled(*exchange, IDC_COIN_OK));
    EXPECT_EQ(TextOf(*exchange, IDC_EXCHANGE_AMOUNT), "15");
    BoxLog::Answer() = IDOK;
    ClickItem(*exchange, IDC_COIN_OK);
    EXPECT_EQ(BoxLog::Texts().size(), 2u);
    EXPECT_EQ(exchanged, (std::vector<DWORD>{10, 10}));
    EXPECT_FALSE(exchange->IsWindowVisible());
}

// Where the server's rate gives no unit, or a unit no amount in the edit can
// make, the exchange says one thing whatever is typed: it is not open here.
TEST_F(CoinDlgTest, ATableWhoseRateMakesNoUnitSaysItDoesNotExchange) {
    for (DWORD rate : {DWORD(99), DWORD(0), DWORD(2147483647), DWORD(1000000000)}) {
        OpenExchange(FALSE, 0, rate);
        for (const char* amount : {"0", "10", "5000", "9999999"}) {
            Type(*exchange, IDC_EXCHANGE_AMOUNT, amount);
            EXPECT_EQ(TextOf(*exchange, IDC_EXCHANGE_NEEDED), "所需财富值:  0")
                << rate << " " << amount;
            ClickItem(*exchange, IDC_COIN_OK);
        }
        EXPECT_EQ(BoxLog::Texts(),
                  std::vector<std::string>(4, "本桌没有开放游戏豆兑换，不能在这里兑换游戏豆。"))
            << rate;
        EXPECT_TRUE(exchanged.empty()) << rate;
        BoxLog::Texts().clear();
    }
    EXPECT_NE(temp.Read("test.log").find("rate 2147483647 gives a unit of 21474836 beans"),
              std::string::npos);
    // The largest unit the edit can make still exchanges.
    OpenExchange(FALSE, 0, 999999999, 10);
    Type(*exchange, IDC_EXCHANGE_AMOUNT, "9999999");
    EXPECT_EQ(TextOf(*exchange, IDC_EXCHANGE_NEEDED), "所需财富值:  1");
    ClickItem(*exchange, IDC_COIN_OK);
    EXPECT_EQ(exchanged, std::vector<DWORD>{9999999});
}

// A paste into the amount, pressed as a person presses Ctrl+V: a number goes
// in, anything else is refused whole and the amount stays as it was.
TEST_F(CoinDlgTest, APasteIntoTheAmountIsANumberOrNothing) {
    OpenExchange();
    const HWND edit = ::GetDlgItem(exchange->GetSafeHwnd(), IDC_EXCHANGE_AMOUNT);
    auto paste = [&](const char* text) {
        PutClipboardText(text);
        ::SetFocus(edit);
        ::SendMessage(edit, EM_SETSEL, 0, -1);
        InjectKey(VK_CONTROL, true);
        InjectKey('V', true);
        InjectKey('V', false);
        InjectKey(VK_CONTROL, false);
        PumpAsApp();
    };
    for (const char* refused : {"12.5", "-50", "50个"}) {
        paste(refused);
        EXPECT_EQ(TextOf(*exchange, IDC_EXCHANGE_AMOUNT), "10") << refused;
        EXPECT_EQ(TextOf(*exchange, IDC_EXCHANGE_NEEDED), "所需财富值:  1") << refused;
    }
    paste("250");
    EXPECT_EQ(TextOf(*exchange, IDC_EXCHANGE_AMOUNT), "250");
    EXPECT_EQ(TextOf(*exchange, IDC_EXCHANGE_NEEDED), "所需财富值:  25");
}

// Escape is the Cancel of a voluntary exchange, pressed as a person presses
// it, with the keyboard wherever the program left it: as the dialog opens,
// and after a box over it was answered (by a key, at once) the keyboard is
// the dialog's again.
TEST_F(CoinDlgTest, EscapeClosesTheExchangeAlsoAfterABoxOverIt) {
    AfxSetMainWnd(&mainWnd);
    mainWnd.ShowWindow(SW_SHOW);
    auto escape = [] {
        InjectKey(VK_ESCAPE, true);
        InjectKey(VK_ESCAPE, false);
        PumpAsApp();
        PumpAsApp();
    };
    OpenExchange();
    escape();
    EXPECT_FALSE(exchange->IsWindowVisible()) << "Escape as the dialog opens";

    InstallMessageBox();
    OpenExchange();
    Type(*exchange, IDC_EXCHANGE_AMOUNT, "5");
    bool boxHadTheKeyboard = false, dialogWaited = false, forced = false;
    HWND box = nullptr;
    Script::Run({[&] {
                     box = ::GetActiveWindow();
                     boxHadTheKeyboard =
                         box != exchange->GetSafeHwnd() && ::IsChild(box, ::GetFocus());
                     dialogWaited = !exchange->IsWindowEnabled() && !mainWnd.IsWindowEnabled();
                     InjectKey(VK_RETURN, true);
                     InjectKey(VK_RETURN, false);
                 },
                 [&] { // still open: ended by hand, so the test goes on
                     forced = true;
                     ::PostMessage(box, WM_COMMAND, IDOK, 0);
                 }});
    clock.SetAutoAdvance(true);
    ClickItem(*exchange, IDC_COIN_OK); // too few: the refusal's box
    clock.SetAutoAdvance(false);
    Script::Stop();
    EXPECT_FALSE(forced) << "the box took Enter at once";
    EXPECT_TRUE(boxHadTheKeyboard);
    EXPECT_TRUE(dialogWaited) << "the box is the dialog's, and the main window waits too";
    ASSERT_TRUE(exchange->IsWindowVisible());
    escape();
    EXPECT_FALSE(exchange->IsWindowVisible()) << "the keyboard came back to the dialog";
    EXPECT_TRUE(exchanged.empty());

    // The main window is clicked (its close button, say) and asks a question
    // of its own over the dialog; answered Cancel by Escape, the keyboard is
    // the dialog's again, not the main window's.
    OpenExchange();
    RECT mainRect;
    mainWnd.GetWindowRect(&mainRect);
    POINT onMain{mainRect.left, mainRect.top};
    while (::WindowFromPoint(onMain) != mainWnd.GetSafeHwnd() && onMain.y < mainRect.bottom)
        onMain.y += 10;
    Click(onMain);
    ASSERT_EQ(::GetActiveWindow(), mainWnd.GetSafeHwnd());
    HWND question = nullptr;
    forced = false;
    Script::Run({[&] {
                     question = ::GetActiveWindow();
                     InjectKey(VK_ESCAPE, true);
                     InjectKey(VK_ESCAPE, false);
                 },
                 [&] {
                     forced = true;
                     ::PostMessage(question, WM_COMMAND, IDCANCEL, 0);
                 }});
    clock.SetAutoAdvance(true);
    const int answer =
        ShowMessageBox("游戏正在进行中，如果退出游戏，您将被增加断线率并扣分，还继续吗?");
    clock.SetAutoAdvance(false);
    Script::Stop();
    EXPECT_FALSE(forced);
    EXPECT_EQ(answer, IDCANCEL);
    ASSERT_TRUE(exchange->IsWindowVisible());
    EXPECT_EQ(::GetActiveWindow(), exchange->GetSafeHwnd());
    escape();
    EXPECT_FALSE(exchange->IsWindowVisible()) << "Escape reached the dialog after the question";
    EXPECT_TRUE(exchanged.empty());
    AfxSetMainWnd(nullptr);
}

TEST_F(CoinDlgTest, TheWealthLimitIsInclusiveAndOneMoreIsRefused) {
    OpenExchange();
    Type(*exchange, IDC_EXCHANGE_AMOUNT, "5001");
    ClickItem(*exchange, IDC_COIN_OK);
    ASSERT_EQ(BoxLog::Texts().size(), 1u);
    EXPECT_EQ(BoxLog::Texts()[0], "您兑换游戏豆的数量超出了范围,您目前最多只能兑换5000个游戏豆.");
    EXPECT_TRUE(exchanged.empty());
    EXPECT_FALSE(Enabled(*exchange, IDC_COIN_OK)) << "until the amount changes";
    EXPECT_TRUE(exchange->IsWindowVisible());

    Type(*exchange, IDC_EXCHANGE_AMOUNT, "5000");
    EXPECT_TRUE(Enabled(*exchange, IDC_COIN_OK));
    ClickItem(*exchange, IDC_COIN_OK);
    ASSERT_EQ(exchanged.size(), 1u);
    EXPECT_EQ(exchanged[0], 5000u);
}

TEST_F(CoinDlgTest, EmptyZeroNegativeAndNonNumericAmountsSendNothing) {
    OpenExchange();
    Type(*exchange, IDC_EXCHANGE_AMOUNT, "");
    EXPECT_FALSE(Enabled(*exchange, IDC_COIN_OK)) << "nothing typed, nothing to send";
    EXPECT_EQ(TextOf(*exchange, IDC_EXCHANGE_NEEDED), "所需财富值:  1") << "left as it was";

    for (const char* amount : {"0", "-30", "5"}) {
        exchange->SetDlgItemText(IDC_EXCHANGE_AMOUNT, amount);
        PumpPending();
        ClickItem(*exchange, IDC_COIN_OK);
        ASSERT_FALSE(BoxLog::Texts().empty()) << amount;
        EXPECT_EQ(BoxLog::Texts().back(), "请至少兑换10个游戏豆.") << amount;
    }
    // Not a number: the field's own check speaks and the dialog goes no further.
    exchange->SetDlgItemText(IDC_EXCHANGE_AMOUNT, "abc");
    PumpPending();
    EXPECT_EQ(TextOf(*exchange, IDC_EXCHANGE_NEEDED), "所需财富值:  0");
    const size_t boxes = BoxLog::Texts().size();
    Script::Run({[] {
        InjectKey(VK_RETURN, true);
        InjectKey(VK_RETURN, false);
    }});
    clock.SetAutoAdvance(true);
    ClickItem(*exchange, IDC_COIN_OK);
    clock.SetAutoAdvance(false);
    EXPECT_EQ(BoxLog::Texts().size(), boxes);
    EXPECT_TRUE(exchanged.empty());
    EXPECT_TRUE(exchange->IsWindowVisible());
}

TEST_F(CoinDlgTest, ACompulsoryExchangeSendsTheAmountNeededRoundedUp) {
    OpenExchange(TRUE, 15);
    EXPECT_EQ(TextOf(*exchange, IDC_EXCHANGE_AMOUNT), "15") << "the amount needed is offered";
    Type(*exchange, IDC_EXCHANGE_AMOUNT, "10");
    EXPECT_EQ(TextOf(*exchange, IDC_EXCHANGE_NEEDED), "所需财富值:  2") << "what 20 costs";
    // Told the raised amount and answered Cancel: nothing goes, and the
    // offer stays the server's.
    BoxLog::Answer() = IDCANCEL;
    ClickItem(*exchange, IDC_COIN_OK);
    EXPECT_TRUE(exchanged.empty());
    EXPECT_TRUE(exchange->m_bCompulsory);
    EXPECT_TRUE(exchange->IsWindowVisible());
    PumpPending();
    EXPECT_TRUE(MainMessages().empty());
    BoxLog::Texts().clear();
    BoxLog::Answer() = IDOK;
    ClickItem(*exchange, IDC_COIN_OK);
    // Raised to a whole number of units: nothing was taken off it.
    EXPECT_EQ(BoxLog::Texts(), std::vector<std::string>{"您需要兑换20游戏豆，才可以继续游戏！"});
    ASSERT_EQ(exchanged.size(), 1u);
    EXPECT_EQ(exchanged[0], 20u) << "never rounded below what the server needs";
    PumpPending();
    EXPECT_EQ(MainMessages(), std::vector<std::string>{Resort()});
    EXPECT_FALSE(exchange->m_bCompulsory);
}

TEST_F(CoinDlgTest, RefusingACompulsoryOfferAsksAndOnlyOkLeavesTheGame) {
    OpenExchange(TRUE, 100);
    BoxLog::Answer() = IDCANCEL;
    ClickItem(*exchange, IDC_EXCHANGE_CANCEL);
    ASSERT_EQ(BoxLog::Texts().size(), 1u);
    EXPECT_EQ(BoxLog::Texts()[0], "您的游戏豆已不够房间最小游戏豆要求,如果您确定不兑换所需游戏豆,"
                                  "您将退出游戏.");
    EXPECT_TRUE(exchange->IsWindowVisible()) << "answered Cancel: the offer stays";
    EXPECT_TRUE(MainMessages().empty());

    BoxLog::Answer() = IDOK;
    PressKey(*exchange, VK_ESCAPE, IDC_EXCHANGE_AMOUNT);
    EXPECT_EQ(BoxLog::Texts().size(), 2u) << "Escape is the same refusal";
    EXPECT_FALSE(exchange->IsWindowVisible());
    EXPECT_EQ(MainMessages(), std::vector<std::string>{Leave()});
    EXPECT_TRUE(exchanged.empty());
}

TEST_F(CoinDlgTest, AVoluntaryExchangeSimplyCloses) {
    OpenExchange();
    ClickItem(*exchange, IDC_EXCHANGE_CLOSE);
    EXPECT_TRUE(BoxLog::Texts().empty());
    EXPECT_FALSE(exchange->IsWindowVisible());
    EXPECT_TRUE(MainMessages().empty());
}

TEST_F(CoinDlgTest, TheLinksOpenTheirPagesAndShowTheHand) {
    OpenExchange();
    const RECT intro = CExchangeCoinDlg::kIntroWord, help = CExchangeCoinDlg::kHelpWord;
    for (int id : {IDC_EXCHANGE_INTRO_LINK, IDC_COIN_HAND_INTRO, IDC_EXCHANGE_HELP_LINK,
                   IDC_EXCHANGE_HAND_HELP}) {
        RECT r;
        ::GetWindowRect(::GetDlgItem(exchange->GetSafeHwnd(), id), &r);
        POINT corner{r.left, r.top};
        exchange->ScreenToClient(&corner);
        const RECT& expected =
            id == IDC_EXCHANGE_INTRO_LINK || id == IDC_COIN_HAND_INTRO ? intro : help;
        EXPECT_EQ(corner.x, expected.left) << id;
        EXPECT_EQ(corner.y, expected.top) << id;
    }
    InjectMouse(MouseAction::Move, ScreenPoint(*exchange, intro.left + 5, intro.top + 5));
    PumpPending();
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_HAND));
    Click(ScreenPoint(*exchange, intro.left + 5, intro.top + 5));
    Click(ScreenPoint(*exchange, help.left + 5, help.top + 5));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], (LPCSTR)WebLinkAddress(kLinkGameIntro));
    EXPECT_EQ(opened[1], (LPCSTR)WebLinkAddress(kLinkWealthHelp));

    // What the settings file names that is no web page is not handed on.
    const CGameSettings saved = theApp.m_settings;
    theApp.m_settings.m_strLinks[kLinkGameIntro] = "file:///etc/passwd";
    theApp.m_settings.m_strLinks[kLinkWealthHelp] = "C:\\Windows\\calc.exe";
    Click(ScreenPoint(*exchange, intro.left + 5, intro.top + 5));
    Click(ScreenPoint(*exchange, help.left + 5, help.top + 5));
    theApp.m_settings = saved;
    EXPECT_EQ(opened.size(), 2u);
    const std::string log = temp.Read("test.log");
    EXPECT_NE(log.find("GameIntro address \"file:///etc/passwd\" is not a web address"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("WealthHelp address"), std::string::npos) << log;
    EXPECT_TRUE(BoxLog::Texts().empty()) << "a bad address is only logged";

    // A desktop with no browser: each click tells the player where the page is.
    SetShellExecuteHook([](LPCSTR, LPCSTR, int) { return INT_PTR(SE_ERR_NOASSOC); });
    Click(ScreenPoint(*exchange, intro.left + 5, intro.top + 5));
    Click(ScreenPoint(*exchange, help.left + 5, help.top + 5));
    ASSERT_EQ(BoxLog::Texts().size(), 2u);
    for (WebLink link : {kLinkGameIntro, kLinkWealthHelp}) {
        const std::string& told = BoxLog::Texts()[link == kLinkGameIntro ? 0 : 1];
        EXPECT_NE(told.find("浏览器"), std::string::npos) << told;
        EXPECT_NE(told.find(std::string("\n") + (LPCSTR)WebLinkAddress(link)), std::string::npos)
            << told;
    }
}

// Each figure of the exchange says what it counts, and each blue "这里" of
// both dialogs where it leads (their shared page carries the link words):
// dark words stand right before each figure and on both sides of each link.
TEST_F(CoinDlgTest, EachFigureAndLinkSaysWhatItIs) {
    auto inked = [](CWnd& dialog, RECT area) {
        int dark = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) {
                const uint32_t p = PixelOf(dialog.GetSafeHwnd(), x, y);
                dark += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 360;
            }
        return dark;
    };
    // Clear of the blue words: the first at x 55, the second at 219 (the
    // exchange) or 222 (the charge), each 24 pixels wide.
    const std::pair<const char*, RECT> links[] = {
        {"before the first link", {20, 137, 54, 150}},
        {"after the first link", {81, 137, 140, 150}},
        {"before the second link", {185, 137, 218, 150}},
        {"after the second link", {248, 137, 320, 150}},
    };
    OpenExchange();
    EXPECT_GT(inked(*exchange, RECT{85, 65, 136, 80}), 15) << "the wealth's caption";
    EXPECT_GT(inked(*exchange, RECT{240, 65, 289, 80}), 15) << "the beans' caption";
    for (const auto& [where, area] : links)
        EXPECT_GT(inked(*exchange, area), 15) << "the exchange, " << where;
    Save(*exchange, "exchange_face.png");

    // The widest figures a server can send stand whole inside the face, clear
    // of the frame: ten digits of beans and a signed wealth.
    OpenExchange(FALSE, 0, kRate, INT_MIN, 2147483647);
    Save(*exchange, "exchange_wide_figures.png");
    RECT client;
    exchange->GetClientRect(&client);
    auto blackSpan = [&](int from, int to) {
        std::pair<int, int> span{to, from};
        for (int y = 65; y < 80; ++y)
            for (int x = from; x < to; ++x)
                if (PixelOf(exchange->GetSafeHwnd(), x, y) == 0x000000) {
                    span.first = std::min(span.first, x);
                    span.second = std::max(span.second, x);
                }
        return span;
    };
    const auto wealth = blackSpan(137, 210);
    const auto beans = blackSpan(289, client.right);
    EXPECT_GE(wealth.second - wealth.first, 50) << "eleven characters of wealth";
    EXPECT_LT(wealth.second, 200);
    EXPECT_GE(beans.second - beans.first, 45) << "ten digits of beans";
    EXPECT_LT(beans.second, client.right - 10) << "clear of the frame";
    OpenCharge(2000, 2);
    for (const auto& [where, area] : links)
        EXPECT_GT(inked(*charge, area), 15) << "the charge, " << where;
}

TEST_F(CoinDlgTest, AChargeShowsTheServersOfferAndOkSendsIt) {
    OpenCharge(2000, 2);
    EXPECT_EQ(charge->m_nChargeAmount, 2000);
    EXPECT_EQ(charge->m_nChargesLeft, 2);
    // The whole figure shows in orange before the black words that follow it.
    int lastOrange = 0, firstBlack = 1000;
    for (int x = 181; x < 300; ++x)
        for (int y = 78; y < 92; ++y) {
            const uint32_t pixel = PixelOf(charge->GetSafeHwnd(), x, y);
            if (pixel == 0xF75A00)
                lastOrange = x;
            else if (pixel == 0x000000)
                firstBlack = std::min(firstBlack, x);
        }
    EXPECT_GT(lastOrange, 190) << "four digits";
    EXPECT_LT(lastOrange, firstBlack) << "no word covers the figure";
    Save(*charge, "charge_offer.png");
    ClickItem(*charge, IDC_COIN_OK);
    ASSERT_EQ(charged.size(), 1u);
    EXPECT_EQ(charged[0], 2000u);
    PumpPending();
    EXPECT_EQ(MainMessages(), std::vector<std::string>{Resort()});
    EXPECT_FALSE(charge->IsWindowVisible());
}

TEST_F(CoinDlgTest, RefusingAChargeAlwaysAsksAndEnterAndEscapeDoNothing) {
    OpenCharge(3000, 3);
    EXPECT_EQ(charge->m_nChargeAmount, 3000);
    EXPECT_EQ(charge->m_nChargesLeft, 3);
    PressKey(*charge, VK_ESCAPE);
    PressKey(*charge, VK_RETURN);
    EXPECT_TRUE(charge->IsWindowVisible());
    EXPECT_TRUE(BoxLog::Texts().empty());
    EXPECT_TRUE(charged.empty());

    BoxLog::Answer() = IDCANCEL;
    ClickItem(*charge, IDC_CHARGE_CANCEL);
    EXPECT_TRUE(charge->IsWindowVisible());
    BoxLog::Answer() = IDOK;
    ClickItem(*charge, IDC_CLOSE);
    ASSERT_EQ(BoxLog::Texts().size(), 2u);
    EXPECT_EQ(BoxLog::Texts()[1],
              "您的游戏豆不够房间最小游戏豆要求,如果您确定不免费获得游戏豆,您将退出游戏!");
    EXPECT_FALSE(charge->IsWindowVisible());
    PumpPending();
    EXPECT_EQ(MainMessages(), std::vector<std::string>{Leave()});
    EXPECT_TRUE(charged.empty());
}

} // namespace
