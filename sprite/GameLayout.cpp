/*
 * Reads a theme's layout from an INI-style file. It loads bitmaps named by its keys from a folder
 * named after the file, button and jeton records (a strip, a position and a layer each), fonts and
 * colours, card measures and the seats' reference points. LoadFrom releases everything, then reads
 * bitmaps, buttons, texts, cards and places in that order, passes the card width and border to
 * SetAnchorCardMeasures and builds a new skin frame. Numbers read are clamped to ranges, and a
 * bitmap that fails to load stays empty.
 */
#include "sprite/GameLayout.h"

#include "platform/system/FileVersion.h"
#include "platform/system/Profile.h"
#include "services/ProgramFolder.h"
#include "sprite/GdiRoutines.h"
#include "sprite/LayoutValues.h"

#include <algorithm>
#include <vector>

// Each table's index matches the member array it fills. kFlagKeys[i] is the FLAG key for
// m_bmpFlags[i], and the other three tables give the record prefixes for m_gameWndButtons,
// m_buttonsEx and m_jetons.
const char* const CGameLayout::kFlagKeys[FLAG_COUNT] = {
    "Trust_bmp",      "TrustExit_bmp", "Break_bmp",    "OpenPoint_bmp",  "ShaoPai_bmp",
    "Revolution_bmp", "NowPoint_bmp",  "PrePoint_bmp", "Federation_bmp", "NoFederation_bmp",
    "Out_bmp",        "Down_bmp",      "Eye_bmp",      "One_bmp",        "Two_bmp",
    "Three_bmp",      "Four_bmp",      "Five_bmp",     "Six_bmp",        "OneO_bmp",
    "TwoO_bmp",       "ThreeO_bmp",    "FourO_bmp",    "FiveO_bmp",      "SixO_bmp",
    "GaveUp_bmp",     "RangPai_bmp",   "Pass_bmp",     "Start_bmp",
};
const char* const CGameLayout::kGameWndButtonNames[GB_COUNT] = {
    "Trust",    "TrustExit", "History", "Prevturn", "Sound",      "TakeChance",
    "Exchange", "Reel",      "Magnif",  "ReelOpen", "MagnifOpen",
};
const char* const CGameLayout::kButtonExNames[BX_COUNT] = {
    "Start",         "StartMulti", "RStart",        "DeclPoint",  "DeclNoPoint",
    "DeclPointOpen", "TakeOut",    "Pass",          "Rangpai",    "Search",
    "ShaoPai",       "GaveUp",     "ReturnTribute", "Revolution", "NoRevolution",
    "Gousiji",       "NoGousiji",  "LeftCue",       "RightCue",
};
const char* const CGameLayout::kJetonNames[JETON_COUNT] = {
    "jetonA1", "jetonA2", "jetonA4", "jetonA8", "jetonA16",
    "jetonB1", "jetonB2", "jetonB4", "jetonB8", "jetonB16",
};

namespace {

// The old handle goes first, so a missing key or a file that fails to load leaves the bitmap empty
// instead of keeping the previous theme's picture.
void LoadBitmap(CBitmap& bitmap, LPCSTR file, LPCSTR section, LPCSTR key, LPCSTR folder) {
    bitmap.DeleteObject();
    if (HBITMAP handle = LoadThemeBitmap(file, section, key, folder))
        bitmap.Attach(handle);
}

// For example, "Trust" and "_pos" give "Trust_pos".
CString RecordKey(LPCSTR name, LPCSTR suffix) {
    CString key;
    key.Format("%s%s", name, suffix);
    return key;
}

int ReadInt(LPCSTR file, LPCSTR section, LPCSTR key, int defaultValue) {
    return int(GetPrivateProfileInt(section, key, defaultValue, file));
}

// A number of the file held to what it can sensibly mean, so that a broken
// theme cannot make card-fan arithmetic overflow or a font absurd.
int ReadBounded(LPCSTR file, LPCSTR section, LPCSTR key, int defaultValue, int low, int high) {
    // A missing key gives the default before clamping. FONT_SIZE=500 with bounds 1..200 reads as
    // 200.
    return std::clamp(ReadInt(file, section, key, defaultValue), low, high);
}

// Measures in pixels: wider than any screen is a broken value.
constexpr int kMaxMeasure = 4096;

SIZE ReadMeasure(LPCSTR file, LPCSTR section, LPCSTR key) {
    // Each axis is clamped on its own: a SIZE of (-5, 9000) reads as (0, 4096).
    const SIZE size = ReadLayoutSize(file, section, key);
    return SIZE{std::clamp<LONG>(size.cx, 0, kMaxMeasure),
                std::clamp<LONG>(size.cy, 0, kMaxMeasure)};
}

// "<prefix>COUNT" points "<prefix>_%d"; a count out of range reads none.
std::vector<POINT> ReadPoints(LPCSTR file, LPCSTR countKey, LPCSTR pointFormat) {
    // For example, TRANSPTCOUNT=3 reads TRANSPT_0 to TRANSPT_2 from the CARD section. A zero or
    // negative count reads no point at all.
    const int count = ReadInt(file, "CARD", countKey, 0);
    std::vector<POINT> points;
    if (count <= 0 || count > CGameLayout::MAX_TRANSPARENT_POINTS)
        return points;
    for (int i = 0; i < count; ++i) {
        CString key;
        key.Format(pointFormat, i);
        points.push_back(ReadLayoutPoint(file, "CARD", key));
    }
    return points;
}

} // namespace

