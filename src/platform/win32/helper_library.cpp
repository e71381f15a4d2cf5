#include "platform/win32/helper_library.h"

#include "base/errors.h"
#include "hooklib/vlm_hook.h"
#include "platform/win32/app_paths.h"
#include "platform/win32/win_error.h"

namespace vlm {

namespace {
const char kLibraryName[] = "vlm.dll";

template <class Fn>
Fn as(FARPROC p) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(p));
}
}  // namespace

HelperLibrary& HelperLibrary::ForProgram() {
    static HelperLibrary library(AppDir() + kLibraryName);
    return library;
}

FARPROC HelperLibrary::function(const char* name) {
    if (!module_) {
        // Tried again at every call until it succeeds: the file may be restored meanwhile.
        module_.reset(LoadLibraryA(path_.c_str()));
        if (!module_) {
            ReportError(path_ + ": " + ErrorDescription(GetLastError()));
            return nullptr;
        }
    }
    FARPROC p = GetProcAddress(module_.get(), name);
    if (!p) ReportError(path_ + ": " + name + ": " + ErrorDescription(GetLastError()));
    return p;
}

bool HelperLibrary::diyOpenFile(HWND owner, const std::string& path, const std::string& folder) {
    auto fn = as<DiyOpenFileFn>(function("diyOpenFile"));
    if (!fn) return false;
    if (fn(owner, path.c_str(), folder.c_str())) return true;
    ReportError(path + ": " + ErrorDescription(GetLastError()));
    return false;
}

}  // namespace vlm
