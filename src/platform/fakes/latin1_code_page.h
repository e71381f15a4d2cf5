// The ANSI code page for tests.
#pragma once

#include <string>
#include <string_view>

#include "platform/ansi_code_page.h"

namespace vlm {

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
