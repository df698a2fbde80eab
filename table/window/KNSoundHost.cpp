/*
 * Loads a sound plug-in module from a folder read out of the current user's registry, gets an
 * object from its CreateSoundObject export and passes the table's calls on to that object. Init
 * must run first: it creates the library holder that LoadPlugin reads, and each forwarding method
 * does nothing while the object is missing. The destructor releases the object before it frees the
 * module, because the object's code lives in that module.
 */
#include "table/window/KNSoundHost.h"

#include "platform/system/Registry.h"
#include "platform/system/Trace.h"
#include "platform/window/Window.h"
#include "services/ProgramFolder.h"
#include "services/ProgramLog.h"

#include <cstring>

namespace {

constexpr char kShareKey[] = "Software\\Quillane\\Game\\Share";
constexpr char kPluginFile[] = "\\KNSound\\KNSound.dll";
constexpr char kThemeSoundFile[] = "themesound.ini";
constexpr DWORD kCreateFlags = 0x1000000;
constexpr int kSetupValue = 255;
constexpr int kPanelMode = 3;
constexpr int kPositionSize = 8;
constexpr int kPluginMargin = 10;
constexpr size_t kPathRoom = MAX_PATH;

// The plug-in's path from the shared folder in the registry; false when the
// value is missing or the path would not fit.
bool PluginPath(char (&path)[kPathRoom]) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kShareKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    // This buffer is one byte larger than the read may fill, so the terminator written below fits
    // even when the value takes all kPathRoom bytes.
    char folder[kPathRoom + 1] = {};
    DWORD size = kPathRoom;
    DWORD type = 0;
    const LSTATUS status =
        RegQueryValueEx(key, "path", nullptr, &type, reinterpret_cast<BYTE*>(folder), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS)
        return false;
    // A registry string need not be terminated, so the byte count the read returned marks its end.
    folder[std::min<size_t>(size, kPathRoom)] = '\0';
    const size_t folderLength = strlen(folder);
    // sizeof kPluginFile counts its terminator. With a MAX_PATH of 260 and a 20-character file
    // part, a folder of up to 239 characters fits.
    if (folderLength + sizeof kPluginFile > sizeof path) {
        WriteLog("The sound plug-in's folder is too long: %s", folder);
        return false;
    }
    memcpy(path, folder, folderLength);
    // The terminator is copied as well.
    memcpy(path + folderLength, kPluginFile, sizeof kPluginFile);
    return true;
}

} // namespace

CKNSoundHost::CKNSoundHost()
    : m_hOwner(nullptr), m_nLastSize(0), m_Position{0, 0}, m_pLibrary(nullptr), m_pObject(nullptr) {
}

CKNSoundHost::~CKNSoundHost() {
    // If Release throws, the module is still freed below.
    if (m_pObject != nullptr) {
        try {
            m_pObject->Release();
        } catch (...) {
            // The plug-in's own failure; the table goes away regardless.
        }
        m_pObject = nullptr;
    }
    if (m_pLibrary != nullptr) {
        if (m_pLibrary->module != nullptr)
            FreeLibrary(m_pLibrary->module);
        delete m_pLibrary;
    }
}

BOOL CKNSoundHost::LoadPlugin() {
    // This reads m_pLibrary, which only Init creates. A module that is already loaded is kept.
    if (m_pLibrary->module != nullptr)
        return TRUE;
    char path[kPathRoom];
    if (!PluginPath(path))
        return FALSE;
    m_pLibrary->module = LoadLibrary(path);
    return m_pLibrary->module != nullptr;
}

BOOL CKNSoundHost::Init(HWND owner, CEventSink* sink, const char* product,
                        const char* setupProduct) {
    // The owner is stored even on a repeated call that finds the object already made.
    m_hOwner = owner;
    if (m_pObject != nullptr)
        return TRUE;
    // The holder is made once. If the load fails, it stays without a module and a later Init tries
    // again.
    if (m_pLibrary == nullptr)
        m_pLibrary = new LibraryHolder;
    if (!LoadPlugin()) {
        platform::Trace(platform::TraceChannel::kSound, platform::kTraceInfo,
                        "no sound plug-in is installed");
        return FALSE;
    }
    auto create = reinterpret_cast<CreateSoundObjectProc>(
        GetProcAddress(m_pLibrary->module, "CreateSoundObject"));
    if (create == nullptr) {
        platform::Trace(platform::TraceChannel::kSound, platform::kTraceError,
                        "the sound plug-in has no CreateSoundObject");
        return FALSE;
    }
    // An exception from the plug-in counts the same as no object.
    try {
        m_pObject = create(product, kCreateFlags, owner);
    } catch (...) {
        platform::Trace(platform::TraceChannel::kSound, platform::kTraceError,
                        "the sound plug-in failed to make its object");
        m_pObject = nullptr;
    }
    if (m_pObject == nullptr)
        return FALSE;
    m_pObject->Setup(setupProduct, kSetupValue, kSetupValue);
    CString themeFile = GetExeFolder();
    themeFile += kThemeSoundFile;
    // Command takes a non-const pointer. The file named is the theme sound file in the program's
    // folder.
    m_pObject->Command(kSoundCommandThemeFile, const_cast<char*>(LPCSTR(themeFile)), 0);
    m_pObject->Command(kSoundCommandSink, sink, 0);
    RECT client = {0, 0, 0, 0};
    GetClientRect(owner, &client);
    // This is the point kPluginMargin pixels in from the client area's bottom-right corner: a
    // client area of 800 by 600 gives (790, 590) before ClientToScreen.
    POINT corner = {client.right - kPluginMargin, client.bottom - kPluginMargin};
    ClientToScreen(owner, &corner);
    const int point[2] = {int(corner.x), int(corner.y)};
    SetPosition(point, kPositionSize);
    return TRUE;
}

void CKNSoundHost::ShowPanel(int value) {
    if (m_pObject != nullptr)
        m_pObject->ShowPanel(value, kPanelMode);
}

void CKNSoundHost::SetPosition(const int point[2], int size) {
    m_Position[0] = point[0];
    m_Position[1] = point[1];
    // These are stored even without an object. The plug-in is handed a pointer to this member
    // array.
    m_nLastSize = size;
    if (m_pObject != nullptr)
        m_pObject->Command(kSoundCommandPosition, m_Position, m_nLastSize);
}

void CKNSoundHost::SetPlayerInfo(int seat, int flag) {
    if (m_pObject == nullptr)
        return;
    // The seat goes in the low byte and the flag in the high byte: seat 2 with flag 1 gives
    // 0x0102.
    WORD value = WORD((flag << 8) | (seat & 0xFF));
    m_pObject->Command(kSoundCommandPlayerInfo, &value, 0);
}

void CKNSoundHost::OnPeerMessage(const void* data) {
    // Null data is dropped here rather than handed to the plug-in.
    if (m_pObject != nullptr && data != nullptr)
        m_pObject->OnPeerData(data);
}
