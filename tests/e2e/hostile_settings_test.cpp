#include <gtest/gtest.h>

#include <random>

#include "core/config/config_store.h"
#include "support/program_run.h"

namespace vlm {
namespace {

// Answers each message box of the run with Ok until the main window shows or the program
// ends; returns the boxes' texts and the main window (null when it never showed).
HWND MainWindowPastBoxes(const test::Process& program, std::vector<std::string>& boxes, DWORD timeoutMs = 30000) {
    for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
        if (HWND box = program.FindWindowOf("Velmora", "#32770")) {
            boxes.push_back(test::MessageBoxText(box));
            PostMessageA(box, WM_COMMAND, IDOK, 0);
            test::Poll([&] { return !IsWindow(box); }, 5000);
            continue;
        }
        if (HWND main = program.FindWindowOf("Velmora")) return main;
        if (program.exited(0)) return nullptr;
        Sleep(50);
    }
    return nullptr;
}

// Closes the main window, answering the boxes shown meanwhile; true once the program ended.
bool CloseAndWait(const test::Process& program, HWND main, std::vector<std::string>& boxes, DWORD timeoutMs = 30000) {
    PostMessageA(main, WM_CLOSE, 0, 0);
    for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
        if (program.exited(50)) return true;
        if (HWND box = program.FindWindowOf("Velmora", "#32770")) {
            boxes.push_back(test::MessageBoxText(box));
            PostMessageA(box, WM_COMMAND, IDOK, 0);
            test::Poll([&] { return !IsWindow(box); }, 5000);
        }
    }
    return false;
}

bool AllDigits(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789-") == std::string::npos; }

// Every key of the sections saved at each exit reads back as a value of its kind: packed
// values of their exact length in digits, integers as numbers. (The dialogs' sections are
// saved by their dialogs, which these runs do not open.)
void ExpectSaneValues(const std::string& ini, const std::string& fixture) {
    for (int i = 0; i < static_cast<int>(ConfigKey::Count); ++i) {
        const ConfigKeyDef& def = KeyDef(static_cast<ConfigKey>(i));
        if (def.section != "Main" && def.section != "Floating window") continue;
        const std::string value = test::ReadIni(ini, def.section.c_str(), def.key.c_str());
        if (value == "<missing>") continue;
        if (def.layout == Layout::Packed) {
            EXPECT_EQ(static_cast<int>(value.size()), PackedLength(def.id))
                << fixture << " " << def.section << "/" << def.key << "=" << value;
            EXPECT_TRUE(AllDigits(value)) << fixture << " " << def.section << "/" << def.key << "=" << value;
        } else if (def.layout == Layout::Int) {
            EXPECT_TRUE(AllDigits(value)) << fixture << " " << def.section << "/" << def.key << "=" << value;
        }
    }
}

std::string RandomBytes(std::size_t n) {
    std::mt19937 random(19);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
    // Brackets, equals signs and line ends among them, so the reader meets half sections.
    for (std::size_t i = 0; i + 8 < n; i += 97) bytes.replace(i, 8, (i / 97) % 2 ? "\r\n[Main]" : "\nLeft=\x80\n");
    return bytes;
}

// Each key of the program with a value of the wrong length or kind.
std::string WrongEverywhere() {
    std::string text, section;
    for (int i = 0; i < static_cast<int>(ConfigKey::Count); ++i) {
        const ConfigKeyDef& def = KeyDef(static_cast<ConfigKey>(i));
        if (def.section != section) text += "[" + (section = def.section) + "]\r\n";
        std::string value;
        if (def.layout == Layout::Packed)
            value = std::string(PackedLength(def.id) + (i % 2 ? 1 : -1), i % 3 ? '9' : 'x');
        else if (def.layout == Layout::Int)
            value = i % 2 ? "99999999999999999999" : "-";
        else
            value = std::string(5000, 'w');
        text += def.key + "=" + value + "\r\n";
    }
    return text;
}

struct Fixture {
    const char* name;
    std::string ini;
};

std::vector<Fixture> Fixtures() {
    const std::string combo = "[Main]\r\nComboBox=";
    return {
        {"random bytes", RandomBytes(64 * 1024)},
        {"a 10 MB line", combo + std::string(10 << 20, '7') + "\r\nLeft=" + std::string(10 << 20, '1') + "\r\n"},
        {"duplicate sections",
         "[Main]\r\nLeft=10\r\nComboBox=0000010000010000000000\r\n[Settings]\r\n[Main]\r\nLeft=20\r\n"
         "ComboBox=000001000001\r\n[Main]\r\n[Settings]\r\nCheckBox=0\r\n"},
        {"wrong length everywhere", WrongEverywhere()},
        {"no line ends", combo + "0000010000010000000000[Settings]CheckBox=1Left=5"},
        {"line ends alone", std::string(4096, '\r') + std::string(4096, '\n') + combo + "\r\r\r0000010000010000000000"},
    };
}

TEST(HostileSettings, EveryFixtureStartsShowsItsWindowAndExitsSavingSaneValues) {
    for (const Fixture& f : Fixtures()) {
        test::ProgramRun run("hostile", "", test::RunOptions::WithIni(f.ini));
        ASSERT_TRUE(run.process.started()) << f.name;
        std::vector<std::string> boxes;
        HWND main = MainWindowPastBoxes(run.process, boxes);
        ASSERT_NE(main, nullptr) << f.name << ": no main window";
        EXPECT_TRUE(boxes.empty()) << f.name << ": " << boxes.front();
        // On the screen, wherever the file put it.
        RECT r;
        GetWindowRect(main, &r);
        EXPECT_GT(r.right, GetSystemMetrics(SM_XVIRTUALSCREEN)) << f.name;
        EXPECT_LT(r.left, GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN)) << f.name;
        ASSERT_TRUE(CloseAndWait(run.process, main, boxes)) << f.name << ": did not exit";
        EXPECT_EQ(run.process.exitCode(), 0u) << f.name;
        EXPECT_TRUE(boxes.empty()) << f.name << ": " << boxes.front();
        EXPECT_EQ(run.Ini("Main", "ComboBox").size(), 22u) << f.name;
        ExpectSaneValues(run.ini, f.name);
    }
}

