/*
 * Checks password hashing, the registry wrapper, the two password dialogs and the lock screen. The
 * hashing, registry and taskbar tests use the real Windows services; most dialog and lock tests
 * use in-memory fakes with a low iteration count, so they are quick and leave the user's registry
 * alone. Messages that another program might send are sent from a second thread, while the test's
 * own thread keeps pumping so that they can be answered. Lock tests give the fixture its picture
 * list, show the window, and then check both the screen and the desktop state that must come back
 * afterwards. Tests that do touch the registry remove what they wrote.
 */
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <thread>
#include <vector>

#include "base/errors.h"
#include "base/text_util.h"
#include "core/security/password_hash.h"
#include "platform/fakes/fake_lock_desktop.h"
#include "platform/fakes/fake_password_crypto.h"
#include "platform/fakes/memory_file_store.h"
#include "platform/fakes/memory_registry.h"
#include "platform/fakes/scripted_prompter.h"
#include "platform/win32/cng_password_crypto.h"
#include "platform/win32/win_lock_desktop.h"
#include "platform/win32/win_registry.h"
#include "support/caption_fit.h"
#include "support/dialog_script.h"
#include "support/fake_list_services.h"
#include "support/process.h"
#include "support/scratch.h"
#include "support/screenshot.h"
#include "support/wait.h"
#include "ui/security/lock_screen.h"
#include "ui/security/logon_dialog.h"
#include "ui/security/password_field.h"
#include "ui/security/set_password_dialog.h"

