// The table window's own sprites and buttons, made once when it is created:
// the 27 buttons with their first states, the card faces, the deck of card
// backs for the deal and the turn clock.

#include "platform/system/Profile.h"
#include "services/ProgramLog.h"
#include "sprite/DigitImage.h"
#include "sprite/GameLayout.h"
#include "sprite/GifSpriteImage.h"
#include "table/client/GameNetClient.h"
#include "table/common/TableAppLink.h"
#include "table/window/GameWnd.h"

namespace {

// The layout record of each GAMEWND_BTN button, by button index.
struct GameWndButtonRecord {
    // The index into m_buttons; ButtonIdOf maps the same index to the command id the button sends.
    int button;
    // The slot in the layout's own array: m_gameWndButtons for entries of the first table,
    // m_buttonsEx for the second.
    int layoutIndex;
};
// Buttons made from one picture with its kind and mask (Create). With the sixteen entries of the
// second table, the two tables hold 27 entries.
const GameWndButtonRecord kGameWndButtons[] = {
    {kBtnTrust, CGameLayout::GB_TRUST},           {kBtnTrustExit, CGameLayout::GB_TRUSTEXIT},
    {kBtnHistory, CGameLayout::GB_HISTORY},       {kBtnPrevturn, CGameLayout::GB_PREVTURN},
    {kBtnSound, CGameLayout::GB_SOUND},           {kBtnTakeChance, CGameLayout::GB_TAKECHANCE},
    {kBtnExchange, CGameLayout::GB_EXCHANGE},     {kBtnReel, CGameLayout::GB_REEL},
    {kBtnReelOpen, CGameLayout::GB_REELOPEN},     {kBtnMagnif, CGameLayout::GB_MAGNIF},
    {kBtnMagnifOpen, CGameLayout::GB_MAGNIFOPEN},
};
// Buttons made from a picture plus a separate channel picture (CreateEx).
const GameWndButtonRecord kButtonsEx[] = {
    {kBtnTakeOut, CGameLayout::BX_TAKEOUT},
    {kBtnShaoPai, CGameLayout::BX_SHAOPAI},
    {kBtnPass, CGameLayout::BX_PASS},
    {kBtnGaveUp, CGameLayout::BX_GAVEUP},
    {kBtnRangpai, CGameLayout::BX_RANGPAI},
    {kBtnSearch, CGameLayout::BX_SEARCH},
    {kBtnDeclPoint, CGameLayout::BX_DECLPOINT},
    {kBtnDeclPointOpen, CGameLayout::BX_DECLPOINTOPEN},
    {kBtnDeclNoPoint, CGameLayout::BX_DECLNOPOINT},
    {kBtnReturnTribute, CGameLayout::BX_RETURNTRIBUTE},
    {kBtnRevolution, CGameLayout::BX_REVOLUTION},
    {kBtnNoRevolution, CGameLayout::BX_NOREVOLUTION},
    {kBtnGousiji, CGameLayout::BX_GOUSIJI},
    {kBtnNoGousiji, CGameLayout::BX_NOGOUSIJI},
    {kBtnLeftCue, CGameLayout::BX_LEFTCUE},
    {kBtnRightCue, CGameLayout::BX_RIGHTCUE},
};

// Image ids of the clock's pictures in the window's image list.
constexpr int kClockImageId = 3000;
constexpr int kClockCounterImageId = 3001;
// The theme-file section that CreateClock reads for the counter's picture file and its layer.
const char kClockSection[] = "SPRITE_倒计时";

// Sets enablement and visibility in one call; the first states below mostly pass the same value
// for both.
void SetButtonState(CSpriteButtonEx& button, BOOL shown, BOOL enabled) {
    button.Enable(enabled);
    button.Show(shown);
}

} // namespace

void CGameWnd::UpdateViewpoint() {
    // Without a client, the seat and watcher fields keep the values they had, while the card and
    // clock order are still read from the settings.
    if (m_pClient != nullptr) {
        m_fields.viewpoint.nMySeat = m_pClient->m_nMySeat;
        m_fields.viewpoint.bWatcher = m_pClient->m_bWatcher;
    }
    m_fields.viewpoint.nCardOrder = TableApp().GetCardOrder();
    m_fields.viewpoint.nClockOrder = TableApp().GetClockOrder();
}

