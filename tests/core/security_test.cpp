#include <gtest/gtest.h>

#include "base/text_util.h"
#include "core/config/config_store.h"
#include "core/security/auto_logon.h"
#include "core/security/lock_screen.h"
#include "core/security/password_hash.h"
#include "core/security/password_store.h"
#include "core/security/set_password.h"
#include "platform/fakes/fake_lock_desktop.h"
#include "platform/fakes/fake_password_crypto.h"
#include "platform/fakes/fake_system.h"
#include "platform/fakes/memory_registry.h"
#include "platform/fakes/scripted_prompter.h"
#include "support/fake_list_services.h"
#include "test_support.h"

namespace vlm {
namespace {

constexpr std::uint32_t kFewIterations = 10;

// --- The stored form ---------------------------------------------------------------------

TEST(PasswordHash, AStoredFormChecksItsPasswordAndNoOther) {
    FakePasswordCrypto crypto;
    const std::string stored = HashPassword(crypto, "Tr0ub4dor&3", kFewIterations).value();
    EXPECT_EQ(stored.rfind("pbkdf2-sha256$10$", 0), 0u) << stored;
    EXPECT_EQ(stored.find("Tr0ub4dor"), std::string::npos);
    const auto parsed = ParsePasswordHash(stored);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->iterations, kFewIterations);
    EXPECT_TRUE(VerifyPassword(crypto, *parsed, "Tr0ub4dor&3"));
    for (const char* wrong : {"", "tr0ub4dor&3", "Tr0ub4dor&", "Tr0ub4dor&3 "})
        EXPECT_FALSE(VerifyPassword(crypto, *parsed, wrong)) << wrong;
}

TEST(PasswordHash, EachWriteTakesAFreshSaltAndAnEmptyPasswordStaysEmpty) {
    FakePasswordCrypto crypto;
    const std::string a = HashPassword(crypto, "same", kFewIterations).value();
    const std::string b = HashPassword(crypto, "same", kFewIterations).value();
    EXPECT_NE(ParsePasswordHash(a)->salt, ParsePasswordHash(b)->salt);
    EXPECT_NE(a, b);
    EXPECT_EQ(HashPassword(crypto, "", kFewIterations), std::string());
    crypto.failRandom = true;
    EXPECT_EQ(HashPassword(crypto, "x", kFewIterations), std::nullopt);
}

TEST(PasswordHash, OnlyTheExactFormIsRead) {
    FakePasswordCrypto crypto;
    const std::string good = HashPassword(crypto, "pw", 600000).value();
    const std::vector<std::string> parts = Split(good, '$');
    const std::string salt = parts[2], hash = parts[3];
    ASSERT_TRUE(ParsePasswordHash(good));
    const std::string damaged[] = {
        "",
        "pw",
        "pbkdf2-sha1$600000$" + salt + "$" + hash,
        "pbkdf2-sha256$0$" + salt + "$" + hash,
        "pbkdf2-sha256$0600000$" + salt + "$" + hash,
        "pbkdf2-sha256$-5$" + salt + "$" + hash,
        "pbkdf2-sha256$999999999$" + salt + "$" + hash,   // beyond the largest count read
        "pbkdf2-sha256$4294967296$" + salt + "$" + hash,  // beyond 32 bits
        "pbkdf2-sha256$600000$" + salt + "$" + hash + "$",
        "pbkdf2-sha256$600000$" + salt + "$",
        "pbkdf2-sha256$600000$" + salt.substr(4) + "$" + hash,  // 13 bytes of salt
        "pbkdf2-sha256$600000$" + salt + "$" + hash.substr(0, 40),
        "pbkdf2-sha256$600000$" + salt + "$" + hash.substr(0, 43) + "*",
        "PBKDF2-SHA256$600000$" + salt + "$" + hash,
        " " + good,
    };
    for (const auto& d : damaged) EXPECT_FALSE(ParsePasswordHash(d)) << d;
}

// --- The store ----------------------------------------------------------------------------

struct StoreFixture {
    MemoryRegistry registry;
    FakePasswordCrypto crypto;
    PasswordStore store{registry, crypto, kFewIterations};
    ErrorRecorder errors;

