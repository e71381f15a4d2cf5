#include "platform/win32/win_registry.h"

#include <vector>

#include "platform/win32/scoped.h"
#include "platform/win32/win_error.h"

namespace vlm {

namespace {

HKEY rootKey(RegistryRoot root) { return root == RegistryRoot::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE; }

ScopedKey openKey(RegistryRoot root, const std::string& key, REGSAM access) {
    ScopedKey k;
    if (RegOpenKeyExA(rootKey(root), key.c_str(), 0, access, k.receive()) != ERROR_SUCCESS) k.release();
    return k;
}

RegistryStatus status(LONG result) {
    return result == ERROR_SUCCESS ? RegistryStatus::Ok()
                                   : RegistryStatus::Failed(ErrorDescription(static_cast<DWORD>(result)));
}

RegistryStatus write(RegistryRoot root, const std::string& key, const std::string& name, DWORD type, const BYTE* data,
                     DWORD size) {
    ScopedKey k;
    LONG result =
        RegCreateKeyExA(rootKey(root), key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, k.receive(), nullptr);
    if (result != ERROR_SUCCESS) {
        k.release();
        return status(result);
    }
    return status(RegSetValueExA(k.get(), name.c_str(), 0, type, data, size));
}

}  // namespace

std::optional<std::string> WinRegistry::ReadText(RegistryRoot root, const std::string& key, const std::string& name) {
    ScopedKey k = openKey(root, key, KEY_QUERY_VALUE);
    if (!k) return std::nullopt;
    DWORD type = 0, size = 0;
    auto text = [&] { return type == REG_SZ || type == REG_EXPAND_SZ; };  // read as stored, not expanded
    if (RegQueryValueExA(k.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS || !text())
        return std::nullopt;
    std::vector<char> buffer(size + 1, '\0');
    if (RegQueryValueExA(k.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size) !=
            ERROR_SUCCESS ||
        !text())
        return std::nullopt;
    return std::string(buffer.data());  // up to the first NUL
}

std::optional<std::uint32_t> WinRegistry::ReadNumber(RegistryRoot root, const std::string& key,
                                                     const std::string& name) {
    ScopedKey k = openKey(root, key, KEY_QUERY_VALUE);
    if (!k) return std::nullopt;
    DWORD type = 0, value = 0, size = sizeof value;
    if (RegQueryValueExA(k.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD)
        return std::nullopt;
    return value;
}

bool WinRegistry::HasValue(RegistryRoot root, const std::string& key, const std::string& name) {
    ScopedKey k = openKey(root, key, KEY_QUERY_VALUE);
    return k && RegQueryValueExA(k.get(), name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

RegistryStatus WinRegistry::WriteText(RegistryRoot root, const std::string& key, const std::string& name,
                                      const std::string& value) {
    // The terminating NUL is part of the data.
    return write(root, key, name, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>(value.size() + 1));
}

RegistryStatus WinRegistry::WriteNumber(RegistryRoot root, const std::string& key, const std::string& name,
                                        std::uint32_t value) {
    const DWORD data = value;
    return write(root, key, name, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
}

RegistryStatus WinRegistry::DeleteValue(RegistryRoot root, const std::string& key, const std::string& name) {
    ScopedKey k;
    LONG result = RegOpenKeyExA(rootKey(root), key.c_str(), 0, KEY_SET_VALUE, k.receive());
    if (result == ERROR_FILE_NOT_FOUND) {
        k.release();
        return RegistryStatus::Ok();
    }
    if (result != ERROR_SUCCESS) {
        k.release();
        return status(result);
    }
    result = RegDeleteValueA(k.get(), name.c_str());
    return status(result == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : result);
}

}  // namespace vlm