void CGameWnd::CreateButtons() {
    CGameLayout* layout = m_fields.pLayout;
    // The layout must be given by SetLayout before the window is created; without it no button is
    // made and every slot of m_buttons stays uncreated.
    if (layout == nullptr) {
        WriteLog("The table has no layout: it makes no buttons");
        return;
    }
    for (const GameWndButtonRecord& r : kGameWndButtons) {
        CThemeImage& record = layout->m_gameWndButtons[r.layoutIndex];
        CSpriteButtonEx& button = m_buttons[r.button];
        // Show is set before Create and whatever Create returns, so each button starts shown until
        // SetInitialButtonStates hides some.
        button.Show(TRUE);
        // A record whose picture did not load skips Create entirely, so a missing theme entry
        // costs only that button and logs its name from the layout's name table.
        if (!record.IsLoaded() ||
            !button.Create(static_cast<HBITMAP>(record.m_bitmap.GetSafeHandle()), record.m_nKind,
                           record.m_nMask, this, record.m_pos.x, record.m_pos.y,
                           record.m_pos.anchor, record.m_nLayer, ButtonIdOf(r.button)))
            WriteLog("The table could not make button \"%s\"",
                     CGameLayout::kGameWndButtonNames[r.layoutIndex]);
    }
    for (const GameWndButtonRecord& r : kButtonsEx) {
        CThemeImagePair& record = layout->m_buttonsEx[r.layoutIndex];
        CSpriteButtonEx& button = m_buttons[r.button];
        button.Show(TRUE);
        if (!record.IsLoaded() ||
            !button.CreateEx(static_cast<HBITMAP>(record.m_bitmap.GetSafeHandle()),
                             static_cast<HBITMAP>(record.m_channel.GetSafeHandle()),
                             record.m_nSameChannel, this, record.m_pos.x, record.m_pos.y,
                             record.m_pos.anchor, record.m_nLayer, ButtonIdOf(r.button)))
            WriteLog("The table could not make button \"%s\"",
                     CGameLayout::kButtonExNames[r.layoutIndex]);
    }
}

// Reads the viewpoint, so it runs after UpdateViewpoint and CreateButtons in OnCreate.
void CGameWnd::SetInitialButtonStates() {
    SetButtonState(m_buttons[kBtnReelOpen], FALSE, FALSE);
    SetButtonState(m_buttons[kBtnMagnifOpen], FALSE, FALSE);
    SetButtonState(m_buttons[kBtnTrustExit], FALSE, FALSE);
    // A watcher keeps these buttons in their shown state but cannot press them.
    if (m_fields.viewpoint.bWatcher) {
        for (int b : {kBtnTrust, kBtnTrustExit, kBtnSound, kBtnExchange, kBtnTakeChance})
            m_buttons[b].Enable(FALSE);
    }
    // The table records show them where the room allows.
    m_buttons[kBtnTakeChance].Show(FALSE);
    m_buttons[kBtnExchange].Show(FALSE);
    // With the client's option set, the trust pair is swapped: Trust is hidden and TrustExit is
    // shown and enabled. Because this comes after the watcher loop, a watcher gets TrustExit
    // enabled here too.
    if (m_pClient != nullptr && m_pClient->m_bOption) {
        SetButtonState(m_buttons[kBtnTrust], FALSE, FALSE);
        SetButtonState(m_buttons[kBtnTrustExit], TRUE, TRUE);
    }
    SetButtonState(m_buttons[kBtnLeftCue], FALSE, FALSE);
    SetButtonState(m_buttons[kBtnRightCue], FALSE, FALSE);
}

void CGameWnd::CreateCardFaces() {
    CGameLayout* layout = m_fields.pLayout;
    if (layout == nullptr)
        return;
    const SIZE card = m_fields.CardSize();
    const SIZE little = m_fields.LittleCardSize();
    // Each failed cut only logs; the window still opens with whatever faces were loaded.
    if (!m_hands.LoadCardFaces(&layout->m_bmpCards, card.cx, card.cy))
        WriteLog("The table could not cut the card faces");
    if (!m_hands.LoadLittleCardFaces(&layout->m_bmpLittleCards, little.cx, little.cy))
        WriteLog("The table could not cut the little card faces");
}

