// The password field filter: a password box refuses to give its text away by message
// (WM_GETTEXT, EM_GETLINE) and opens no context menu (WM_RBUTTONUP), so that another program
// cannot read what is typed there. The program itself reads the box with ReadPasswordField.
#pragma once

#include <windows.h>

#include <string>

namespace vlm {

// Installs the filter on the box for as long as it exists; a masked box shows '*' for
// each character.
void ProtectPasswordField(HWND box);
// The box's text, read by the program itself.
std::string ReadPasswordField(HWND box);

}  // namespace vlm