// Settings that cannot be written: the user is told once, and the program still starts and
// exits. The folder is read-only to everyone, the administrator included: writes_test.sh
// mounts it so and names it in VLM_READ_ONLY_FOLDER, with vlm.exe, vlm.dll and vlm.ini in it.
TEST(HostileSettings, SettingsThatCannotBeWrittenAreToldOnce) {
    char folder[MAX_PATH] = {};
    if (!GetEnvironmentVariableA("VLM_READ_ONLY_FOLDER", folder, sizeof folder))
        GTEST_SKIP() << "run by writes_test.sh, which makes a read-only folder";
    const std::string ini = std::string(folder) + "\\vlm.ini";
    const std::string before = test::ReadWholeFile(ini);
    std::vector<std::string> boxes;
    test::Process vlm(std::string(folder) + "\\vlm.exe", "",
                      {"VLM_DRY_RUN=" + test::NewScratchFolder("read-only") + "dry.log"});
    HWND main = MainWindowPastBoxes(vlm, boxes);
    ASSERT_NE(main, nullptr);
    // Start-up's errors are told once start-up is over, with the main window up.
    if (HWND box = vlm.WaitForWindow("Velmora", 10000, "#32770")) {
        boxes.push_back(test::MessageBoxText(box));
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        for (int waited = 0; waited < 2000 && IsWindow(box); waited += 50) Sleep(50);
    }
    // Its save at exit fails too, without a further word: the user has heard it.
    ASSERT_TRUE(CloseAndWait(vlm, main, boxes));
    EXPECT_EQ(vlm.exitCode(), 0u);
    for (const std::string& box : boxes) std::printf("told: %s\n", box.c_str());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("Changes to the settings will not be kept", 0), 0u) << boxes[0];
    EXPECT_NE(boxes[0].find(ini), std::string::npos) << boxes[0];
    EXPECT_EQ(test::ReadWholeFile(ini), before);
}

}  // namespace
}  // namespace vlm