    std::optional<std::string> stored(Text value) {
        return registry.ReadText(RegistryRoot::CurrentUser, LoadText(Text::PasswordKeyPath), LoadText(value));
    }
};

TEST(PasswordStore, KeepsTheHashInTheUsersOwnKeyAndReadsItBack) {
    StoreFixture f;
    f.store.Load(StoredPassword::Lock);
    EXPECT_FALSE(f.store.IsSet(StoredPassword::Lock));
    EXPECT_TRUE(f.store.Matches(StoredPassword::Lock, ""));  // a fresh installation
    ASSERT_TRUE(f.store.Write(StoredPassword::Lock, "abc"));
    EXPECT_NE(f.stored(Text::ValueLockPassword).value_or("abc").find("pbkdf2-sha256$"), std::string::npos);
    EXPECT_EQ(f.stored(Text::ValueStartupPassword), std::nullopt);

    PasswordStore later(f.registry, f.crypto);
    later.Load(StoredPassword::Lock);
    EXPECT_TRUE(later.IsSet(StoredPassword::Lock));
    EXPECT_TRUE(later.Matches(StoredPassword::Lock, "abc"));
    EXPECT_FALSE(later.Matches(StoredPassword::Lock, ""));
    EXPECT_FALSE(later.Matches(StoredPassword::Lock, "ABC"));
    // An empty password is an empty value.
    ASSERT_TRUE(later.Write(StoredPassword::Lock, ""));
    EXPECT_EQ(f.stored(Text::ValueLockPassword), std::string());
    EXPECT_FALSE(later.IsSet(StoredPassword::Lock));
    EXPECT_TRUE(f.errors.errors.empty());
}

TEST(PasswordStore, ForgettingEmptiesOnlyWhatIsHeldInMemory) {
    // The settings' Restore: no password in memory, the stored one read again at the next start.
    StoreFixture f;
    ASSERT_TRUE(f.store.Write(StoredPassword::Lock, "abc"));
    f.store.Forget(StoredPassword::Lock);
    EXPECT_FALSE(f.store.IsSet(StoredPassword::Lock));
    f.store.Load(StoredPassword::Lock);
    EXPECT_TRUE(f.store.Matches(StoredPassword::Lock, "abc"));
}

TEST(PasswordStore, AFailedWriteIsReportedAndChangesNothing) {
    StoreFixture f;
    ASSERT_TRUE(f.store.Write(StoredPassword::Startup, "old"));
    f.registry.failWrites = "Access is denied.";
    EXPECT_FALSE(f.store.Write(StoredPassword::Startup, "new"));
    ASSERT_EQ(f.errors.errors.size(), 1u);
    EXPECT_EQ(f.errors.errors[0], "The password was not saved: Access is denied.");
    EXPECT_TRUE(f.store.Matches(StoredPassword::Startup, "old"));
    f.registry.failWrites.clear();
    f.crypto.failRandom = true;
    EXPECT_FALSE(f.store.Write(StoredPassword::Startup, "new"));
    EXPECT_TRUE(f.store.Matches(StoredPassword::Startup, "old"));
    EXPECT_EQ(f.errors.errors.size(), 2u);
}

struct DialogFixture : StoreFixture {
    ScriptedPrompter prompter;
    AppSettings settings = AppSettings::Defaults();
    std::vector<std::string> told() const {
        std::vector<std::string> texts;
        for (const auto& q : prompter.asked) texts.push_back(q.text);
        return texts;
    }
};

TEST(PasswordStore, ADamagedValueFailsClosedAndSaysHowToRemoveIt) {
    // Not a stored form, a count of rounds that would hold the check for minutes, a value of
    // another type.
    const std::string tooSlow = "pbkdf2-sha256$100000000$AAAAAAAAAAAAAAAAAAAAAA==$"
                                "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=";
    for (int damage = 0; damage < 3; ++damage) {
        DialogFixture f;
        const std::string key = LoadText(Text::PasswordKeyPath), name = LoadText(Text::ValueStartupPassword);
        if (damage == 2)
            f.registry.WriteNumber(RegistryRoot::CurrentUser, key, name, 7);
        else
            f.registry.WriteText(RegistryRoot::CurrentUser, key, name, damage == 0 ? "AbCdEf" : tooSlow);
        f.store.Load(StoredPassword::Startup);
        EXPECT_TRUE(f.store.IsSet(StoredPassword::Startup)) << damage;
        EXPECT_TRUE(f.store.Damaged(StoredPassword::Startup));
        ASSERT_EQ(f.errors.errors.size(), 1u);
        EXPECT_NE(f.errors.errors[0].find("HKEY_CURRENT_USER\\" + key), std::string::npos) << f.errors.errors[0];
        EXPECT_NE(f.errors.errors[0].find(name), std::string::npos);
        // Nothing is taken at the prompt, the empty entry least of all.
        for (const char* typed : {"", "AbCdEf", "x"}) EXPECT_FALSE(TryLogOn(f.store, f.prompter, typed));
        EXPECT_EQ(f.told(), std::vector<std::string>(3, PasswordStore::DamagedMessage(StoredPassword::Startup)));
        // Nor can a new one be set over it without the old one.
        SetPasswordModel startup(PasswordDialogMode::StartupPassword, f.store, f.settings, f.prompter);
        EXPECT_FALSE(startup.Submit("", "new", "new"));
    }
}

TEST(PasswordStore, TheProtectionFlagIsAnEmptyValueThatIsThereOrNot) {
    StoreFixture f;
    EXPECT_FALSE(f.store.ProtectionOn());
    f.store.SetProtection(true);
    EXPECT_TRUE(f.store.ProtectionOn());
    EXPECT_EQ(f.stored(Text::ValueProtectionFlag), std::string());
    f.store.SetProtection(false);
    EXPECT_FALSE(f.store.ProtectionOn());
    f.registry.failWrites = "Access is denied.";
    f.store.SetProtection(true);
    ASSERT_EQ(f.errors.errors.size(), 1u);
    EXPECT_EQ(f.errors.errors[0], "Password protection at start-up was not changed: Access is denied.");
}

// --- The set-password dialog and the log-on prompt ----------------------------------------

TEST(SetPassword, LockAndStartUpModesCheckTheOldPasswordAndTheConfirmation) {
    DialogFixture f;
    SetPasswordModel lock(PasswordDialogMode::LockPassword, f.store, f.settings, f.prompter);
    // A fresh installation: nothing to type as the old password.
    EXPECT_FALSE(lock.Submit("", "one", "One"));
    EXPECT_FALSE(f.store.IsSet(StoredPassword::Lock));
    EXPECT_TRUE(lock.Submit("", "one", "one"));
    EXPECT_FALSE(lock.Submit("two", "three", "three"));
    EXPECT_FALSE(lock.Submit("one", "three", "four"));
    EXPECT_TRUE(f.store.Matches(StoredPassword::Lock, "one"));
    EXPECT_TRUE(lock.Submit("one", "", ""));  // an empty new password is taken
    EXPECT_FALSE(f.store.IsSet(StoredPassword::Lock));
    const std::string changed = LoadText(Text::PasswordChanged), mismatch = LoadText(Text::PasswordsDoNotMatch),
                      wrongOld = LoadText(Text::OldPasswordIncorrect);
    EXPECT_EQ(f.told(), (std::vector<std::string>{mismatch, changed, wrongOld, mismatch, changed}));

    SetPasswordModel startup(PasswordDialogMode::StartupPassword, f.store, f.settings, f.prompter);
    EXPECT_TRUE(startup.Submit("", "s", "s"));
    EXPECT_TRUE(f.store.Matches(StoredPassword::Startup, "s"));
    EXPECT_FALSE(f.store.IsSet(StoredPassword::Lock));
}

TEST(SetPassword, ALockPasswordTheLockScreenCannotTakeIsRefused) {
    DialogFixture f;
    // Ctrl+Alt+2 types @ on this layout (AltGr): taken; Alt+X types ~: refused, saying which.
    auto keyFor = [](char c) -> std::optional<KeyStroke> {
        if (c == '@') return KeyStroke{'2', 6};
        if (c == '~') return KeyStroke{'X', 4};
        return KeyStroke{'A', 0};
    };
    SetPasswordModel lock(PasswordDialogMode::LockPassword, f.store, f.settings, f.prompter, keyFor);
    EXPECT_FALSE(lock.Submit("", "a~b", "a~b"));
    EXPECT_FALSE(f.store.IsSet(StoredPassword::Lock));
    EXPECT_TRUE(lock.Submit("", "a@b", "a@b"));
    EXPECT_EQ(f.told(), (std::vector<std::string>{
                            FormatText(LoadText(Text::PasswordNotTypableOnLock), {"~"}),
                            LoadText(Text::PasswordChanged)}));
    // The start-up prompt is an ordinary window: no such rule there.
    SetPasswordModel startup(PasswordDialogMode::StartupPassword, f.store, f.settings, f.prompter, keyFor);
    EXPECT_TRUE(startup.Submit("", "a~b", "a~b"));
}

TEST(SetPassword, ANewPasswordThatCannotBeStoredIsNeverReportedAsChanged) {
    DialogFixture f;
    f.registry.failWrites = "Access is denied.";
    SetPasswordModel lock(PasswordDialogMode::LockPassword, f.store, f.settings, f.prompter);
    EXPECT_FALSE(lock.Submit("", "one", "one"));
    EXPECT_TRUE(f.prompter.asked.empty());
    EXPECT_EQ(f.errors.errors, (std::vector<std::string>{"The password was not saved: Access is denied."}));
}

TEST(SetPassword, TheLogOnModeFillsTheSettingsInMemoryOnly) {
    DialogFixture f;
    SetPasswordModel logon(PasswordDialogMode::AutoLogon, f.store, f.settings, f.prompter);
    EXPECT_FALSE(logon.Submit("anna", "pw", "pW"));
    EXPECT_EQ(f.settings.AutoLogonUser, "");
    EXPECT_TRUE(logon.Submit("anna", "pw", "pw"));
    EXPECT_EQ(f.settings.AutoLogonUser, "anna");
    EXPECT_EQ(f.settings.AutoLogonPassword, "pw");
    EXPECT_EQ(f.told(), (std::vector<std::string>{LoadText(Text::PasswordsDoNotMatch)}));
    EXPECT_TRUE(f.registry.values.empty());
}

TEST(SetPassword, EachModeShowsItsLabelsAndNote) {
    const SetPasswordForm lock = SetPasswordFormFor(PasswordDialogMode::LockPassword);
    EXPECT_EQ(lock.labels[0], Text::LabelOldPassword);
    EXPECT_EQ(lock.note,
              "The initial password is null, you don't need to enter anything. Please press Ctrl and right "
              "click \"Lock\" check box in the main window if you want to change the password.");
    const SetPasswordForm logon = SetPasswordFormFor(PasswordDialogMode::AutoLogon);
    EXPECT_EQ(logon.labels[0], Text::LabelUsername);
    EXPECT_TRUE(logon.note.empty());
    EXPECT_TRUE(logon.firstBoxInClear);
    EXPECT_EQ(SetPasswordFormFor(PasswordDialogMode::StartupPassword).note, LoadText(Text::NoteInitialPassword));
}

TEST(LogOnPrompt, WrongPasswordsAreToldAsOftenAsTypedThenTheRightOneLetsStartUpGoOn) {
    DialogFixture f;
    ASSERT_TRUE(f.store.Write(StoredPassword::Startup, "open sesame"));
    for (const char* wrong : {"", "open", "Open sesame"}) EXPECT_FALSE(TryLogOn(f.store, f.prompter, wrong));
    EXPECT_TRUE(TryLogOn(f.store, f.prompter, "open sesame"));
    EXPECT_EQ(f.told(), std::vector<std::string>(3, LoadText(Text::PasswordIncorrect)));
    // Protection on with an empty start-up password: an empty entry is taken.
    ASSERT_TRUE(f.store.Write(StoredPassword::Startup, ""));
    EXPECT_TRUE(TryLogOn(f.store, f.prompter, ""));
}

// --- Applying the settings -------------------------------------------------------------------

TEST(AutoLogon, OnSetsTheUserWithThePasswordAsASecretOffClearsWhatWasSet) {
    FakeSystem system;
    ErrorRecorder errors;
    AppSettings s = AppSettings::Defaults();
    ApplyAutoLogon(system, s);
    EXPECT_TRUE(system.actions.empty());  // off and never set: untouched
    system.autoLogonConfigured = true;
    ApplyAutoLogon(system, s);
    s.SetFlag(SettingsFlag::AutoLogon, true);
    s.AutoLogonUser = "anna";
    s.AutoLogonPassword = "secret";
    ApplyAutoLogon(system, s);
    EXPECT_EQ(system.actions, (std::vector<std::string>{"clear-autologon", "set-autologon user=\"anna\""}));
    EXPECT_EQ(system.autoLogonPassword, "secret");
    EXPECT_TRUE(errors.errors.empty());

    system.autoLogonFailure = "Access is denied.";
    ApplyAutoLogon(system, s);
    ASSERT_EQ(errors.errors.size(), 1u);
    EXPECT_EQ(errors.errors[0],
              "Automatic log-on was not set up: Access is denied. Windows keeps the log-on password "
              "only for administrators.");
}

TEST(AutoLogon, TheStartUpFlagFollowsTheSetting) {
    StoreFixture f;
    AppSettings s = AppSettings::Defaults();
    s.SetFlag(SettingsFlag::PasswordAtStartup, true);
    ApplyStartupProtection(f.store, s);
    EXPECT_TRUE(f.store.ProtectionOn());
    s.SetFlag(SettingsFlag::PasswordAtStartup, false);
    ApplyStartupProtection(f.store, s);
    EXPECT_FALSE(f.store.ProtectionOn());
}

// --- The lock screen -------------------------------------------------------------------------

TEST(LockScreen, TheColourRunsThroughItsSixPhases) {
    struct Case {
        int ticks;
        std::uint32_t colour;  // 0x00BBGGRR
    } cases[] = {{1, 0x000001},    {255, 0x0000FF},  {256, 0x0001FF},  {510, 0x00FFFF},  {765, 0xFFFFFF},
                 {1020, 0xFFFF00}, {1275, 0xFF0000}, {1530, 0x000000}, {1531, 0x000001}, {3060, 0x000000}};
    ColourCycle cycle;
    int done = 0;
    for (const auto& c : cases) {
        std::uint32_t colour = 0;
        for (; done < c.ticks; ++done) colour = cycle.Tick();
        EXPECT_EQ(colour, c.colour) << c.ticks << " ticks";
    }
}

TEST(LockScreen, ThePicturesAreTheCheckedOnesInTurnWithTheirInterval) {
    test::FakeListServices f("C:\\App\\");
    f.files.files["C:\\App\\lp.txt"].bytes = "1C:\\a.bmp\r\n0C:\\b.jpg\r\n1C:\\c.lnk\r\n1C:\\d.png\r\n";
    f.helpers.shortcuts["C:\\c.lnk"] = "C:\\target.gif";
    WritePictureInterval(f.config, 4);
    LockPictures pictures = LoadLockPictures(f.lists);
    EXPECT_EQ(pictures.paths, (std::vector<std::string>{"C:\\a.bmp", "C:\\target.gif", "C:\\d.png"}));
    EXPECT_EQ(pictures.intervalMs, 5000u);
    PictureShow show(pictures.paths);
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) shown.push_back(show.Next());
    EXPECT_EQ(shown, (std::vector<std::string>{"C:\\a.bmp", "C:\\target.gif", "C:\\d.png", "C:\\a.bmp"}));
}

