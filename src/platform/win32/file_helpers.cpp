#include "platform/win32/file_helpers.h"

#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include "base/errors.h"
#include "platform/win32/win_error.h"

namespace vlm {

namespace {

bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool sourceExists(const std::string& source) {
    if (source.find_first_of("*?") == std::string::npos) return exists(source);
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA(source.c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return false;
    FindClose(h);
    return true;
}

// Releases a COM interface pointer.
template <class T>
class ComRef {
public:
    ~ComRef() {
        if (p_) p_->Release();
    }
    T* operator->() const { return p_; }
    void** out() { return reinterpret_cast<void**>(&p_); }

private:
    T* p_ = nullptr;
};

}  // namespace

bool RunFileOperation(HWND owner, FileOperation mode, const std::string& source, const std::string& target) {
    if (!sourceExists(source)) return false;
    static const UINT codes[] = {FO_DELETE, FO_COPY, FO_MOVE, FO_RENAME};
    // The shell wants both lists ended by two NULs.
    std::string from = source + '\0' + '\0';
    std::string to = target + '\0' + '\0';
    SHFILEOPSTRUCTA op{};
    op.hwnd = owner;
    op.wFunc = codes[static_cast<int>(mode)];
    op.pFrom = from.c_str();
    op.pTo = to.c_str();
    op.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR;
    return SHFileOperationA(&op) == 0;
}

void MakeFolderPath(const std::string& path) {
    std::string built;
    size_t start = 0;
    while (start < path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string::npos) end = path.size();
        built += path.substr(start, end - start) + '\\';
        start = end + 1;
        if (!exists(built)) CreateDirectoryA(built.c_str(), nullptr);
    }
}

std::optional<std::string> ReadShortcutTarget(const std::string& path, std::string* error) {
    // The calling thread may not have COM yet; a balanced initialisation leaves it as it was.
    HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::optional<std::string> target;
    HRESULT hr;
    {
        ComRef<IShellLinkA> link;
        ComRef<IPersistFile> file;
        hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, link.out());
        if (SUCCEEDED(hr)) hr = link->QueryInterface(IID_IPersistFile, file.out());
        if (SUCCEEDED(hr)) {
            int n = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
            std::wstring wide(static_cast<size_t>(n > 0 ? n : 1), L'\0');
            MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), n);
            hr = file->Load(wide.c_str(), STGM_READ);
        }
        if (SUCCEEDED(hr)) {
            std::string buffer(32768, '\0');
            hr = link->GetPath(buffer.data(), static_cast<int>(buffer.size()), nullptr, 0);
            if (SUCCEEDED(hr)) target = buffer.c_str();
        }
    }
    if (SUCCEEDED(init)) CoUninitialize();
    if (!target && error) *error = path + ": " + ErrorDescription(static_cast<DWORD>(hr));
    return target;
}

std::string ShortcutTarget(const std::string& path) {
    std::string error;
    if (auto target = ReadShortcutTarget(path, &error)) return *target;
    ReportError(error);
    return {};
}

}  // namespace vlm
