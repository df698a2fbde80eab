// The default answers of the application link: the settings' defaults, no
// dialog, and a log line for each request the table could not have met.

#include "table/common/TableAppLink.h"

#include "services/ProgramLog.h"
#include "sprite/Theme.h"

namespace {

// This answers whenever nothing is installed, so TableApp always has an object to return.
CTableAppLink theDefaultLink;
// This is not owned. SetTableAppLink stores the caller's pointer as given, so that link must
// outlive its use through TableApp.
CTableAppLink* theInstalledLink = nullptr;

// Logs that this default cannot open the pop-up or dialog named by what.
void Refused(LPCSTR what) {
    WriteLog("The table cannot open %s: no application is linked", what);
}

} // namespace

CTableAppLink& TableApp() {
    return theInstalledLink != nullptr ? *theInstalledLink : theDefaultLink;
}

void SetTableAppLink(CTableAppLink* link) {
    theInstalledLink = link;
}

CString CTableAppLink::GetThemeFile() const {
    return kn::theTheme.GetThemeFile();
}

CString CTableAppLink::GetSoundDir() const {
    return ::GetSoundDir();
}

// A null line is logged as an empty one rather than handed to the formatter.
void CTableAppLink::AppendChatSysText(LPCSTR text) {
    WriteLog("No chat pane for the line: %s", text != nullptr ? text : "");
}

CWnd* CTableAppLink::CreateMagnifier(CWnd*, LPCSTR) {
    Refused("the magnifier");
    return nullptr;
}

// The Show calls do nothing here, since the matching Create never made a window.
void CTableAppLink::ShowMagnifier(BOOL) {}

BOOL CTableAppLink::CreateHistoryDialog(CWnd*) {
    Refused("the history dialog");
    return FALSE;
}

void CTableAppLink::ShowHistoryDialog(BOOL) {}

BOOL CTableAppLink::CreateTakeChanceDialog(CWnd*, CPlayerActions&) {
    Refused("the betting dialog");
    return FALSE;
}

void CTableAppLink::ShowTakeChanceDialog(BOOL) {}

BOOL CTableAppLink::OpenExchangeDialog(CWnd*, DWORD) {
    Refused("the exchange dialog");
    return FALSE;
}

BOOL CTableAppLink::OpenChargeDialog(CWnd*, const DWORD*) {
    Refused("the charge dialog");
    return FALSE;
}