TEST(LockScreen, OnlyTheKeysThatTypeAPasswordPass) {
    const int passing[] = {8,   13,  20,  32,  46,  35,  40,  '0', '9', 'A', 'Z', 96,  105,
                           106, 107, 109, 111, 144, 160, 161, 186, 192, 219, 222, 226, 229};
    const int swallowed[] = {9, 27, 91, 92, 93, 112, 123, 16, 17, 18, 108, 33, 34, 45, 44, 193, 223, 231};
    for (int vk : passing) EXPECT_TRUE(KeyPassesLockFilter({vk, 0, false, false})) << vk;
    for (int vk : swallowed) EXPECT_FALSE(KeyPassesLockFilter({vk, 0, false, false})) << vk;
    // Ctrl and Alt only while they were already down, so no combination can start.
    for (int vk : {162, 163, 164}) {
        EXPECT_FALSE(KeyPassesLockFilter({vk, 0x1D, false, false})) << vk;
        EXPECT_TRUE(KeyPassesLockFilter({vk, 0x1D, false, true})) << vk;
    }
    // AltGr: the right Alt and the left Ctrl that Windows sends with it (scan code 0x21D).
    EXPECT_TRUE(KeyPassesLockFilter({165, 0x138, false, false}));
    EXPECT_TRUE(KeyPassesLockFilter({162, 0x21D, false, false}));
    // A character sent by an on-screen keyboard or an input method.
    EXPECT_TRUE(KeyPassesLockFilter({231, 0, true, false}));
}