namespace vlm {
namespace {

// Gives two lower-case digits a byte with no separators, the form in which the expected keys below
// are written.
std::string hex(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    // Two digits and the terminating zero.
    char two[3];
    for (auto b : bytes) {
        std::snprintf(two, sizeof two, "%02x", b);
        out += two;
    }
    return out;
}

// The braces pick the constructor that takes two iterators, so the bytes are copied one for one
// with no terminating zero.
std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

void saveScreenshot(HWND window, const std::string& name) {
    test::SaveWindowBitmap(window, test::NewScratchFolder("screens") + name + ".bmp");
}

// What another program gets when it asks the box for its text by message: sent from a
// thread of its own, while this thread goes on handling messages.
std::string textByMessage(HWND box, UINT msg) {
    char buffer[256] = {};
    LRESULT copied = -1;
    // A message sent to another thread's window blocks its sender until that thread handles
    // messages, so the asking has to be done by a second thread while this one pumps. Joining
    // before pumping would hang both.
    std::thread asker([&] {
        // EM_GETLINE has no parameter for the buffer's size; it reads the size from the first word
        // of the buffer itself.
        if (msg == EM_GETLINE) *reinterpret_cast<WORD*>(buffer) = sizeof buffer;
        copied = SendMessageA(box, msg, msg == EM_GETLINE ? 0 : sizeof buffer, reinterpret_cast<LPARAM>(buffer));
    });
    while (copied == -1) test::Pump(10);
    asker.join();
    // The reply is whatever the box's procedure chose to return, so it is held between 0 and 256
    // before it is used as a length.
    return std::string(buffer, static_cast<size_t>(std::clamp<LRESULT>(copied, 0, sizeof buffer)));
}

// --- The platform's cryptography -------------------------------------------------------

TEST(PasswordCrypto, DerivesTheStandardPbkdf2HmacSha256Keys) {
    CngPasswordCrypto crypto;
    // Known answers: the expected keys are fixed, so the derivation is measured against the
    // standard and not against its own output. The 64-byte case asks for more than one SHA-256
    // result of 32 bytes, so a second PBKDF2 block has to be derived and appended.
    struct Case {
        const char* password;
        const char* salt;
        std::uint32_t iterations;
        size_t length;
        const char* key;
    } cases[] = {
        {"password", "salt", 1, 32, "1205e6fc161dddfb14f8287977a37bcd63783cab6d92f937beb974ae29ac28af"},
        {"password", "salt", 4096, 32, "c5e99f135ad1f1ab1a7a8b1647f2e6c444cbc2788dc83cdd2b05aa5405d79f43"},
        {"passwd", "salt", 1, 64,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc49ca9cccf179b645991664b39d77ef317c71b845b1"
         "e30bd509112041d3a19783"},
    };
    for (const auto& c : cases) {
        auto key = crypto.DeriveKey(c.password, bytesOf(c.salt), c.iterations, c.length);
        // The key is optional and is read on the next line, so a failed derivation has to stop the
        // test here.
        ASSERT_TRUE(key) << c.password;
        EXPECT_EQ(hex(*key), c.key) << c.password << " " << c.iterations;
    }
    // Two draws of 16 bytes being equal by chance is so unlikely that equality would mean the
    // generator repeats itself.
    auto a = crypto.RandomBytes(16), b = crypto.RandomBytes(16);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->size(), 16u);
    EXPECT_NE(*a, *b);
}

TEST(PasswordCrypto, AStoredFormOfTheRealHashChecksItsPassword) {
    CngPasswordCrypto crypto;
    // The count of 1000 keeps the test quick. It is written into the stored text, so
    // VerifyPassword is given just the parsed form and the password to try.
    const std::string stored = HashPassword(crypto, "Velvet-Morning-42", 1000).value();
    const auto parsed = ParsePasswordHash(stored);
    ASSERT_TRUE(parsed) << stored;
    EXPECT_TRUE(VerifyPassword(crypto, *parsed, "Velvet-Morning-42"));
    // Differs in the case of three letters, which has to be enough to fail.
    EXPECT_FALSE(VerifyPassword(crypto, *parsed, "velvet-morning-42"));
}

// --- The registry ----------------------------------------------------------------------------

TEST(Registry, ValuesOfTheUsersKeysRoundTripAndAMissingOneIsNoFailure) {
    WinRegistry registry;
    const auto root = RegistryRoot::CurrentUser;
    // The process number gives each run a key of its own, so runs at the same time do not disturb
    // each other.
    const std::string key = "Software\\VelmoraTest\\" + std::to_string(GetCurrentProcessId());
    // The two escaped bytes are one accented letter in UTF-8, which shows that text outside ASCII
    // comes back unchanged.
    EXPECT_TRUE(registry.WriteText(root, key, "text", "caf\xC3\xA9"));
    // An empty value and a missing one are different things: this one reads back as an empty
    // string and counts as present, while a missing one reads as nullopt.
    EXPECT_TRUE(registry.WriteText(root, key, "empty", ""));
    EXPECT_TRUE(registry.WriteNumber(root, key, "number", 7));
    EXPECT_EQ(registry.ReadText(root, key, "text"), "caf\xC3\xA9");
    EXPECT_EQ(registry.ReadText(root, key, "empty"), "");
    EXPECT_TRUE(registry.HasValue(root, key, "empty"));
    EXPECT_EQ(registry.ReadNumber(root, key, "number"), 7u);
    // A value of the wrong type reads as nullopt and is not converted to text.
    EXPECT_EQ(registry.ReadText(root, key, "number"), std::nullopt);
    EXPECT_TRUE(registry.DeleteValue(root, key, "text"));
    EXPECT_FALSE(registry.HasValue(root, key, "text"));
    // Deleting what is already gone counts as success, and so does deleting from a key that does
    // not exist, so callers can clean up without asking first.
    EXPECT_TRUE(registry.DeleteValue(root, key, "text"));
    EXPECT_TRUE(registry.DeleteValue(root, key + "\\none", "text"));
    EXPECT_EQ(registry.ReadText(root, key + "\\none", "text"), std::nullopt);
    // The checks above are all non-fatal, so this clean-up is reached even when one of them fails.
    RegDeleteTreeA(HKEY_CURRENT_USER, key.c_str());
}

// --- The set-password dialog -----------------------------------------------------------------

// HKEY_CURRENT_USER as `reg export` writes it, as UTF-8.
std::string exportCurrentUser() {
    const std::string file = test::NewScratchFolder("export") + "hkcu.reg";
    // The file name is quoted because the scratch path may hold spaces, and /y stops reg.exe from
    // asking about overwriting.
    std::string command = "C:\\windows\\system32\\reg.exe export HKCU \"" + file + "\" /y";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // The command is passed as command.data() because CreateProcess wants a buffer it may write
    // to.
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi))
        return {};
    WaitForSingleObject(pi.hProcess, 30000);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    const std::string raw = test::ReadWholeFile(file);
    if (raw.size() < 2) return raw;
    // One two-byte unit is taken off for the byte-order mark: a file of 10 bytes gives 10 / 2 - 1
    // = 4 characters. The size test above keeps this from going below zero.
    std::wstring wide(raw.size() / 2 - 1, L'\0');
    memcpy(wide.data(), raw.data() + 2, wide.size() * 2);  // after the byte-order mark
    // One UTF-16 unit needs at most three bytes in UTF-8, and a surrogate pair needs four for its
    // two units, so this room is enough. The resize then cuts the text to the length really
    // written.
    std::string text(wide.size() * 3, '\0');
    text.resize(static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                                        text.data(), static_cast<int>(text.size()), nullptr, nullptr)));
    return text;
}

std::string lowered(std::string s) {
    // tolower is undefined for negative values, and a plain char from UTF-8 text can be negative,
    // hence the cast to unsigned char first.
    for (char& c : s) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return s;
}