void CGameWnd::CreateDeck() {
    const SIZE card = m_fields.CardSize();
    const POSITION back = m_hands.GetCardBackImage();
    // Every slot starts null. With no card back image, no sprite is made and each slot logs its
    // index.
    for (int i = 0; i < kDeckSize; ++i) {
        m_deck[i] = nullptr;
        CFixedLine* line = back != nullptr ? new CFixedLine : nullptr;
        if (line != nullptr) {
            // Slot i sits kDeckStep pixels right of slot i-1, so slot 3 lies 24 pixels right of
            // slot 0.
            line->Init(-(card.cx + 408) / 2 + kDeckStep * i, -card.cy / 2, 4, 0, 0, 4, 1, -1, 255,
                       255);
            // The sprite id is kDeckSpriteBase + i. The parameter packs the step in the high 16
            // bits and the slot in the low bits; slot 3 gives (8 << 16) | 3 = 0x80003.
            m_deck[i] = AddSprite(back, line, kDeckSpriteBase + i, kDeckLayer, 0,
                                  (kDeckStep << 16) | i, "DeckBack", FALSE);
        }
        // A missing back leaves its slot empty; the deal skips it and the
        // table still opens.
        if (m_deck[i] == nullptr)
            WriteLog("The table could not make deck back %d", i);
    }
}

void CGameWnd::CreateClock() {
    CGameLayout* layout = m_fields.pLayout;
    if (layout == nullptr)
        return;
    auto* digits = new CDigitImage;
    digits->m_nId = kClockImageId;
    // The counter draws with the clock's digits: both live as long as the window.
    digits->m_bAutoFree = FALSE;
    digits->SetBitmaps(static_cast<HBITMAP>(layout->m_bmpClock.GetSafeHandle()),
                       static_cast<HBITMAP>(layout->m_bmpClockDigital.GetSafeHandle()),
                       layout->m_ptClockDigit1.x, layout->m_ptClockDigit1.y,
                       layout->m_ptClockDigit2.x, layout->m_ptClockDigit2.y);
    const POSITION clockImage = GetImageList().Add(digits);
    auto* clockLine = new CFixedLine;
    clockLine->Init(0, 0, 4, 0, 0, 4, 1, -1, 255, 255);
    if (AddSprite(clockImage, clockLine, kClockSprite, kClockLayer, 0, 0, "clock", FALSE) ==
        nullptr)
        WriteLog("The table could not make its clock");

    // With no resource entry the buffer stays empty and the counter is skipped below.
    char resource[MAX_PATH] = {};
    GetPrivateProfileString(kClockSection, "resource", "", resource, sizeof resource,
                            m_strThemeFile);
    // With no layer entry, the counter's layer is 0.
    const int layer = int(GetPrivateProfileInt(kClockSection, "layer", 0, m_strThemeFile));
    auto* counter = new CCounterGifImage;
    // The path is the picture folder plus a backslash plus the entry; a folder "skins\blue" and an
    // entry "clock.gif" give "skins\blue\clock.gif".
    const CString path = m_strBitmapFolder + "\\" + resource;
    if (resource[0] == '\0' || !counter->GetGif().Load(path, FALSE)) {
        // The clock keeps its picture; only the last seconds' counter is missing.
        WriteLog("The table's clock counter \"%s\" does not load", LPCSTR(path));
        // The counter was never added to the image list, so it is deleted here. The clock sprite
        // and its digits were already added above and remain.
        delete counter;
        return;
    }
    counter->m_nId = kClockCounterImageId;
    counter->m_bAutoFree = FALSE;
    // The counter draws its seconds with the clock's digit image rather than its own.
    counter->SetDigits(digits);
    auto* counterLine = new CFixedLine;
    counterLine->Init(0, 0, 4, 0, 0, 4, 1, -1, 255, 255);
    if (AddSprite(GetImageList().Add(counter), counterLine, kClockCounterSprite, layer, 0, 0,
                  "gif_clock", FALSE) == nullptr)
        WriteLog("The table could not make its clock counter");
}
