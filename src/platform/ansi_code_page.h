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

// For tests: the bytes read as Latin-1, where every byte is the character of its number.
class Latin1CodePage : public AnsiCodePage {
public:
    std::string ToUtf8(std::string_view bytes) override {
        std::string out;
        for (char c : bytes) {
            const auto b = static_cast<unsigned char>(c);
            if (b < 0x80) {
                out += c;
            } else {
                out += static_cast<char>(0xC0 | (b >> 6));
                out += static_cast<char>(0x80 | (b & 0x3F));
            }
        }
        return out;
    }
};

}  // namespace vlm
