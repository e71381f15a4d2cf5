#include "platform/win32/win_ansi_code_page.h"

#include <windows.h>

#include <climits>

namespace vlm {

unsigned WinAnsiCodePage::SystemCodePage() {
    DWORD codePage = 0;
    const int got = GetLocaleInfoEx(LOCALE_NAME_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                                    reinterpret_cast<LPWSTR>(&codePage), sizeof codePage / sizeof(WCHAR));
    // Locales without an ANSI code page of their own report 0.
    return got && codePage != 0 ? codePage : 1252;
}

std::string WinAnsiCodePage::ToUtf8(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > INT_MAX / 4) return std::string(bytes);
    const UINT codePage = SystemCodePage();
    const int length = static_cast<int>(bytes.size());
    const int wide = MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
    if (wide <= 0) return std::string(bytes);
    std::wstring text(static_cast<size_t>(wide), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), length, text.data(), wide);
    const int narrow = WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, nullptr, 0, nullptr, nullptr);
    if (narrow <= 0) return std::string(bytes);
    std::string out(static_cast<size_t>(narrow), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, out.data(), narrow, nullptr, nullptr);
    return out;
}

}  // namespace vlm
