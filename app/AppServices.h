#pragma once
// The system line the shell writes into the chat control. The program's
// services (the log, the program's folder, the message box) are declared in
// services/, which this header brings along.

#include "services/MessageBoxes.h"
#include "services/ProgramFolder.h"
#include "services/ProgramLog.h"

// The chat control's member that appends marked-up text.
constexpr long kChatAppendTextId = 75;
// "\r\n<s=10,c=#00#00#FF,b>" then the text: a bold blue system line.
CString ChatSysLine(LPCSTR text);
// Appends the system line to the chat control; nothing when there is none.
void AppendChatSysText(HWND chatCtrl, LPCSTR text);
