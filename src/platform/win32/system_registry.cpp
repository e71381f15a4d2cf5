// Win32System: string values of the registry.
#include <windows.h>

#include <vector>

#include "platform/win32/scoped.h"
#include "platform/win32/win32_system.h"
#include "platform/win32/win_error.h"

namespace vlm {

namespace {
HKEY hive(RegistryRoot root) { return root == RegistryRoot::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE; }
std::string failure(LONG code) {
    return code == ERROR_SUCCESS ? std::string() : ErrorDescription(static_cast<DWORD>(code));
}
}  // namespace

std::optional<std::string> Win32System::ReadRegistryText(RegistryRoot root, const std::string& key,
                                                         const std::string& name) {
    ScopedKey k;
    if (RegOpenKeyExA(hive(root), key.c_str(), 0, KEY_QUERY_VALUE, k.receive()) != ERROR_SUCCESS) return std::nullopt;
    DWORD type = 0, size = 0;
    if (RegQueryValueExA(k.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
    std::vector<char> data(size + 1, '\0');
    if (RegQueryValueExA(k.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    return std::string(data.data());  // up to its terminating NUL, stored or not
}

std::string Win32System::WriteRegistryText(RegistryRoot root, const std::string& key, const std::string& name,
                                           const std::string& value) {
    ScopedKey k;
    LONG r = RegCreateKeyExA(hive(root), key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, k.receive(), nullptr);
    if (r != ERROR_SUCCESS) return failure(r);
    // The terminating NUL counts in the data's length.
    return failure(RegSetValueExA(k.get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                  static_cast<DWORD>(value.size() + 1)));
}

std::string Win32System::DeleteRegistryValue(RegistryRoot root, const std::string& key, const std::string& name) {
    ScopedKey k;
    LONG r = RegOpenKeyExA(hive(root), key.c_str(), 0, KEY_SET_VALUE, k.receive());
    if (r == ERROR_FILE_NOT_FOUND) return {};
    if (r != ERROR_SUCCESS) return failure(r);
    r = RegDeleteValueA(k.get(), name.c_str());
    return r == ERROR_FILE_NOT_FOUND ? std::string() : failure(r);
}

}  // namespace vlm
