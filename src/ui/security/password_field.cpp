#include "ui/security/password_field.h"

namespace vlm {

namespace {
// Set while the program reads its own box: the read is a direct call on this thread, so
// no message of another program can arrive in between.
bool ownRead = false;
}  // namespace

UINT PasswordFieldFilter(UINT msg) noexcept {
    switch (msg) {
        case WM_GETTEXT:
        case EM_GETLINE:
        case WM_RBUTTONUP: return ownRead ? msg : WM_NULL;
        // Showing the text, or taking it to the clipboard, is never asked of a password box.
        case EM_SETPASSWORDCHAR:
        case WM_COPY:
        case WM_CUT: return WM_NULL;
        default: return msg;
    }
}

void MaskPasswordField(HWND box) {
    if (GetWindowLongPtrA(box, GWL_STYLE) & ES_PASSWORD) SendMessageA(box, EM_SETPASSWORDCHAR, '*', 0);
}

std::string ReadPasswordField(HWND box) {
    // The length too: its answer for an ANSI caller may come from the text itself.
    ownRead = true;
    const int length = GetWindowTextLengthA(box);
    std::string text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    const int got = GetWindowTextA(box, text.data(), length + 1);
    ownRead = false;
    text.resize(static_cast<size_t>(got > 0 ? got : 0));
    return text;
}

}  // namespace vlm