// Goes the whole way with the real registry and the real cryptography: types a password into the
// dialog, lets a second store check it, then searches an export of the user's registry for the
// password in several encodings.
TEST(SetPasswordDialog, ALockPasswordSetThroughTheDialogCannotBeReadBackFromTheRegistry) {
    const std::string password = "Velvet-Morning-42";
    WinRegistry registry;
    CngPasswordCrypto crypto;
    PasswordStore store(registry, crypto, 1000);
    store.Load(StoredPassword::Lock);
    // Ends the test before the dialog can overwrite a lock password that is already there.
    ASSERT_FALSE(store.IsSet(StoredPassword::Lock)) << "a fresh prefix has no lock password";
    ScriptedPrompter prompter;
    AppSettings settings = AppSettings::Defaults();
    SetPasswordDialog dialog(PasswordDialogMode::LockPassword, store, settings, prompter);
    test::DialogScript script({[&](HWND d) {
                                   // Boxes 1 and 2 take the new password and its repeat. Box 0 is
                                   // left empty, as there is no old password to give.
                                   SetDlgItemTextA(d, SetPasswordDialog::BoxId(1), password.c_str());
                                   SetDlgItemTextA(d, SetPasswordDialog::BoxId(2), password.c_str());
                                   saveScreenshot(d, "set-password-lock-typed");
                               },
                               [&](HWND d) { SendMessageA(GetDlgItem(d, IDOK), BM_CLICK, 0, 0); }},
                              LoadText(Text::SetPasswordTitle));
    // Blocks until the second script step has clicked OK, so everything below sees the finished
    // result.
    dialog.ShowModal(nullptr);
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].text, LoadText(Text::PasswordChanged));

    // Stored, and checkable by a later run.
    PasswordStore later(registry, crypto);
    later.Load(StoredPassword::Lock);
    EXPECT_TRUE(later.Matches(StoredPassword::Lock, password));

    // Both sides of each search are lowered, so hex digits match in either case. For Base64 this
    // makes the search looser, so it can find more but never less.
    const std::string exported = lowered(exportCurrentUser());
    const std::string name = lowered(LoadText(Text::ValueLockPassword));
    // Without this check an empty or failed export would pass every search for the password below.
    ASSERT_NE(exported.find(name), std::string::npos) << "the export holds the password key";
    EXPECT_NE(exported.find("pbkdf2-sha256$1000$"), std::string::npos);
    // Widening character by character is correct here because the password is plain ASCII.
    std::wstring utf16(password.begin(), password.end());
    std::vector<std::uint8_t> utf16Bytes(reinterpret_cast<const std::uint8_t*>(utf16.data()),
                                         reinterpret_cast<const std::uint8_t*>(utf16.data() + utf16.size()));
    std::string regHex;  // as reg export writes binary data: 56,65,6c,...
    // The comma goes before each byte but the first, so the text has none at its start or end.
    for (auto b : bytesOf(password)) regHex += (regHex.empty() ? "" : ",") + hex({b});
    const std::string encodings[] = {password,
                                     std::string(password.rbegin(), password.rend()),
                                     Base64Encode(bytesOf(password)),
                                     Base64Encode(utf16Bytes),
                                     hex(bytesOf(password)),
                                     regHex};
    // The password must be absent as it stands, reversed, in Base64 of its bytes and of its UTF-16
    // form, and in hex with and without commas. The failing encoding is named in the message.
    for (const auto& e : encodings) EXPECT_EQ(exported.find(lowered(e)), std::string::npos) << e;

    // The value has to go, or the check for a fresh start at the top would stop the next run.
    registry.DeleteValue(RegistryRoot::CurrentUser, LoadText(Text::PasswordKeyPath), LoadText(Text::ValueLockPassword));
}

// registry and crypto are declared before store because it is built from them. Each fixture begins
// with an empty registry and therefore with no password set.
struct ModelessFixture {
    MemoryRegistry registry;
    FakePasswordCrypto crypto;
    PasswordStore store{registry, crypto, 10};
    ScriptedPrompter prompter;
    AppSettings settings = AppSettings::Defaults();
};

TEST(SetPasswordDialog, AnotherProgramGetsNothingFromThePasswordBoxes) {
    ModelessFixture f;
    SetPasswordDialog dialog(PasswordDialogMode::LockPassword, f.store, f.settings, f.prompter);
    HWND hwnd = dialog.CreateModeless(nullptr);
    ASSERT_NE(hwnd, nullptr);
    for (int i = 0; i < 3; ++i) {
        HWND box = GetDlgItem(hwnd, SetPasswordDialog::BoxId(i));
        SetWindowTextA(box, "hidden text");
        // The program's own reader must still get the text. This also shows that the boxes are not
        // empty, so the empty replies that follow are refusals.
        EXPECT_EQ(ReadPasswordField(box), "hidden text");
        EXPECT_EQ(textByMessage(box, WM_GETTEXT), "") << i;
        EXPECT_EQ(textByMessage(box, EM_GETLINE), "") << i;
        EXPECT_EQ(SendMessageA(box, EM_GETPASSWORDCHAR, 0, 0), '*');
    }
}

