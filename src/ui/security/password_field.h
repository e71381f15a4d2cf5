// The password field filter: a password box refuses to give its text away by message
// (WM_GETTEXT, EM_GETLINE) and opens no context menu (WM_RBUTTONUP), so that another program
// cannot read what is typed there. The program itself reads the box with ReadPasswordField.
#pragma once

#include <windows.h>

#include <string>

namespace vlm {

// A masked box shows '*' for each character; set before the filter goes on, which refuses
// any change of it.
void MaskPasswordField(HWND box);
// The filter a window puts on each of its password boxes (Window::subclass): the message
// to go on with, WM_NULL for one the box refuses.
UINT PasswordFieldFilter(UINT msg) noexcept;
// The box's text, read by the program itself.
std::string ReadPasswordField(HWND box);

}  // namespace vlm
