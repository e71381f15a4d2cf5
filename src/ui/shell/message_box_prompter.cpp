#include "ui/shell/message_box_prompter.h"

namespace vlm {

PromptAnswer MessageBoxPrompter::Ask(const std::string& text, PromptIcon icon, PromptButtons buttons) {
    UINT flags = icon == PromptIcon::Question      ? MB_ICONQUESTION
                 : icon == PromptIcon::Exclamation ? MB_ICONEXCLAMATION
                                                   : MB_ICONINFORMATION;
    flags |= buttons == PromptButtons::YesNo ? MB_YESNO : buttons == PromptButtons::OkCancel ? MB_OKCANCEL : MB_OK;
    HWND owner = owner_ && IsWindow(owner_) ? owner_ : nullptr;
    switch (MessageBoxA(owner, text.c_str(), "Velmora", flags | MB_SETFOREGROUND)) {
        case IDYES: return PromptAnswer::Yes;
        case IDNO: return PromptAnswer::No;
        case IDCANCEL: return PromptAnswer::Cancel;
        default: return PromptAnswer::Ok;
    }
}

}  // namespace vlm
