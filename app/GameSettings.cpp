/*
 * Reads and writes the player's settings in an INI file through the Windows private-profile calls.
 * LoadSettings reads each switch, the window size, the screenshot folder, the current music and
 * the link addresses, using defaults and logging the values it cannot use. SaveSettings writes
 * everything except the links back. ReadStored tells a missing key apart from a stored one,
 * ReadSwitch and ParseSize check values, and ReadMusicList walks the key list of the music section
 * that KeyList builds.
 */
#include "app/GameSettings.h"

#include "platform/Crt.h"
#include "platform/system/Profile.h"
#include "services/ProgramFolder.h"
#include "services/ProgramLog.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr const char* kSection = "Setting";
constexpr const char* kMusicSection = "BackMusic";
constexpr const char* kMusicKey = "default";
constexpr DWORD kTextSize = 260;
constexpr DWORD kLinkSize = 200;
// The keys of the links, by WebLink.
constexpr const char* kLinkKeys[kLinkCount] = {"help", "BeanShop", "GameIntro", "WealthHelp",
                                               "CardShop"};
// A default-built object whose link addresses are LoadSettings' fallbacks for links missing from
// the file.
const CGameSettings kDefaults;

CString ReadText(LPCSTR section, LPCSTR key, LPCSTR fallback, DWORD size, LPCSTR path) {
    std::string buffer(size, '\0');
    const DWORD n = GetPrivateProfileString(section, key, fallback, buffer.data(), size, path);
    // n is the number of characters copied, so the text is cut to them rather than to the whole
    // buffer; a value longer than size - 1 comes back cut.
    return CString(buffer.c_str(), int(n));
}

// The key's text; false when the file does not hold the key.
bool ReadStored(LPCSTR section, LPCSTR key, LPCSTR path, CString* text) {
    // Passed as the fallback, so getting it back means the key is absent, which an empty fallback
    // could not tell apart from a key stored empty.
    const char kMissing[] = "\x01missing";
    const CString value = ReadText(section, key, kMissing, kTextSize, path);
    if (value == kMissing)
        return false;
    *text = value;
    return true;
}

// A switch: 0 or 1, else the default.
int ReadSwitch(LPCSTR key, int defaultValue, LPCSTR path) {
    CString text;
    if (!ReadStored(kSection, key, path, &text))
        return defaultValue;
    text.Trim();
    // Spaces around the value are dropped first, so " 1 " gives 1; anything else, such as "yes",
    // is logged and the default is kept.
    if (text == "0" || text == "1")
        return text == "1";
    WriteLog("pellor2.ini: %s=%s is not 0 or 1; %d is used", key, (LPCSTR)text, defaultValue);
    return defaultValue;
}

bool ParseSize(const CString& text, int* width, int* height) {
    int w = 0, h = 0;
    char rest = 0;
    // The trailing %c matches only when something other than spaces follows, so exactly 2 fields
    // means a clean pair: "800 , 600" passes, while "800,600x" gives 3 and "800" gives 1, and both
    // are refused. The outputs are written only on success.
    if (sscanf(text, " %d , %d %c", &w, &h, &rest) != 2)
        return false;
    // Sizes beyond any screen are as wrong as words.
    if (w <= 0 || h <= 0 || w > 32767 || h > 32767)
        return false;
    *width = w;
    *height = h;
    return true;
}

BOOL WriteInt(LPCSTR key, int value, LPCSTR path) {
    char text[16];
    snprintf(text, sizeof text, "%d", value);
    return WritePrivateProfileString(kSection, key, text, path);
}

// The double-NUL list of the section's keys, grown until it fits.
std::string KeyList(LPCSTR path) {
    // The call returns size - 2 when the list did not fit, so the buffer doubles (1024, 2048, ...)
    // and asks again, up to 16 MiB, where the cut list is kept. A 1500-character list returns 1022
    // at 1024 and fits at 2048.
    for (DWORD size = 1024;; size *= 2) {
        std::string buffer(size, '\0');
        const DWORD n =
            GetPrivateProfileString(kMusicSection, nullptr, "", buffer.data(), size, path);
        if (n != size - 2 || size >= (1u << 24)) {
            // Cut to the characters written; the NULs between keys stay, and ReadMusicList splits
            // on them.
            buffer.resize(n);
            return buffer;
        }
    }
}

} // namespace

