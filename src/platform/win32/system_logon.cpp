// Win32System: Windows' automatic log-on. The password goes to the LSA secret store, where
// Windows' log-on looks for it first; it is never written as a registry value.
#include <windows.h>
#include <ntsecapi.h>

#include "platform/win32/scoped.h"
#include "platform/win32/win32_system.h"
#include "platform/win32/win_error.h"

namespace vlm {

namespace {

constexpr NTSTATUS kObjectNameNotFound = static_cast<NTSTATUS>(0xC0000034L);

std::wstring wide(const std::string& text) {
    const int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

LSA_UNICODE_STRING lsaString(std::wstring& text) {
    const auto bytes = static_cast<USHORT>(text.size() * sizeof(wchar_t));
    return {bytes, bytes, text.data()};
}

std::string ntDescription(NTSTATUS status) { return ErrorDescription(LsaNtStatusToWinError(status)); }

// Stores (secret) or removes (nullopt) the LSA secret of that name; empty on success.
std::string storeSecret(const std::string& name, const std::optional<std::string>& secret) {
    LSA_OBJECT_ATTRIBUTES attributes{};
    LSA_HANDLE policy = nullptr;
    NTSTATUS status = LsaOpenPolicy(nullptr, &attributes, POLICY_CREATE_SECRET, &policy);
    if (status != 0) return ntDescription(status);
    std::wstring key = wide(name);
    LSA_UNICODE_STRING keyString = lsaString(key);
    if (secret) {
        std::wstring data = wide(*secret);
        LSA_UNICODE_STRING dataString = lsaString(data);
        status = LsaStorePrivateData(policy, &keyString, &dataString);
        SecureZeroMemory(data.data(), data.size() * sizeof(wchar_t));
    } else {
        status = LsaStorePrivateData(policy, &keyString, nullptr);
        if (status == kObjectNameNotFound) status = 0;  // there was none
    }
    LsaClose(policy);
    return status == 0 ? std::string() : ntDescription(status);
}

// Writes or deletes values of the log-on key, in order, up to the first failure; empty on
// success.
struct Change {
    const std::string* name;
    const std::string* value;  // nullptr: delete the value
};
std::string changeLogonKey(const AutoLogonNames& names, std::initializer_list<Change> changes) {
    ScopedKey key;
    LONG result = RegCreateKeyExA(HKEY_LOCAL_MACHINE, names.key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                  key.receive(), nullptr);
    if (result != ERROR_SUCCESS) {
        key.release();
        return ErrorDescription(static_cast<DWORD>(result));
    }
    for (const Change& c : changes) {
        if (c.value)
            result =
                RegSetValueExA(key.get(), c.name->c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(c.value->c_str()),
                               static_cast<DWORD>(c.value->size() + 1));
        else if ((result = RegDeleteValueA(key.get(), c.name->c_str())) == ERROR_FILE_NOT_FOUND)
            result = ERROR_SUCCESS;
        if (result != ERROR_SUCCESS) return ErrorDescription(static_cast<DWORD>(result));
    }
    return {};
}

}  // namespace

bool Win32System::AutoLogonConfigured(const AutoLogonNames& names) {
    ScopedKey key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, names.key.c_str(), 0, KEY_QUERY_VALUE, key.receive()) != ERROR_SUCCESS) {
        key.release();
        return false;
    }
    // Windows 10 and 11 ship with AutoAdminLogon "0": that is off already, and clearing it
    // again would need administrator rights for nothing.
    char value[16] = {};
    DWORD size = sizeof value - 1;
    DWORD type = 0;
    const LONG result =
        RegQueryValueExA(key.get(), names.autoAdminLogon.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    const bool on = result == ERROR_MORE_DATA ||
                    (result == ERROR_SUCCESS && !(type == REG_SZ && std::string(value) == "0"));
    const bool plainPassword = RegQueryValueExA(key.get(), names.defaultPassword.c_str(), nullptr, nullptr, nullptr,
                                                nullptr) == ERROR_SUCCESS;
    return on || plainPassword;
}

std::string Win32System::SetAutoLogon(const AutoLogonNames& names, const std::string& user,
                                      const std::string& password) {
    if (loggedInstead(action::SetAutoLogon(user))) return {};
    // The secret first: without it, the values would ask Windows to log on without a password.
    if (std::string failure = storeSecret(names.defaultPassword, password); !failure.empty()) return failure;
    static const std::string one = "1";
    return changeLogonKey(names, {{&names.defaultPassword, nullptr},
                                  {&names.autoAdminLogon, &one},
                                  {&names.forceAutoLogon, &one},
                                  {&names.defaultUserName, &user}});
}

std::string Win32System::ClearAutoLogon(const AutoLogonNames& names) {
    if (loggedInstead(action::ClearAutoLogon())) return {};
    static const std::string zero = "0";
    std::string failure = changeLogonKey(names, {{&names.autoAdminLogon, &zero}, {&names.defaultPassword, nullptr}});
    if (failure.empty()) failure = storeSecret(names.defaultPassword, std::nullopt);
    return failure;
}

}  // namespace vlm
