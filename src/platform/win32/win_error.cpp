#include "platform/win32/win_error.h"

#include "base/errors.h"

namespace vlm {

std::string ErrorDescription(DWORD code) {
    char* buffer = nullptr;
    DWORD n =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    std::string text = n && buffer ? std::string(buffer, n) : "Error " + std::to_string(code);
    if (buffer) LocalFree(buffer);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

void ReportLastError(const char* what) {
    DWORD code = GetLastError();
    ReportError(std::string(what) + ": " + ErrorDescription(code));
}

}  // namespace vlm