BOOL CThemeImage::Load(LPCSTR file, LPCSTR section, LPCSTR name, LPCSTR folder) {
    // Released first, so a failed load returns FALSE with the record at its reset values rather
    // than half of the old record.
    Release();
    LoadBitmap(m_bitmap, file, section, RecordKey(name, "_bmp"), folder);
    if (!IsLoaded())
        return FALSE;
    m_pos = ReadLayoutPos(file, section, RecordKey(name, "_pos"));
    // The mask defaults to 1 and is held to 0 or 1. The layer has no bounds and defaults to 0.
    m_nMask = ReadBounded(file, section, RecordKey(name, "_mask"), 1, 0, 1);
    m_nLayer = ReadInt(file, section, RecordKey(name, "_layer"), 0);
    return TRUE;
}

void CThemeImage::Release() {
    m_bitmap.DeleteObject();
    m_nKind = 4;
    m_nMask = 1;
    m_pos = CSpritePos();
    m_nLayer = 0;
}

BOOL CThemeImagePair::Load(LPCSTR file, LPCSTR section, LPCSTR name, LPCSTR folder) {
    Release();
    LoadBitmap(m_bitmap, file, section, RecordKey(name, "_bmp"), folder);
    if (!IsLoaded())
        return FALSE;
    // The channel is optional: the record counts as loaded from its main strip alone, and a
    // missing _cnl key leaves m_channel empty.
    LoadBitmap(m_channel, file, section, RecordKey(name, "_cnl"), folder);
    m_nSameChannel = ReadBounded(file, section, RecordKey(name, "_samecnl"), 0, 0, 1);
    m_pos = ReadLayoutPos(file, section, RecordKey(name, "_pos"));
    m_nLayer = ReadInt(file, section, RecordKey(name, "_layer"), 0);
    return TRUE;
}

void CThemeImagePair::Release() {
    m_bitmap.DeleteObject();
    m_channel.DeleteObject();
    m_nSameChannel = 0;
    m_nKind = 4;
    m_pos = CSpritePos();
    m_nLayer = 0;
}

BOOL CGameLayout::Load() {
    return LoadFrom(GetThemeFile(0));
}

BOOL CGameLayout::LoadFrom(LPCSTR layoutFile) {
    // Releasing first means a reload never keeps the pictures, points or skin frame of the theme
    // read before.
    Release();
    const CString file = layoutFile;
    // The pictures' folder is the file name without its extension, so "...\theme_bmp\Default.thm"
    // gives "...\theme_bmp\Default". A name with no dot is used whole.
    const int dot = file.ReverseFind('.');
    const CString folder = dot >= 0 ? file.Left(dot) : file;

    ReadBitmaps(file, folder);
    ReadButtons(file, folder);
    ReadTexts(file);
    ReadCards(file, folder);
    ReadPlaces(file, folder);
    // This comes after ReadTexts and ReadCards because it takes the border and card width they
    // read.
    SetAnchorCardMeasures(m_sizeCard.cx, m_nBorder);

    m_pSkinFrame = std::make_unique<CSkinFrame>();
    m_pSkinFrame->LoadSkin(file, folder); // an incomplete skin is the frame's concern
    // Always TRUE: missing pictures and keys leave empty bitmaps and default values instead of
    // failing the load.
    return TRUE;
}

