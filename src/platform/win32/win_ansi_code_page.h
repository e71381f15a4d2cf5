// The ANSI code page of the system locale. The manifest makes GetACP report UTF-8 for this
// process, so the code page comes from the locale instead.
#pragma once

#include "platform/ansi_code_page.h"

namespace vlm {

class WinAnsiCodePage : public AnsiCodePage {
public:
    std::string ToUtf8(std::string_view bytes) override;
    // The default ANSI code page of the system locale (1252 when it cannot be read).
    static unsigned SystemCodePage();
};

}  // namespace vlm
