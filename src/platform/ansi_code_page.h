// The machine's ANSI code page, for text files written in it (by hand in an editor that
// saves "ANSI", or by other tools). The program itself reads and writes UTF-8; core decides
// when a file is not UTF-8, and the platform converts it.
#pragma once

#include <string>
#include <string_view>

namespace vlm {

class AnsiCodePage {
public:
    virtual ~AnsiCodePage() = default;
    // The bytes read as text in the machine's ANSI code page, converted to UTF-8.
    virtual std::string ToUtf8(std::string_view bytes) = 0;
};

}  // namespace vlm
