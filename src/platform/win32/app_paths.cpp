#include "platform/win32/app_paths.h"

#include <windows.h>

#include <vector>


namespace vlm {

std::string ExePath() {
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        DWORD n = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n < buffer.size()) return std::string(buffer.data(), n);
        buffer.resize(buffer.size() * 2);
    }
}

std::string AppDir() {
    std::string path = ExePath();
    size_t slash = path.find_last_of("\\/");
    std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash);
    if (dir.empty() || dir.back() != '\\') dir += '\\';
    return dir;
}

std::string ExeBaseName() {
    std::string path = ExePath();
    size_t slash = path.find_last_of("\\/");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string ConfigFilePath(const std::string& extension) { return AppDir() + ExeBaseName() + extension; }

}  // namespace vlm
