/*
 * Builds the chat control's bold blue system line and appends it by sending the control a
 * WM_CONTROLINVOKE call whose only argument is that line.
 */
#include "app/AppServices.h"

#include "platform/controls/ControlHost.h"

CString ChatSysLine(LPCSTR text) {
    CString line;
    line.Format("\r\n<s=%d,c=#%02X#%02X#%02X,b>", 10, 0x00, 0x00, 0xFF);
    // A null text gives the markup prefix alone.
    return line + (text ? text : "");
}

void AppendChatSysText(HWND chatCtrl, LPCSTR text) {
    if (!chatCtrl)
        return;
    const DispatchArgs args{DispatchValue::Text(ChatSysLine(text))};
    DispatchValue result;
    ControlInvocation call;
    call.id = kChatAppendTextId;
    call.args = &args;
    call.result = &result;
    ::SendMessage(chatCtrl, WM_CONTROLINVOKE, 0, reinterpret_cast<LPARAM>(&call));
}
