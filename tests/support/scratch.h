// Scratch folders for tests under Wine: below %VLM_SCRATCH% when the test script maps one,
// else below the temporary folder. Each call gives a new, empty folder.
#pragma once

#include <windows.h>

#include <string>

namespace vlm::test {

inline std::string NewScratchFolder(const std::string& name) {
    char buffer[MAX_PATH];
    DWORD n = GetEnvironmentVariableA("VLM_SCRATCH", buffer, MAX_PATH);
    std::string base = n && n < MAX_PATH ? std::string(buffer, n) : std::string();
    if (base.empty()) {
        GetTempPathA(MAX_PATH, buffer);
        base = buffer;
    }
    if (base.back() != '\\') base += '\\';
    // Process ids come round again (a new Wine session starts them afresh), and a folder
    // left by an earlier run would hand its files to this test: the name is taken only if
    // the folder could be created.
    static int counter = 0;
    std::string folder;
    do {
        folder = base + name + "-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter);
    } while (!CreateDirectoryA(folder.c_str(), nullptr) && GetLastError() == ERROR_ALREADY_EXISTS);
    return folder + "\\";
}

inline bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

inline std::string ReadWholeFile(const std::string& path) {
    HANDLE f =
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return {};
    std::string data;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(f, chunk, sizeof chunk, &got, nullptr) && got) data.append(chunk, got);
    CloseHandle(f);
    return data;
}

inline void WriteWholeFile(const std::string& path, const std::string& data) {
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD put = 0;
    WriteFile(f, data.data(), static_cast<DWORD>(data.size()), &put, nullptr);
    CloseHandle(f);
}

// Waits until the file holds the text; returns the file's content as last read.
inline std::string WaitForFileText(const std::string& path, const std::string& text, DWORD timeoutMs) {
    std::string content;
    for (DWORD waited = 0; waited < timeoutMs; waited += 100) {
        content = ReadWholeFile(path);
        if (content.find(text) != std::string::npos) break;
        Sleep(100);
    }
    return content;
}

// A value of an INI file as the profile functions read it; "<missing>" when absent.
inline std::string ReadIni(const std::string& path, const char* section, const char* key) {
    char buffer[1024];
    GetPrivateProfileStringA(section, key, "<missing>", buffer, sizeof buffer, path.c_str());
    return buffer;
}

}  // namespace vlm::test
