#include "platform/win32/win_sound.h"

#include <windows.h>
#include <mmsystem.h>

#include <vector>

namespace vlm {

unsigned WinSound::SendMci(const std::string& command, std::string* reply) {
    char buffer[256] = {};
    const MCIERROR error = mciSendStringA(command.c_str(), buffer, 255, nullptr);
    if (reply) *reply = buffer;
    return static_cast<unsigned>(error);
}

std::string WinSound::MciErrorText(unsigned error) {
    char text[256] = {};
    if (!mciGetErrorStringA(error, text, sizeof text)) return std::string();
    return text;
}

std::string WinSound::ShortPath(const std::string& path) {
    // A short path is usually no longer than the long one, but not always: the call says how
    // much room it needs when it had too little.
    std::vector<char> buffer(path.size() * 2 + 2);
    DWORD n = GetShortPathNameA(path.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n >= buffer.size()) {
        buffer.assign(n + 1, '\0');
        n = GetShortPathNameA(path.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    }
    if (n == 0 || n >= buffer.size()) return std::string();
    return std::string(buffer.data());
}

void WinSound::Beep(unsigned frequency, unsigned durationMs) { ::Beep(frequency, durationMs); }

}  // namespace vlm