void CGameLayout::ReadBitmaps(LPCSTR file, LPCSTR folder) {
    LoadBitmap(m_bmpSplitterBack, file, "SPLITTER", "BACK", folder);
    LoadBitmap(m_bmpSplitterBackA, file, "SPLITTER", "BACKA", folder);
    LoadBitmap(m_bmpSplitterOpen, file, "SPLITTER", "BTN_OPEN", folder);
    LoadBitmap(m_bmpSplitterClose, file, "SPLITTER", "BTN_CLOSE", folder);
    LoadBitmap(m_bmpLogo, file, "MAIN", "LOGO", folder);
    LoadBitmap(m_bmpChatHeader, file, "MAIN", "ChatHeader", folder);
    LoadBitmap(m_bmpBack, file, "MAIN", "back", folder);
    LoadBitmap(m_bmpBackA, file, "MAIN", "backA", folder);
    LoadBitmap(m_bmpBackF, file, "MAIN", "backF", folder);
    for (int i = 0; i < FLAG_COUNT; ++i)
        LoadBitmap(m_bmpFlags[i], file, "FLAG", kFlagKeys[i], folder);
    LoadBitmap(m_bmpCheckIn, file, "DLG", "checkinbmp", folder);
    LoadBitmap(m_bmpCheckOut, file, "DLG", "checkoutbmp", folder);
}

void CGameLayout::ReadButtons(LPCSTR file, LPCSTR folder) {
    // A record whose strip does not load stays unloaded; the layout goes on.
    for (int i = 0; i < GB_COUNT; ++i)
        m_gameWndButtons[i].Load(file, "GAMEWND_BTN", kGameWndButtonNames[i], folder);
    for (int i = 0; i < BX_COUNT; ++i)
        m_buttonsEx[i].Load(file, "BUTTONEX", kButtonExNames[i], folder);
    for (int i = 0; i < JETON_COUNT; ++i)
        m_jetons[i].Load(file, "BUTTON", kJetonNames[i], folder);
}

void CGameLayout::ReadTexts(LPCSTR file) {
    m_strFontName = ReadLayoutText(file, "MAIN", "FONT_NAME", "宋体", 32);
    // The font size is held to 1..200 (default 16) and the weight to 0..1000 (default 400). The
    // border defaults to 40 and is held to 0..kMaxMeasure.
    m_nFontSize = ReadBounded(file, "MAIN", "FONT_SIZE", 16, 1, 200);
    m_nFontWeight = ReadBounded(file, "MAIN", "FONT_WEIGHT", 400, 0, 1000);
    // Read before TEXT_COLOR2 and the text sprite's colour, since both fall back to m_clrText.
    // This order must stay.
    m_clrText = ReadLayoutColor(file, "MAIN", "TEXT_COLOR", RGB(255, 255, 255));
    m_clrText2 = ReadLayoutColor(file, "MAIN", "TEXT_COLOR2", m_clrText);
    m_nBorder = ReadBounded(file, "MAIN", "BORDER", 40, 0, kMaxMeasure);

    m_strTextSpriteFont = ReadLayoutText(file, "TEXTSPRITE", "fontname", "宋体", 20);
    m_nTextSpriteSize = ReadBounded(file, "TEXTSPRITE", "fontsize", 20, 1, 200);
    m_nTextSpriteDelay = ReadBounded(file, "TEXTSPRITE", "delay", 300, 0, 60000);
    m_clrTextSprite = ReadLayoutColor(file, "TEXTSPRITE", "color", m_clrText);
    m_posTextBegin = ReadLayoutPos(file, "TEXTSPRITE", "begin");
    m_posTextEnd = ReadLayoutPos(file, "TEXTSPRITE", "end");
}

void CGameLayout::ReadCards(LPCSTR file, LPCSTR folder) {
    LoadBitmap(m_bmpCards, file, "CARD", "cards", folder);
    LoadBitmap(m_bmpCardsBig, file, "CARD", "cardsbig", folder);
    // The working interval and card size start equal to the values read.
    m_nInterval = m_nIntervalWork = ReadBounded(file, "CARD", "INTERVAL", 15, 0, kMaxMeasure);
    m_sizeCard = m_sizeCardWork = ReadMeasure(file, "CARD", "SIZE");
    m_nIntervalBig = ReadBounded(file, "CARD", "INTERVALBIG", 20, 0, kMaxMeasure);
    m_sizeCardBig = ReadMeasure(file, "CARD", "SIZEBIG");
    m_transparentPoints = ReadPoints(file, "TRANSPTCOUNT", "TRANSPT_%d");
    LoadBitmap(m_bmpLittleCards, file, "CARD", "littlecards", folder);
    m_nLittleInterval = ReadBounded(file, "CARD", "LITTLEINTERVAL", 15, 0, kMaxMeasure);
    m_sizeLittleCard = ReadMeasure(file, "CARD", "LITTLESIZE");
    m_littleTransparentPoints = ReadPoints(file, "LITTLETRANSPTCOUNT", "LITTLETRANSPT_%d");
}

