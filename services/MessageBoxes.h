#pragma once
// The program's message boxes. Every layer of the program asks through these
// entries; the shell installs the skinned box that shows them at start-up.

#include "platform/CString.h"

// The program's message box: the text with OK and Cancel. IDOK (1) for OK or
// Enter, IDCANCEL (2) for Cancel, the close button or Escape.
int ShowMessageBox(CString text);
// The same box for a notice that leaves nothing to choose: OK alone (Enter,
// Escape and the close button end it as well).
void ShowNoticeBox(CString text);

// What ShowMessageBox shows the text with: the shell's skinned box, installed
// at start-up. Until one is set (or after null) the text is only logged and
// the answer is IDCANCEL, so no question is taken as agreed to.
using MessageBoxPresenter = int (*)(const CString& text);
void SetMessageBoxPresenter(MessageBoxPresenter presenter);
// What ShowNoticeBox shows the text with; until one is set after the message
// box's presenter (or after null) that presenter does.
void SetNoticeBoxPresenter(MessageBoxPresenter presenter);