TEST(LockScreen, APasswordTheLockCannotTakeIsFound) {
    // A German layout in miniature: @ on AltGr+Q, < on the extra key, a Ctrl-only and an
    // Alt-only character, a character on F1, and one with no key at all.
    auto keyFor = [](char c) -> std::optional<KeyStroke> {
        switch (c) {
            case '@': return KeyStroke{'Q', 6};
            case '<': return KeyStroke{226, 0};
            case 'A': return KeyStroke{'A', 1};
            case '\x1b': return KeyStroke{219, 2};
            case '~': return KeyStroke{'N', 4};
            case '^': return KeyStroke{112, 0};
            case '\xe9': return std::nullopt;
            default: return KeyStroke{'X', 0};
        }
    };
    struct Case {
        std::string password;
        std::optional<char> refused;
    } cases[] = {{"Ab@<x\xe9", std::nullopt}, {"a\x1b", '\x1b'}, {"pa~ss", '~'}, {"x^", '^'}, {"", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(FirstCharacterNotTypableOnLock(c.password, keyFor), c.refused) << c.password;
}

TEST(LockScreen, CoversEveryMonitorWithTheBoxOnThePrimary) {
    struct Case {
        ScreenRect virtualScreen, primary;
        LockPlacement expected;
    } cases[] = {
        {{0, 0, 1280, 1024}, {0, 0, 1280, 1024}, {{0, 0, 1280, 1024}, 640, 512}},
        // a second monitor left of the primary one, taller
        {{-1920, -56, 3200, 1080}, {0, 0, 1280, 1024}, {{-1920, -56, 3200, 1080}, 2560, 568}},
        // nothing known of the virtual screen: the primary monitor
        {{0, 0, 0, 0}, {0, 0, 800, 600}, {{0, 0, 800, 600}, 400, 300}},
    };
    for (const auto& c : cases) {
        const LockPlacement placed = PlaceLockScreen(c.virtualScreen, c.primary);
        EXPECT_EQ(placed.window, c.expected.window);
        EXPECT_EQ(placed.boxCentreX, c.expected.boxCentreX);
        EXPECT_EQ(placed.boxCentreY, c.expected.boxCentreY);
    }
}

struct DesktopFixture {
    MemoryRegistry registry;
    FakeLockDesktop desktop;
    std::optional<std::uint32_t> policy() {
        return registry.ReadNumber(RegistryRoot::CurrentUser, LoadText(Text::PoliciesSystemKeyPath),
                                   LoadText(Text::ValueDisableTaskMgr));
    }
    void setPolicy(std::uint32_t value) {
        registry.WriteNumber(RegistryRoot::CurrentUser, LoadText(Text::PoliciesSystemKeyPath),
                             LoadText(Text::ValueDisableTaskMgr), value);
    }
};

TEST(LockScreen, UnlockPutsBackWhatWasThereBefore) {
    struct Case {
        std::optional<std::uint32_t> policy;
        std::optional<bool> screenSaver;
    } cases[] = {{std::nullopt, true}, {0u, false}, {1u, true}, {0u, std::nullopt}};
    for (const auto& c : cases) {
        DesktopFixture f;
        if (c.policy) f.setPolicy(*c.policy);
        f.desktop.screenSaverActive = c.screenSaver;
        LockDesktopState state(f.registry, f.desktop);
        state.Lock();
        EXPECT_EQ(f.policy(), 1u);
        EXPECT_FALSE(f.desktop.taskbarShown);
        EXPECT_EQ(f.desktop.screenSaverActive, false);
        state.Unlock();
        EXPECT_EQ(f.policy(), c.policy);
        EXPECT_TRUE(f.desktop.taskbarShown);
        EXPECT_EQ(f.desktop.screenSaverActive, c.screenSaver.value_or(true));
        EXPECT_EQ(f.registry.values.size(), c.policy ? 1u : 0u);  // the record is gone
        EXPECT_FALSE(f.desktop.markHeld);
    }
}

TEST(LockScreen, TheAccessibilityShortcutsAreOffWhileLockedAndComeBackAsTheyWere) {
    DesktopFixture f;
    f.desktop.accessibilityHotkeys = kStickyKeysHotkey | kHighContrastHotkey;
    LockDesktopState state(f.registry, f.desktop);
    state.Lock();
    EXPECT_EQ(f.desktop.accessibilityHotkeys, 0u);
    state.Unlock();
    EXPECT_EQ(f.desktop.accessibilityHotkeys, kStickyKeysHotkey | kHighContrastHotkey);
    // After a crash, too.
    LockDesktopState(f.registry, f.desktop).Lock();
    f.desktop.markHeld = false;
    LockDesktopState(f.registry, f.desktop).RestoreLeftovers();
    EXPECT_EQ(f.desktop.accessibilityHotkeys, kStickyKeysHotkey | kHighContrastHotkey);
}

TEST(LockScreen, AnotherCopysLockIsLeftAlone) {
    DesktopFixture f;
    f.setPolicy(0);
    // The first copy locks; a second copy starts: no clean-up while the first holds its lock.
    LockDesktopState first(f.registry, f.desktop);
    first.Lock();
    EXPECT_TRUE(f.desktop.markHeld);
    FakeLockDesktop secondDesktop;
    secondDesktop.markHeldElsewhere = true;
    secondDesktop.taskbarShown = false;
    LockDesktopState(f.registry, secondDesktop).RestoreLeftovers();
    EXPECT_EQ(f.policy(), 1u);
    EXPECT_FALSE(secondDesktop.taskbarShown);
    // The second copy locks and unlocks while the first is still locked: the record of the
    // state before stays, and nothing is put back yet.
    LockDesktopState second(f.registry, secondDesktop);
    second.Lock();
    second.Unlock();
    EXPECT_EQ(f.policy(), 1u);
    // The first unlocks last: the policy the user had comes back.
    first.Unlock();
    EXPECT_EQ(f.policy(), 0u);
    EXPECT_TRUE(f.desktop.taskbarShown);
}

TEST(LockScreen, ARecordOfAnEarlierVersionIsStillRead) {
    DesktopFixture f;
    f.registry.WriteText(RegistryRoot::CurrentUser, LoadText(Text::LockRecordKeyPath), LoadText(Text::ValueLockRecord),
                         "0,1");
    f.setPolicy(1);
    f.desktop.accessibilityHotkeys = 0;
    LockDesktopState(f.registry, f.desktop).RestoreLeftovers();
    EXPECT_EQ(f.policy(), 0u);
    EXPECT_EQ(f.desktop.accessibilityHotkeys, 0u);  // not recorded: left as it is
}

TEST(LockScreen, TheNextStartPutsBackWhatALockThatNeverEndedChanged) {
    DesktopFixture f;
    f.setPolicy(0);
    f.desktop.screenSaverActive = false;
    LockDesktopState(f.registry, f.desktop).Lock();
    // The program died while locked; a second lock of a later run must not take the locked
    // state for the usual one.
    LockDesktopState(f.registry, f.desktop).Lock();
    LockDesktopState(f.registry, f.desktop).RestoreLeftovers();
    EXPECT_EQ(f.policy(), 0u);
    EXPECT_TRUE(f.desktop.taskbarShown);
    EXPECT_EQ(f.desktop.screenSaverActive, false);
    // Without a record, the next start changes nothing.
    f.setPolicy(7);
    f.desktop.taskbarShown = false;
    LockDesktopState(f.registry, f.desktop).RestoreLeftovers();
    EXPECT_EQ(f.policy(), 7u);
    EXPECT_FALSE(f.desktop.taskbarShown);
}

}  // namespace
}  // namespace vlm