// A reader that asks a box for its text in the box's last moments, when the dialog's object
// has already let go of the window.
std::string lastMomentText = "not asked";
// Sits on the box as a subclass and, when WM_DESTROY arrives, asks for the text. The question is
// sent on the same thread, so it runs at once through whatever procedures are still attached to
// the box at that moment.
LRESULT CALLBACK lastMomentReader(HWND box, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
    if (msg == WM_DESTROY) {
        char buffer[64] = {};
        const LRESULT copied = SendMessageA(box, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
        lastMomentText.assign(buffer, static_cast<size_t>(std::clamp<LRESULT>(copied, 0, sizeof buffer)));
    }
    // WM_NCDESTROY is the last message a window gets, and a subclass has to be removed before its
    // window is gone.
    if (msg == WM_NCDESTROY) RemoveWindowSubclass(box, &lastMomentReader, 1);
    return DefSubclassProc(box, msg, wp, lp);
}

TEST(SetPasswordDialog, APasswordBoxGivesNothingAwayWhileItsDialogIsDestroyed) {
    ModelessFixture f;
    {
        // The inner block ends the dialog's life before the check, so its destructor takes the
        // window down while the reader is attached.
        SetPasswordDialog dialog(PasswordDialogMode::LockPassword, f.store, f.settings, f.prompter);
        HWND box = GetDlgItem(dialog.CreateModeless(nullptr), SetPasswordDialog::BoxId(1));
        ASSERT_NE(box, nullptr);
        SetWindowTextA(box, "hidden text");
        // Attached after the dialog's own handling, so the reader is the first to see each
        // message.
        SetWindowSubclass(box, &lastMomentReader, 1, 0);
    }
    // The text starts as "not asked", so an empty string proves both that the reader ran and that
    // it was given nothing.
    EXPECT_EQ(lastMomentText, "");
}

TEST(SetPasswordDialog, EachModeShowsWholeAt100150And200Percent) {
    for (auto mode :
         {PasswordDialogMode::LockPassword, PasswordDialogMode::AutoLogon, PasswordDialogMode::StartupPassword}) {
        int heights[3] = {};
        int n = 0;
        for (UINT dpi : {96u, 144u, 192u}) {
            SCOPED_TRACE("mode " + std::to_string(static_cast<int>(mode)) + " at " + std::to_string(dpi));
            ModelessFixture f;
            SetPasswordDialog dialog(mode, f.store, f.settings, f.prompter);
            HWND hwnd = dialog.CreateModeless(nullptr);
            ASSERT_NE(hwnd, nullptr);
            test::ChangeDpi(hwnd, dpi);
            for (const auto& line : test::CutCaptions(hwnd, dpi)) ADD_FAILURE() << line;
            RECT r;
            GetClientRect(hwnd, &r);
            // Turns the height back into 96 DPI units so that the three can be compared: 600
            // pixels at 192 DPI count as 300.
            heights[n++] = MulDiv(r.bottom, 96, static_cast<int>(dpi));
            // Only the user name shows what is typed.
            HWND first = GetDlgItem(hwnd, SetPasswordDialog::BoxId(0));
            // Both sides are true or both false: box 0 lacks the password style in AutoLogon mode,
            // where it takes the user name, and has it in the other two.
            EXPECT_EQ((GetWindowLongPtrA(first, GWL_STYLE) & ES_PASSWORD) == 0, mode == PasswordDialogMode::AutoLogon);
            saveScreenshot(hwnd, "set-password-mode" + std::to_string(static_cast<int>(mode)) + "-" +
                                     std::to_string(dpi * 100 / 96));
        }
        // If the layout scales properly the three heights come out nearly equal; 40 units leave
        // room for rounding and font differences.
        EXPECT_LT(*std::max_element(heights, heights + 3) - *std::min_element(heights, heights + 3), 40);
    }
}

TEST(SetPasswordDialog, ApplyKeepsItOpenCancelStoresNothing) {
    ModelessFixture f;
    SetPasswordDialog dialog(PasswordDialogMode::StartupPassword, f.store, f.settings, f.prompter);
    HWND hwnd = dialog.CreateModeless(nullptr);
    ASSERT_NE(hwnd, nullptr);
    // No start-up password exists yet, so box 0, which takes the old one, stays empty this time.
    SetDlgItemTextA(hwnd, SetPasswordDialog::BoxId(1), "first");
    SetDlgItemTextA(hwnd, SetPasswordDialog::BoxId(2), "first");
    SendMessageA(GetDlgItem(hwnd, SetPasswordDialog::ApplyId()), BM_CLICK, 0, 0);
    test::Pump();
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_TRUE(f.store.Matches(StoredPassword::Startup, "first"));
    // Now there is an old password, so box 0 is filled with the right one. The three boxes would
    // be accepted by OK, which leaves Cancel as the one reason that nothing is stored.
    SetDlgItemTextA(hwnd, SetPasswordDialog::BoxId(0), "first");
    SetDlgItemTextA(hwnd, SetPasswordDialog::BoxId(1), "second");
    SetDlgItemTextA(hwnd, SetPasswordDialog::BoxId(2), "second");
    SendMessageA(GetDlgItem(hwnd, IDCANCEL), BM_CLICK, 0, 0);
    test::Pump();
    EXPECT_FALSE(IsWindow(hwnd));
    // The first password still matching shows that Cancel did not touch the store.
    EXPECT_TRUE(f.store.Matches(StoredPassword::Startup, "first"));
}

// --- The log-on prompt ------------------------------------------------------------------------

TEST(LogonDialog, TakesTheRightPasswordAfterWrongOnesAndCancelRefusesStartUp) {
    ModelessFixture f;
    ASSERT_TRUE(f.store.Write(StoredPassword::Startup, "sesame"));
    const std::string title = LoadText(Text::LogonTitle);
    // Makes a script step for each text. The pointer is copied into the inner lambda, and it
    // points to a string literal, so it is still valid when the step runs later.
    auto typeAndLogOn = [](const char* text) {
        return [text](HWND d) {
            SetDlgItemTextA(d, LogonDialog::BoxId(), text);
            SendMessageA(GetDlgItem(d, IDOK), BM_CLICK, 0, 0);
        };
    };
    {
        LogonDialog prompt(f.store, f.prompter);
        test::DialogScript script({[&](HWND d) {
                                       // Without the system menu there is no close box, so the
                                       // prompt is left through its buttons or by cancelling.
                                       EXPECT_EQ(GetWindowLongPtrA(d, GWL_STYLE) & WS_SYSMENU, 0);
                                       EXPECT_NE(GetWindowLongPtrA(d, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
                                       EXPECT_EQ(textByMessage(GetDlgItem(d, LogonDialog::BoxId()), WM_GETTEXT), "");
                                       for (UINT dpi : {96u, 144u, 192u}) {
                                           test::ChangeDpi(d, dpi);
                                           for (const auto& line : test::CutCaptions(d, dpi)) ADD_FAILURE() << line;
                                           saveScreenshot(d, "logon-" + std::to_string(dpi * 100 / 96));
                                       }
                                       // Back to 100 percent, so that the steps that follow run at
                                       // the usual size.
                                       test::ChangeDpi(d, 96);
                                   },
                                   typeAndLogOn("wrong"), typeAndLogOn("Sesame"), typeAndLogOn("sesame")},
                                  title);
        EXPECT_TRUE(prompt.Ask());
        // Ask() returning true is not enough by itself: the script must also have reached its last
        // step, or an earlier, wrong password was let in.
        EXPECT_TRUE(script.finished());
        // One message for "wrong" and one for "Sesame", which differs only in its capital; the
        // right password brings none.
        EXPECT_EQ(f.prompter.asked.size(), 2u);
    }
    LogonDialog prompt(f.store, f.prompter);
    // Posted and not sent, so the step has returned to the script before the dialog starts to
    // close.
    test::DialogScript script({[](HWND d) { PostMessageA(d, WM_COMMAND, IDCANCEL, 0); }}, title);
    EXPECT_FALSE(prompt.Ask());
}

// --- The lock screen --------------------------------------------------------------------------

// A picture file: the left half green, the right half blue.
void writePicture(const std::string& path, int w, int h) {
    // Rows in a bitmap file are padded to a multiple of four bytes: a width of 5 needs 15 bytes
    // and gets 16, while the 64 used below needs 192 and gets no padding.
    const int stride = (w * 3 + 3) & ~3;
    std::string pixels(static_cast<size_t>(stride) * h, '\0');
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            char* p = &pixels[static_cast<size_t>(y) * stride + x * 3];
            // A 24-bit pixel is stored as blue, green, red. Red stays at the zero the buffer was
            // filled with.
            p[0] = x < w / 2 ? 0 : static_cast<char>(255);  // blue
            p[1] = x < w / 2 ? static_cast<char>(255) : 0;  // green
        }
    // A positive height means that the rows run from bottom to top. All rows are the same here, so
    // the order does not show.
    BITMAPINFOHEADER bi{sizeof bi, w, h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    BITMAPFILEHEADER bf{0x4D42, static_cast<DWORD>(sizeof bf + sizeof bi + pixels.size()), 0, 0,
                        static_cast<DWORD>(sizeof bf + sizeof bi)};
    // The pixels follow the two headers with no gap, as the offset in the file header says.
    test::WriteWholeFile(path, std::string(reinterpret_cast<char*>(&bf), sizeof bf) +
                                   std::string(reinterpret_cast<char*>(&bi), sizeof bi) + pixels);
}

COLORREF pixelAt(HWND hwnd, int x, int y) {
    // Paints the window before returning, so the pixel reflects its present state and not an
    // earlier frame.
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    HDC dc = GetDC(hwnd);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return c;
}

// The members depend on one another from top to bottom: store needs registry and crypto, services
// needs folder, files refers into services, and lock is built from nearly all of them. Changing
// the order would hand out members that are not yet made.
struct LockFixture {
    MemoryRegistry registry;
    FakePasswordCrypto crypto;
    PasswordStore store{registry, crypto, 10};
    FakeLockDesktop desktop;
    const std::string folder = test::NewScratchFolder("lock");
    test::FakeListServices services{folder};
    MemoryFileStore& files = services.files;
    int unlocks = 0;
    // The callback counts unlocks, which lets a test tell a real unlock from a window that has
    // merely gone.
    AppLockScreen lock{{store, registry, desktop, services.lists, [this] { ++unlocks; }}};

    // Sets the password that the tests type later, and gives the fake desktop the size of the real
    // screen, so that window sizes can be compared with GetSystemMetrics.
    LockFixture() {
        store.Write(StoredPassword::Lock, "letmein");
        desktop.virtualScreen = desktop.primaryScreen = {0, 0, GetSystemMetrics(SM_CXSCREEN),
                                                         GetSystemMetrics(SM_CYSCREEN)};
    }
    // nullopt means that the value is not there at all, which is how it should be before locking
    // and after unlocking.
    std::optional<std::uint32_t> policy() {
        return registry.ReadNumber(RegistryRoot::CurrentUser, LoadText(Text::PoliciesSystemKeyPath),
                                   LoadText(Text::ValueDisableTaskMgr));
    }
    HWND box() { return GetDlgItem(lock.Handle(), LockScreenForm::kPasswordBoxId); }
    // Types text and Enter, and waits for the check's answer.
    void enter(const char* text) {
        SetWindowTextA(box(), text);
        SendMessageA(box(), WM_KEYDOWN, VK_RETURN, 0);
        // The key message may return before the password has been checked, so the wait goes on
        // until no check is under way. Looking at Shown() any sooner could see the old state.
        EXPECT_TRUE(test::WaitFor([&] { return !lock.CheckUnderWay(); }, 5000));
    }
};

// One full round: each change made by locking is checked while the screen is locked, and each is
// checked again after the unlock.
TEST(LockScreen, CoversTheScreenUntilTheRightPasswordThenPutsEverythingBack) {
    LockFixture f;
    f.lock.Show();
    test::Pump();
    ASSERT_TRUE(f.lock.Shown());
    HWND hwnd = f.lock.Handle();
    RECT r;
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_NE(GetWindowLongPtrA(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_EQ(f.policy(), 1u);
    EXPECT_FALSE(f.desktop.taskbarShown);
    EXPECT_EQ(f.desktop.screenSaverActive, false);
    EXPECT_EQ(f.desktop.desktopToggles, 1);
    SetWindowTextA(f.box(), "typed");
    EXPECT_EQ(textByMessage(f.box(), WM_GETTEXT), "");
    f.lock.Show();  // a second Lock while locked: no second window
    // The same handle shows that the second call kept the first window. The desktop toggle count
    // at the end would also give away a second lock, as it must be exactly 2.
    EXPECT_EQ(f.lock.Handle(), hwnd);

    // No pictures: the colour cycle, from black up through red towards yellow (its own
    // timer adds a tick now and then).
    for (int i = 0; i < 300; ++i) SendMessageA(hwnd, WM_TIMER, LockScreenForm::kTmrColor, 0);
    const COLORREF colour = pixelAt(hwnd, 5, 5);
    // Of the 300 ticks, 255 bring red from 0 to its full 255, and the remaining 45 go into green.
    // The limit of 60 leaves room for ticks from the window's own timer.
    EXPECT_EQ(GetRValue(colour), 255);
    EXPECT_EQ(GetBValue(colour), 0);
    EXPECT_GE(GetGValue(colour), 45);
    EXPECT_LT(GetGValue(colour), 60);
    saveScreenshot(hwnd, "lock-colour");

    // The pointer away from the box hides it; over its spot it shows again.
    const int cx = GetSystemMetrics(SM_CXSCREEN) / 2, cy = GetSystemMetrics(SM_CYSCREEN) / 2;
    SendMessageA(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_FALSE(IsWindowVisible(f.box()));
    // The middle of the screen counts as the box's spot. The messages are sent straight to the
    // window, so the real pointer need not move.
    SendMessageA(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(cx, cy));
    EXPECT_TRUE(IsWindowVisible(f.box()));

    // Wrong only in its capitals. The window stays, and no unlock is counted.
    f.enter("LetMeIn");
    EXPECT_TRUE(f.lock.Shown());
    EXPECT_EQ(f.unlocks, 0);
    f.enter("letmein");
    EXPECT_FALSE(f.lock.Shown());
    EXPECT_EQ(f.unlocks, 1);
    // The policy value has to be removed, not set to 0, because it did not exist before the lock.
    EXPECT_EQ(f.policy(), std::nullopt);
    EXPECT_TRUE(f.desktop.taskbarShown);
    EXPECT_EQ(f.desktop.screenSaverActive, true);
    // The second toggle undoes the one made when locking, so the count has to be even again.
    EXPECT_EQ(f.desktop.desktopToggles, 2);
}

// A placeable Windows metafile of one green rectangle.
void writeMetafile(const std::string& path) {
    // With no file name the metafile is recorded in memory, so that its bits can be fetched and
    // written after a header of our own.
    HDC dc = CreateMetaFileA(nullptr);
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    SelectObject(dc, green);
    // With the null pen there is no outline, and Rectangle fills one unit less each way, so 101
    // fills the 100 by 100 box given in the header.
    SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, 0, 0, 101, 101);
    HMETAFILE metafile = CloseMetaFile(dc);
    // The brush was selected into the recording context, so it is deleted only after CloseMetaFile
    // has ended that context.
    DeleteObject(green);
    // Called without a buffer, GetMetaFileBitsEx returns the size needed; the second call fills
    // the buffer.
    std::vector<char> bits(GetMetaFileBitsEx(metafile, 0, nullptr));
    GetMetaFileBitsEx(metafile, static_cast<UINT>(bits.size()), bits.data());
    DeleteMetaFile(metafile);
    WORD header[11] = {0xCDD7, 0x9AC6, 0, 0, 0, 100, 100, 1440, 0, 0, 0};
    // The last header word is a checksum, the XOR of the ten words before it. Readers may turn
    // down a file where it does not agree.
    for (int i = 0; i < 10; ++i) header[10] ^= header[i];
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    out.write(bits.data(), static_cast<std::streamsize>(bits.size()));
}

TEST(LockScreen, AMetafileIsShownAndAListOfNothingReadableCyclesTheColours) {
    LockFixture f;
    const std::string metafile = f.folder + "green.wmf";
    writeMetafile(metafile);
    // Each line of the list is a digit, 1 for checked or 0 for not, followed directly by the path.
    // The list lives in the in-memory store, while the picture itself is written to disk.
    f.files.files[f.folder + "lp.txt"].bytes = "1" + metafile + "\r\n";
    f.lock.Show();
    test::Pump();
    ASSERT_TRUE(f.lock.Shown());
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    EXPECT_EQ(pixelAt(f.lock.Handle(), w / 4, h / 4), RGB(0, 255, 0));
    saveScreenshot(f.lock.Handle(), "lock-metafile");
    // Ends the lock without a password, so the second fixture does not open its window over this
    // one.
    f.lock.CloseForSessionEnd();

    LockFixture g;
    // Checked, but there is no such file, so nothing in the list can be shown and the colour cycle
    // has to take over.
    g.files.files[g.folder + "lp.txt"].bytes = "1" + g.folder + "missing.wmf\r\n";
    g.lock.Show();
    test::Pump();
    ASSERT_TRUE(g.lock.Shown());
    for (int i = 0; i < 300; ++i) SendMessageA(g.lock.Handle(), WM_TIMER, LockScreenForm::kTmrColor, 0);
    // After 300 ticks red has reached its full value, just as it does with no list at all.
    EXPECT_EQ(GetRValue(pixelAt(g.lock.Handle(), 5, 5)), 255);
}

// Runs step on a thread of its own while this one goes on handling messages.
template <class Step>
void fromAnotherThread(Step step) {
    std::atomic<bool> done{false};
    std::thread worker([&] {
        step();
        done = true;
    });
    // Pumps while it waits, because a message sent by the worker is not answered until this thread
    // handles it. Only then can the join below return.
    EXPECT_TRUE(test::WaitFor([&] { return done.load(); }, 10000));
    worker.join();
}

TEST(LockScreen, NoMessageFromOutsideUnlocksItNorShowsThePassword) {
    GuardWindowLifetime();
    LockFixture f;
    f.lock.Show();
    test::Pump();
    HWND hwnd = f.lock.Handle();
    ASSERT_TRUE(hwnd);
    // What an earlier version unlocked at, the check's answer, and the window's end.
    for (UINT msg : {UINT{WM_APP + 1}, UINT{WM_APP + 2}, UINT{WM_CLOSE}, UINT{WM_DESTROY}, UINT{WM_NCDESTROY}})
        PostMessageA(hwnd, msg, 0, 0);
    // SC_CLOSE is the command behind Alt+F4 and a close box, so this way of ending the window is
    // tried too.
    PostMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    // Sent from another thread, as another program would (this thread answers meanwhile).
    fromAnotherThread([hwnd] {
        // Sent messages go straight to the window procedure and skip the message loop, so a filter
        // in the loop alone would not stop them. Posted and sent messages are therefore both
        // tried.
        for (UINT msg : {UINT{WM_DESTROY}, UINT{WM_NCDESTROY}}) SendMessageA(hwnd, msg, 0, 0);
    });
    test::Pump();
    EXPECT_TRUE(f.lock.Shown());
    EXPECT_TRUE(IsWindow(hwnd));
    // The policy still being set shows that the messages did not start a partial unlock either.
    EXPECT_EQ(f.policy(), 1u);
    // The password box keeps its text to itself: no clear text, no copy.
    SetWindowTextA(f.box(), "secret");
    fromAnotherThread([box = f.box()] {
        // A password character of 0 would make the box show its text in clear. Selecting
        // everything and copying is the other way to get at the text.
        SendMessageA(box, EM_SETPASSWORDCHAR, 0, 0);
        SendMessageA(box, EM_SETSEL, 0, -1);
        SendMessageA(box, WM_COPY, 0, 0);
    });
    EXPECT_EQ(SendMessageA(f.box(), EM_GETPASSWORDCHAR, 0, 0), '*');
    std::string clipboard;
    if (OpenClipboard(nullptr)) {
        if (HANDLE data = GetClipboardData(CF_TEXT)) {
            // Copied into the string while the memory is locked, since the pointer may not be used
            // after GlobalUnlock.
            if (const char* text = static_cast<const char*>(GlobalLock(data))) clipboard = text;
            GlobalUnlock(data);
        }
        CloseClipboard();
    }
    // Searches instead of comparing, because the clipboard may hold text from something else.
    EXPECT_EQ(clipboard.find("secret"), std::string::npos);
    // After all these messages the right password must still open the lock, so turning them away
    // has not left it stuck.
    f.enter("letmein");
    EXPECT_FALSE(f.lock.Shown());
}

TEST(LockScreen, ADamagedLockPasswordRefusesToLock) {
    LockFixture f;
    // A number where text is expected makes the stored password unreadable. It replaces the good
    // one written by the fixture.
    f.registry.WriteNumber(RegistryRoot::CurrentUser, LoadText(Text::PasswordKeyPath),
                           LoadText(Text::ValueLockPassword), 1);
    std::vector<std::string> errors;
    // The old handler is kept and put back before the checks, because this one refers to a local
    // list.
    ErrorHandler previous = SetErrorHandler([&](const std::string& e) { errors.push_back(e); });
    // Reads the registry again, so that the store learns of the damage; it had the good password
    // from the fixture until now.
    f.store.Load(StoredPassword::Lock);
    f.lock.Show();
    SetErrorHandler(std::move(previous));
    EXPECT_FALSE(f.lock.Shown());
    // Refusing has to come before any change to the desktop, or Task Manager would stay disabled
    // with no lock to release it.
    EXPECT_EQ(f.policy(), std::nullopt);
    ASSERT_EQ(errors.size(), 2u);  // at the load, and at the lock
    EXPECT_EQ(errors[1], PasswordStore::DamagedMessage(StoredPassword::Lock));
}

TEST(LockScreen, EveryTaskbarIsHiddenAndComesBack) {
    // A second monitor's taskbar, as the shell makes it.
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    // The class name is what marks the window as a taskbar, so a plain popup of this class is
    // enough to be found by Taskbars().
    wc.lpszClassName = "Shell_SecondaryTrayWnd";
    RegisterClassA(&wc);
    HWND secondary = CreateWindowExA(WS_EX_TOOLWINDOW, "Shell_SecondaryTrayWnd", "", WS_POPUP | WS_VISIBLE, 0, 0, 50,
                                     20, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_TRUE(secondary);
    const std::vector<HWND> found = Taskbars();
    EXPECT_NE(std::find(found.begin(), found.end(), secondary), found.end());
    WinLockDesktop desktop;
    // Uses the real desktop class, so the machine's own taskbars may be hidden for a moment too;
    // the call with true has to follow.
    desktop.ShowTaskbar(false);
    EXPECT_FALSE(IsWindowVisible(secondary));
    desktop.ShowTaskbar(true);
    EXPECT_TRUE(IsWindowVisible(secondary));
    DestroyWindow(secondary);
    // The lock mark: held by this copy, seen by another.
    WinLockDesktop other;
    // Asked before, during and after the hold, so neither a mark left behind nor one that is never
    // seen can pass.
    EXPECT_FALSE(other.LockMarkHeldElsewhere());
    desktop.HoldLockMark(true);
    EXPECT_TRUE(other.LockMarkHeldElsewhere());
    desktop.HoldLockMark(false);
    EXPECT_FALSE(other.LockMarkHeldElsewhere());
}

TEST(LockScreen, ShowsTheCheckedPicturesAndExitUnlocks) {
    LockFixture f;
    const std::string picture = f.folder + "halves.bmp";
    writePicture(picture, 64, 48);
    // The first picture is missing but also unchecked, so it must simply be passed over in favour
    // of the second.
    f.files.files[f.folder + "lp.txt"].bytes = "0" + f.folder + "missing.bmp\r\n1" + picture + "\r\n";
    // Locking turns the screen saver off. Starting with it off shows that the earlier state is put
    // back, and not just switched on.
    f.desktop.screenSaverActive = false;
    f.lock.Show();
    test::Pump();
    ASSERT_TRUE(f.lock.Shown());
    HWND hwnd = f.lock.Handle();
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    // A quarter and three quarters of the width fall in the green and the blue half. The points
    // lie 20 pixels from the top and the bottom, so the small picture must have been stretched
    // nearly to the edges.
    EXPECT_EQ(pixelAt(hwnd, w / 4, 20), RGB(0, 255, 0));
    EXPECT_EQ(pixelAt(hwnd, w * 3 / 4, h - 20), RGB(0, 0, 255));
    saveScreenshot(hwnd, "lock-picture");
    f.lock.CloseForSessionEnd();
    EXPECT_FALSE(IsWindow(hwnd));
    // Ending the session restores the desktop just as an unlock does, though no password was
    // given.
    EXPECT_EQ(f.policy(), std::nullopt);
    EXPECT_EQ(f.desktop.screenSaverActive, false);  // it was off before
    EXPECT_TRUE(f.desktop.taskbarShown);
}

}  // namespace
}  // namespace vlm