void CGameLayout::ReadPlaces(LPCSTR file, LPCSTR folder) {
    LoadBitmap(m_bmpClock, file, "CLOCK", "clock", folder);
    LoadBitmap(m_bmpClockDigital, file, "CLOCK", "clock_digital", folder);
    m_ptClockDigit1 = ReadLayoutPoint(file, "CLOCK", "point1");
    m_ptClockDigit2 = ReadLayoutPoint(file, "CLOCK", "point2");
    m_sizeAvatar = ReadMeasure(file, "AVATAR", "SIZE");
    LoadBitmap(m_bmpAvatarBack, file, "AVATAR", "Avatarbk_bmp", folder);
    // Keys run avatar0, outcard0, avatar1 and so on. Each position is kept both as read and as a
    // working copy that starts equal to it.
    for (int seat = 0; seat < SEAT_COUNT; ++seat) {
        CString key;
        key.Format("avatar%d", seat);
        m_posAvatarRead[seat] = m_posAvatar[seat] = ReadLayoutPos(file, "REFPOINT", key);
        key.Format("outcard%d", seat);
        m_posOutCardRead[seat] = m_posOutCard[seat] = ReadLayoutPos(file, "REFPOINT", key);
    }
    m_posClockPutCard = ReadLayoutPos(file, "REFPOINT", "clock_putcard");
}

void CGameLayout::Release() {
    // Every standalone bitmap member must appear in this list. One left out would keep its handle
    // through Release and a reload.
    CBitmap* bitmaps[] = {&m_bmpSplitterBack,  &m_bmpSplitterBackA, &m_bmpSplitterOpen,
                          &m_bmpSplitterClose, &m_bmpLogo,          &m_bmpChatHeader,
                          &m_bmpBack,          &m_bmpBackA,         &m_bmpBackF,
                          &m_bmpCheckIn,       &m_bmpCheckOut,      &m_bmpCards,
                          &m_bmpCardsBig,      &m_bmpLittleCards,   &m_bmpClock,
                          &m_bmpClockDigital,  &m_bmpAvatarBack};
    for (CBitmap* bitmap : bitmaps)
        bitmap->DeleteObject();
    for (CBitmap& bitmap : m_bmpFlags)
        bitmap.DeleteObject();
    for (CThemeImage& record : m_gameWndButtons)
        record.Release();
    for (CThemeImagePair& record : m_buttonsEx)
        record.Release();
    for (CThemeImage& record : m_jetons)
        record.Release();
    m_transparentPoints.clear();
    m_littleTransparentPoints.clear();
    // LoadFrom makes a new frame, so the pointer is null between Release and the next load.
    m_pSkinFrame.reset();
}

// Kind 0 gives the bitmap theme, kind 1 the GIF theme, and any other kind an empty string.
CString CGameLayout::GetThemeFile(int kind) const {
    if (kind == 0)
        return GetModuleDirectory() + "theme_bmp\\Default.thm";
    if (kind == 1)
        return GetModuleDirectory() + "theme_gif\\Default.thm";
    return CString();
}

CString CGameLayout::GetModuleDirectory() const {
    return GetExeFolder();
}

CString CGameLayout::GetFileVersion(LPCSTR name) const {
    CString path;
    // Looks for "<program folder><name>.exe". A size of 0 ends with an empty string, and so does a
    // failed read or query.
    path.Format("%s%s.exe", (LPCSTR)GetModuleDirectory(), name);
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSize(path, &handle);
    if (size == 0)
        return CString();
    std::vector<char> block(size);
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (!::GetFileVersionInfo(path, handle, size, block.data()) ||
        !VerQueryValue(block.data(), "\\", reinterpret_cast<LPVOID*>(&info), &length) || !info)
        return CString();
    CString version;
    version.Format("%d.%d.%d.%d", int(HIWORD(info->dwFileVersionMS)),
                   int(LOWORD(info->dwFileVersionMS)), int(HIWORD(info->dwFileVersionLS)),
                   int(LOWORD(info->dwFileVersionLS)));
    return version;
}

int CGameLayout::GetCardsFitting(int width) const {
    if (m_nInterval <= 0)
        return width >= m_sizeCard.cx ? 1 : 0;
    // The first card takes its full width and each further card adds one interval. Width 200, card
    // width 71 and interval 15 give (200 - 71) / 15 + 1 = 8 + 1 = 9.
    return (width - m_sizeCard.cx) / m_nInterval + 1;
}
