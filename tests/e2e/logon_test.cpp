// Start-up protection: "Velmora Logon" asks before the main window shows.
#include <gtest/gtest.h>

#include "core/config/text_table.h"
#include "core/security/password_store.h"
#include "platform/win32/cng_password_crypto.h"
#include "platform/win32/win_registry.h"
#include "support/process.h"
#include "support/scratch.h"

namespace vlm {
namespace {

// A start-up password and the protection flag in the user's password key, for the test's
// lifetime only: every other test starts the program without them.
class StartupProtection {
public:
    explicit StartupProtection(const std::string& password) {
        EXPECT_TRUE(store_.Write(StoredPassword::Startup, password));
        store_.SetProtection(true);
    }
    ~StartupProtection() {
        store_.SetProtection(false);
        registry_.DeleteValue(RegistryRoot::CurrentUser, LoadText(Text::PasswordKeyPath),
                              LoadText(Text::ValueStartupPassword));
    }
    bool flagSet() { return store_.ProtectionOn(); }

private:
    WinRegistry registry_;
    CngPasswordCrypto crypto_;
    PasswordStore store_{registry_, crypto_, 1000};
};

TEST(LogOn, CancelEndsTheProgramBeforeItsWindowShowsAndSavesNothing) {
    StartupProtection protection("opensesame");
    const std::string folder = test::NewScratchFolder("logon-cancel");
    test::Process vlm(test::InstallProgram(folder), "");
    HWND prompt = vlm.WaitForWindow(LoadText(Text::LogonTitle), 20000, "#32770");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(vlm.WaitForWindow("Velmora", 500), nullptr) << "the main window waits for the password";
    ASSERT_TRUE(test::ClickButton(prompt, LoadText(Text::ButtonCancelDialog)));
    ASSERT_TRUE(vlm.exited(10000));
    EXPECT_FALSE(test::FileExists(folder + "vlm.ini"));
    EXPECT_TRUE(protection.flagSet());
}

TEST(LogOn, TheRightPasswordLetsStartUpGoOnAndProtectionStaysOn) {
    StartupProtection protection("opensesame");
    const std::string folder = test::NewScratchFolder("logon");
    test::Process vlm(test::InstallProgram(folder), "");
    HWND prompt = vlm.WaitForWindow(LoadText(Text::LogonTitle), 20000, "#32770");
    ASSERT_NE(prompt, nullptr);
    SendMessageA(FindWindowExA(prompt, nullptr, "Edit", nullptr), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>("opensesame"));
    ASSERT_TRUE(test::ClickButton(prompt, LoadText(Text::ButtonLogon)));
    HWND main = vlm.WaitForWindow("Velmora");
    ASSERT_NE(main, nullptr);
    PostMessageA(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(vlm.exited(10000));
    // Applying the settings at start-up kept the flag: the prompt was shown, so protection
    // counts as chosen.
    EXPECT_TRUE(protection.flagSet());
}

}  // namespace
}  // namespace vlm
