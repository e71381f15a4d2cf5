// Windows' automatic log-on through the real system, on a log-on key and a secret name of
// the test's own, so that a run on a real machine leaves its own log-on alone.
#include <windows.h>
#include <ntsecapi.h>

#include <gtest/gtest.h>

#include "platform/win32/system_clock.h"
#include "platform/win32/win32_system.h"
#include "support/scratch.h"

namespace vlm {
namespace {

AutoLogonNames testNames() {
    const std::string id = std::to_string(GetCurrentProcessId());
    return {"Software\\VelmoraTest\\Winlogon" + id, "AutoAdminLogon", "ForceAutoLogon", "DefaultUserName",
            "VelmoraTestPassword" + id};
}

std::optional<std::string> readValue(const AutoLogonNames& names, const std::string& name) {
    char buffer[256] = {};
    DWORD size = sizeof buffer;
    if (RegGetValueA(HKEY_LOCAL_MACHINE, names.key.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, buffer, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    return std::string(buffer);
}

// The system's secret of that name, as Windows' log-on would read it; nullopt when it cannot.
std::optional<std::wstring> readSecret(const std::string& name) {
    LSA_OBJECT_ATTRIBUTES attributes{};
    LSA_HANDLE policy = nullptr;
    if (LsaOpenPolicy(nullptr, &attributes, POLICY_GET_PRIVATE_INFORMATION, &policy) != 0) return std::nullopt;
    std::wstring wide(name.begin(), name.end());
    const auto bytes = static_cast<USHORT>(wide.size() * sizeof(wchar_t));
    LSA_UNICODE_STRING key{bytes, bytes, wide.data()};
    PLSA_UNICODE_STRING data = nullptr;
    std::optional<std::wstring> secret;
    if (LsaRetrievePrivateData(policy, &key, &data) == 0 && data) {
        secret = std::wstring(data->Buffer, data->Length / sizeof(wchar_t));
        LsaFreeMemory(data);
    }
    LsaClose(policy);
    return secret;
}

void writeValue(const AutoLogonNames& names, const std::string& name, const std::string& value) {
    RegSetKeyValueA(HKEY_LOCAL_MACHINE, names.key.c_str(), name.c_str(), REG_SZ, value.c_str(),
                    static_cast<DWORD>(value.size() + 1));
}

TEST(AutoLogonWin32, ThePasswordNeverLandsInTheRegistryWhateverTheSecretStoreSays) {
    const AutoLogonNames names = testNames();
    // A password in the clear from an earlier setup.
    writeValue(names, names.defaultPassword, "old clear text");
    SystemClock clock;
    Win32System system(clock);
    ASSERT_FALSE(system.DryRun());
    const std::string failure = system.SetAutoLogon(names, "anna", "s3cret");
    if (failure.empty()) {
        // The secret store took it (Windows, as an administrator): the values follow and the
        // clear one is gone.
        EXPECT_EQ(readSecret(names.defaultPassword), L"s3cret");
        EXPECT_EQ(readValue(names, names.autoAdminLogon), "1");
        EXPECT_EQ(readValue(names, names.forceAutoLogon), "1");
        EXPECT_EQ(readValue(names, names.defaultUserName), "anna");
        EXPECT_EQ(readValue(names, names.defaultPassword), std::nullopt);
        EXPECT_TRUE(system.AutoLogonConfigured(names));
        EXPECT_EQ(system.ClearAutoLogon(names), "");
        EXPECT_EQ(readValue(names, names.autoAdminLogon), "0");
        EXPECT_FALSE(system.AutoLogonConfigured(names)) << "cleared: nothing left to clear";
    } else {
        // Refused (Wine's secret store keeps nothing; a user without the right): reported, and
        // nothing turned on that would log on without the password or with it in the clear.
        EXPECT_EQ(readValue(names, names.autoAdminLogon), std::nullopt);
        EXPECT_EQ(readValue(names, names.defaultUserName), std::nullopt);
        EXPECT_EQ(readValue(names, names.defaultPassword), "old clear text");
        EXPECT_TRUE(system.AutoLogonConfigured(names)) << "the clear password is still to be removed";
    }
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, names.key.c_str());
}

// Windows 10 and 11 are installed with AutoAdminLogon "0": that is off, and clearing it
// again (which a standard user is refused) must not be tried at every start.
TEST(AutoLogonWin32, OnlyAnAutomaticLogOnThatIsOnNeedsClearing) {
    struct Case {
        std::optional<std::string> autoAdminLogon, clearPassword;
        bool configured;
    } cases[] = {
        {std::nullopt, std::nullopt, false}, {"0", std::nullopt, false}, {"1", std::nullopt, true},
        {"0", "old clear text", true},
    };
    SystemClock clock;
    Win32System system(clock);
    for (const auto& c : cases) {
        const AutoLogonNames names = testNames();
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, names.key.c_str());
        writeValue(names, names.defaultUserName, "anna");
        if (c.autoAdminLogon) writeValue(names, names.autoAdminLogon, *c.autoAdminLogon);
        if (c.clearPassword) writeValue(names, names.defaultPassword, *c.clearPassword);
        EXPECT_EQ(system.AutoLogonConfigured(names), c.configured)
            << c.autoAdminLogon.value_or("(none)") << " " << c.clearPassword.value_or("(none)");
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, names.key.c_str());
    }
}

TEST(AutoLogonWin32, TheDryRunLogsTheUserAndNeverThePassword) {
    const AutoLogonNames names = testNames();
    const std::string log = test::NewScratchFolder("autologon") + "dry.log";
    SetEnvironmentVariableA("VLM_DRY_RUN", log.c_str());
    {
        SystemClock clock;
        Win32System system(clock);
        ASSERT_TRUE(system.DryRun());
        EXPECT_EQ(system.SetAutoLogon(names, "anna", "s3cret"), "");
        EXPECT_EQ(system.ClearAutoLogon(names), "");
    }
    SetEnvironmentVariableA("VLM_DRY_RUN", nullptr);
    const std::string content = test::ReadWholeFile(log);
    EXPECT_NE(content.find(" set-autologon user=\"anna\"\r\n"), std::string::npos) << content;
    EXPECT_NE(content.find(" clear-autologon\r\n"), std::string::npos) << content;
    EXPECT_EQ(content.find("s3cret"), std::string::npos);
    HKEY key = nullptr;
    EXPECT_NE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, names.key.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS)
        << "nothing written in a dry run";
    if (key) RegCloseKey(key);
}

}  // namespace
}  // namespace vlm
