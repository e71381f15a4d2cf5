#include "ui/shell/message_box_prompter.h"

#include "resources/resource_ids.h"

namespace vlm {

PromptAnswer MessageBoxPrompter::Ask(const std::string& text, PromptIcon icon, PromptButtons buttons) {
    UINT flags = icon == PromptIcon::Question      ? MB_ICONQUESTION
                 : icon == PromptIcon::Exclamation ? MB_ICONEXCLAMATION
                                                   : MB_ICONINFORMATION;
    flags |= buttons == PromptButtons::YesNo ? MB_YESNO : buttons == PromptButtons::OkCancel ? MB_OKCANCEL : MB_OK;
    HWND owner = owner_ && IsWindow(owner_) ? owner_ : nullptr;
    // A box asked for once the program is quitting (an error met on the way out, such as a
    // refused shutdown) must still be seen; a box's modal loop ends at once on a pending
    // WM_QUIT, so the quit is held back until the box is answered.
    MSG quit;
    const bool quitting = PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
    const int answer = MessageBoxA(owner, text.c_str(), VLM_PRODUCT_NAME, flags | MB_SETFOREGROUND);
    if (quitting) PostQuitMessage(static_cast<int>(quit.wParam));
    switch (answer) {
        case IDYES: return PromptAnswer::Yes;
        case IDNO: return PromptAnswer::No;
        case IDCANCEL: return PromptAnswer::Cancel;
        default: return PromptAnswer::Ok;
    }
}

}  // namespace vlm
