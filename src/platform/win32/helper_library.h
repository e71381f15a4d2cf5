// The program's helper library vlm.dll, loaded from AppDir on first use. A missing library
// or function is reported through ReportError at each call that needs it; the program goes
// on without it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/win32/scoped.h"

namespace vlm {

class HelperLibrary {
public:
    // The library beside the running program, shared by the whole process.
    static HelperLibrary& ForProgram();

    explicit HelperLibrary(std::string path) : path_(std::move(path)) {}
    HelperLibrary(const HelperLibrary&) = delete;
    HelperLibrary& operator=(const HelperLibrary&) = delete;

    // False, after reporting why, when the library could not be used or the shell could not
    // open the file.
    bool diyOpenFile(HWND owner, const std::string& path, const std::string& folder);

private:
    // The named function, or nullptr after reporting why it is not available.
    FARPROC function(const char* name);

    std::string path_;
    ScopedLibrary module_;
};

}  // namespace vlm