CString CGameSettings::DefaultPath() {
    return GetExeFolder() + "pellor2.ini";
}

void CGameSettings::LoadSettings(LPCSTR path) {
    m_bAllowWatch = ReadSwitch("AllowWatch", 0, path);
    m_bAllowPSound = ReadSwitch("AllowPSound", 1, path);
    m_bAllowBSound = ReadSwitch("AllowBSound", 1, path);
    // The seat direction in use and the one for the next game both start from the stored value;
    // SaveSettings stores only the next one.
    m_nClockOrder = m_nClockOrderNext = ReadSwitch("ClockOrder", 0, path);
    m_nCardOrder = ReadSwitch("CardOrder", 0, path);

    CString text;
    m_strPhotoPath = GetExeFolder() + "snapshot";
    if (ReadStored(kSection, "PhotoPath", path, &text) && !text.IsEmpty())
        m_strPhotoPath = text;

    // Set before parsing because ParseSize writes only on success, so a refused WindowSize leaves
    // these defaults in place.
    m_nWindowWidth = 1024;
    m_nWindowHeight = 734;
    if (ReadStored(kSection, "WindowSize", path, &text) &&
        !ParseSize(text, &m_nWindowWidth, &m_nWindowHeight))
        WriteLog("pellor2.ini: WindowSize=%s is not a size; 1024,734 is used", (LPCSTR)text);

    // A missing or empty music key leaves m_strBackMusic as it was.
    if (ReadStored(kMusicSection, kMusicKey, path, &text) && !text.IsEmpty())
        m_strBackMusic = text;
    // Links are read into a 200-character buffer and fall back to kDefaults' addresses;
    // SaveSettings never writes them.
    for (int link = 0; link < kLinkCount; ++link)
        m_strLinks[link] =
            ReadText(kSection, kLinkKeys[link], kDefaults.m_strLinks[link], kLinkSize, path);
}

BOOL CGameSettings::SaveSettings(LPCSTR path) const {
    // Using &= keeps going after a failure, so every key is still attempted and the result is
    // FALSE if any write failed.
    BOOL ok = WriteInt("AllowWatch", m_bAllowWatch, path);
    ok &= WriteInt("AllowPSound", m_bAllowPSound, path);
    ok &= WriteInt("AllowBSound", m_bAllowBSound, path);
    // The next seat direction is the one stored, so a change made during play takes effect at the
    // next load.
    ok &= WriteInt("ClockOrder", m_nClockOrderNext, path);
    ok &= WriteInt("CardOrder", m_nCardOrder, path);
    char size[32];
    snprintf(size, sizeof size, "%d,%d", m_nWindowWidth, m_nWindowHeight);
    ok &= WritePrivateProfileString(kSection, "WindowSize", size, path);
    ok &= WritePrivateProfileString(kSection, "PhotoPath", m_strPhotoPath, path);
    ok &= WritePrivateProfileString(kMusicSection, kMusicKey, m_strBackMusic, path);
    if (!ok)
        WriteLog("Settings: could not write %s", path);
    return ok;
}

std::vector<MusicEntry> ReadMusicList(LPCSTR path) {
    std::vector<MusicEntry> list;
    const std::string keys = KeyList(path);
    // Walks the NUL-separated keys; an empty key or the end of the string stops it, and c_str's
    // terminator keeps strlen inside the string.
    for (size_t at = 0; at < keys.size() && keys[at];) {
        const char* key = keys.c_str() + at;
        at += strlen(key) + 1;
        // _stricmp skips the current-music key in any letter case, wherever it stands in the list.
        if (_stricmp(key, kMusicKey) == 0)
            continue;
        list.push_back({key, ReadText(kMusicSection, key, "", kTextSize, path)});
    }
    return list;
}
