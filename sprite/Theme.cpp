/*
 * Locates a theme through the program's settings file, checks that every picture its theme file
 * lists exists, and then serves pictures and key-colour regions from caches filled on first
 * request. Open must run first, because it sets the theme file, the image and sound folders and
 * the size class that the other methods read, and it empties both caches through Close. GetImage
 * searches the picture cache under the lock and otherwise loads through LoadPicture, and GetRegion
 * builds on GetImage and hands out copies of the regions it caches.
 */
#include "sprite/Theme.h"

#include "platform/sound/Sound.h"
#include "platform/system/Profile.h"
#include "platform/system/Trace.h"
#include "platform/window/SystemMetrics.h"
#include "services/ProgramFolder.h"
#include "services/ProgramLog.h"

#include <cstring>

namespace kn {

CTheme theTheme;

namespace {

constexpr DWORD kKeyListSize = 16384;
constexpr DWORD kFileNameSize = 260;

// Copies at most 259 characters and always ends with a null, so a longer id is cut short rather
// than overrunning the entry's field.
void CopyName(char (&dest)[260], LPCSTR name) {
    strncpy(dest, name, sizeof dest - 1);
    dest[sizeof dest - 1] = '\0';
}

// A rectangle of the picture's size combined with the cached shape, so that
// every caller receives a region of its own.
HRGN CopyOfRegion(HRGN cached, const CPicture& picture) {
    HRGN copy = CreateRectRgn(0, 0, picture.GetWidth(), picture.GetHeight());
    if (copy)
        CombineRgn(copy, copy, cached, RGN_AND);
    return copy;
}

} // namespace

// Small when the width is at most 800, the height at most 600, or both are under 1024 x 768: 1024
// x 600 and 1000 x 700 are small, while 1000 x 800 is large.
int CTheme::SizeClassFor(int w, int h) {
    const bool small = w <= 800 || h <= 600 || (w < 1024 && h < 768);
    return small ? kSmallScreenClass : kLargeScreenClass;
}

BOOL CTheme::Open(LPCSTR code) {
    // The settings file is the code's .ini in the program folder, and its [Theme] Theme value
    // names <name>.thm in the same folder.
    m_strCode = code ? code : "";
    const CString folder = GetExeFolder();
    CString settings;
    settings.Format("%s%s.ini", (LPCSTR)folder, (LPCSTR)m_strCode);
    char name[1024] = {};
    GetPrivateProfileString("Theme", "Theme", "", name, sizeof name, settings);
    if (!name[0])
        return FALSE;

    m_strThemeFile.Format("%s%s.thm", (LPCSTR)folder, name);
    m_strImageDir = folder + "Theme\\";
    m_strSoundDir = folder + "sound\\";
    m_nSizeClass = SizeClassFor(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    // Caches filled from an earlier theme are emptied before the new one is checked, so they are
    // not served again.
    Close();
    return CheckImages();
}

// Traces only a named file, and only when the sound channel is traced at detail level, so the
// audio position is read only then; the request goes to the music link either way.
void CTheme::PlayMusic(LPCSTR file, int flag1, int flag2) {
    // A file of the table's ("sound") or the background music ("music").
    if (file && *file && platform::IsTraced(platform::TraceChannel::kSound, platform::kTraceDetail))
        platform::Trace(platform::TraceChannel::kSound, platform::kTraceDetail,
                        "%s %s at %llu ms of the audio output", flag1 ? "music" : "sound", file,
                        (unsigned long long)platform::AudioOutputMs());
    m_music.PlayFile(file, flag1, flag2);
}

BOOL CTheme::CheckImages() {
    std::vector<char> keys(kKeyListSize, '\0');
    const DWORD length =
        GetPrivateProfileString("Image", nullptr, "", keys.data(), kKeyListSize, m_strThemeFile);
    // A length of 2 or less is taken as a section with no keys to check.
    if (length <= 2)
        return TRUE;
    for (const char* key = keys.data(); *key; key += strlen(key) + 1) {
        // Read as long as GetImage reads, so a long name is checked whole.
        char file[kFileNameSize] = {};
        GetPrivateProfileString("Image", key, "", file, sizeof file, m_strThemeFile);
        if (!file[0])
            continue;
        const CString path = m_strImageDir + file;
        if (!FileExists(path)) {
            WriteLog("ID: %s File: %s Load Failed!", key, (LPCSTR)path);
            return FALSE;
        }
    }
    return TRUE;
}

CPicture* CTheme::GetImage(LPCSTR id, BOOL bBySize) {
    if (!id)
        return nullptr;
    CString key;
    // The size class that Open sets picks the prefix: an id "BACK" becomes "MBACK" on a small
    // screen and "NBACK" on a large one.
    if (bBySize)
        key.Format(m_nSizeClass == kSmallScreenClass ? "M%s" : "N%s", id);
    else
        key = id;

    CLockGuard guard(m_lock);
    for (const PictureEntry& entry : m_pictures) {
        if (strcmp(entry.name, key) == 0)
            return entry.picture;
    }
    return LoadPicture(key);
}

// Reached from GetImage with the lock held; the file named in the [Image] section is read relative
// to the image folder.
CPicture* CTheme::LoadPicture(const CString& key) {
    char file[kFileNameSize] = {};
    GetPrivateProfileString("Image", key, "", file, sizeof file, m_strThemeFile);
    if (!file[0])
        return nullptr;
    auto* picture = new CPicture;
    if (!picture->Load(m_strImageDir + file)) {
        delete picture; // not cached: the next request tries again
        return nullptr;
    }
    PictureEntry entry{};
    CopyName(entry.name, key);
    entry.picture = picture;
    m_pictures.push_back(entry);
    return picture;
}

HRGN CTheme::GetRegion(LPCSTR id, COLORREF key) {
    if (!id)
        return nullptr;
    CLockGuard guard(m_lock);
    CPicture* picture = GetImage(id, FALSE);
    if (!picture || !picture->IsLoaded())
        return nullptr;
    for (const RegionEntry& entry : m_regions) {
        if (entry.key == key && strcmp(entry.name, id) == 0)
            return CopyOfRegion(entry.region, *picture);
    }
    // A picture that yields no region is not cached, so the next call cuts it again.
    HRGN region = picture->GetRegion(key);
    if (!region)
        return nullptr;
    RegionEntry entry{};
    CopyName(entry.name, id);
    entry.key = key;
    entry.region = region;
    m_regions.push_back(entry);
    return CopyOfRegion(region, *picture);
}

// Runs from Open before each new theme and from the destructor.
void CTheme::Close() {
    CLockGuard guard(m_lock);
    for (PictureEntry& entry : m_pictures)
        delete entry.picture;
    m_pictures.clear();
    for (RegionEntry& entry : m_regions)
        DeleteObject(entry.region);
    m_regions.clear();
}

} // namespace kn

CString GetSoundDir() {
    return kn::theTheme.GetSoundDir();
}
