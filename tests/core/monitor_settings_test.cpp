/*
 * Exercises the four monitor dialogs and the process picker without a real window, using an
 * in-memory config, a scripted prompter and a fake system. A dialog is loaded from the config,
 * edited through State() and written back by Store(), so a second dialog on the same config shows
 * what was really kept. The number box is checked both when it is left and again on storing.
 * Capture and the picker are two other ways to fill in the program name, and neither writes to the
 * config.
 */
#include "core/editors/monitor_settings.h"

#include <gtest/gtest.h>

#include "core/editors/monitor_dialog.h"
#include "core/editors/process_picker.h"
#include "platform/fakes/fake_system.h"
#include "platform/fakes/memory_config_file.h"
#include "platform/fakes/scripted_prompter.h"

namespace vlm {
namespace {

using K = ScheduleKind;

const char* const kText137 = "Please enter the integer between 1 and 2147483647";

// --- CheckNumberBox ------------------------------------------------------------------------

TEST(CheckNumberBox, RefusesWhatIsNotAWholeNumberUpTo2147483647) {
    struct Case {
        const char* typed;
        bool accepted;
        const char* shown;  // the box's text afterwards
    };
    const Case cases[] = {
        {"3.5", false, "0"},       {"-1", false, "0"},  {"2147483648", false, "0"}, {"12345678901", false, "0"},
        {"abc", false, "0"},       {"1e3", false, "0"}, {"0", true, "0"},           {"2147483647", true, "2147483647"},
        {"  4096 ", true, "4096"},
    };
    // A refused entry is replaced by 0 and prompts once; an accepted one is silent, and "  4096 "
    // loses its blanks before it is shown and recorded.
    for (const auto& c : cases) {
        ScriptedPrompter prompter;
        // The history starts with one entry so that both outcomes show: an accepted number must
        // land above 77, a refused one must leave 77 alone.
        NumberBox box{c.typed, {"77"}};
        EXPECT_EQ(CheckNumberBox(box, prompter), c.accepted) << c.typed;
        EXPECT_EQ(box.text, c.shown) << c.typed;
        if (c.accepted) {
            EXPECT_TRUE(prompter.asked.empty()) << c.typed;
            EXPECT_EQ(box.history, (std::vector<std::string>{c.shown, "77"})) << c.typed;
        } else {
            // This has to be an ASSERT, because the next lines read asked[0], which does not exist
            // if no prompt came.
            ASSERT_EQ(prompter.asked.size(), 1u) << c.typed;
            EXPECT_EQ(prompter.asked[0].text, kText137);
            EXPECT_EQ(prompter.asked[0].icon, PromptIcon::Information);
            EXPECT_EQ(box.history, (std::vector<std::string>{"77"})) << c.typed;
        }
    }
}

// Blank input differs from a typed 0: both end as "0" without a prompt, but the typed 0 enters the
// history and the blank does not.
TEST(CheckNumberBox, AnEmptyBoxBecomesZeroSilentlyAndRecordsNothing) {
    ScriptedPrompter prompter;
    NumberBox box{"   ", {}};
    CheckNumberBox(box, prompter);
    EXPECT_EQ(box.text, "0");
    EXPECT_TRUE(box.history.empty());
    EXPECT_TRUE(prompter.asked.empty());
}

TEST(CheckNumberBox, HistoryIsNewestFirstWithoutRepeatsAndStopsAtNineteen) {
    ScriptedPrompter prompter;
    NumberBox box;
    for (int i = 1; i <= 25; ++i) {
        box.text = std::to_string(i * 100);
        CheckNumberBox(box, prompter);
    }
    // The values 100 to 1900 fill the nineteen places. 2000 to 2500 then find the list full and
    // are not recorded, so the oldest entries stay and the newest are left out.
    ASSERT_EQ(box.history.size(), 19u);
    // The first one is appended to the empty list, every later one goes on top.
    EXPECT_EQ(box.history.front(), "1900");
    EXPECT_EQ(box.history[17], "200");
    EXPECT_EQ(box.history.back(), "100");

    // A repeat of a known number leaves the order as it is, even when that number stands last.
    NumberBox small{"300", {"100", "200", "300"}};
    CheckNumberBox(small, prompter);  // already there: not moved
    EXPECT_EQ(small.history, (std::vector<std::string>{"100", "200", "300"}));
    EXPECT_EQ(small.text, "300");
}

// --- What each dialog shows ----------------------------------------------------------------

// A line as a reader sees it: labels by caption ("<" marks a label that names the control to
// its left), lists as Co(n) with their entries, the number box and te in braces.
std::string render(const MonitorLine& line) {
    std::string out;
    for (const auto& c : line) {
        if (!out.empty()) out += ' ';
        switch (c.type) {
            case MonitorControlType::Label: out += (c.namesLeft ? "<" : "") + c.caption; break;
            case MonitorControlType::NumberBox: out += "Co(" + std::to_string(c.index) + "){number}"; break;
            case MonitorControlType::TextBox: out += "{te}"; break;
            case MonitorControlType::List: {
                out += "Co(" + std::to_string(c.index) + ")[";
                bool numeric = true;
                // A list counts as numeric when every entry equals its own position. It is then
                // shortened to a range, so the 101 entries of the CPU percentage read as 0..100.
                for (size_t p = 0; p < c.entries.size(); ++p) numeric = numeric && c.entries[p] == std::to_string(p);
                if (numeric) {
                    out += "0.." + std::to_string(c.entries.size() - 1);
                } else {
                    // Other lists are spelled out with slashes, which makes a changed wording or a
                    // changed order of the entries show up in the comparison.
                    for (size_t p = 0; p < c.entries.size(); ++p) out += (p ? "/" : "") + c.entries[p];
                }
                out += "]";
                break;
            }
        }
    }
    return out;
}

TEST(MonitorForm, EachDialogReadsAsSentencesInItsOrder) {
    // Shared by the memory, CPU and network dialogs. The program dialog has its own line below,
    // because its minutes and seconds run to 99 instead of 59.
    const std::string span59 = "Co(0)[0..99] <&hours Co(1)[0..59] <&minutes Co(2)[0..59] <&seconds";
    struct Case {
        K kind;
        const char* name;
        const char* caption;
        std::vector<std::string> lines;
        bool programTools;
    };
    const Case cases[] = {
        {K::MonitorMemory,
         "FrmNcjc",
         "Monitor memory",
         {"Start tasks when detecting the available physical memor&y Co(3)[More than/Less than]",
          "Co(4){number} <&KB for " + span59},
         false},
        {K::MonitorCpu,
         "FrmCPUjc",
         "Monitor CPU",
         {"Start tasks when detecting CPU Usag&e Co(3)[More than/Less than]", "Co(4)[0..100] <&% for " + span59},
         false},
        {K::MonitorNetwork,
         "FrmWljc",
         "Monitor network",
         {"Start tasks when detectin&g Co(3)[Download/Upload] Co(4)[More than/Less than]",
          "Co(5){number} <&KB/s for " + span59},
         false},
        {K::MonitorProgram,
         "FrmCxjc",
         "Monitor program",
         {"Start tasks when detecting the specified prog&ram Co(3)[Running/Closing]",
          "for Co(0)[0..99] <&hours Co(1)[0..99] <&minutes Co(2)[0..99] <&seconds",
          "The program to be monitor&ed {te}"},
         true},
    };
    // The Co numbers are not the reading order: Co(3) opens the sentence of each dialog while the
    // time lists are 0 to 2. The stored positions follow the numbers, so renumbering a control
    // would change what saved settings mean.
    for (const auto& c : cases) {
        MonitorForm form = MonitorFormFor(c.kind);
        EXPECT_EQ(form.name, c.name);
        EXPECT_EQ(form.caption, c.caption);
        EXPECT_EQ(form.programTools, c.programTools) << c.name;
        std::vector<std::string> lines;
        for (const auto& line : form.lines) lines.push_back(render(line));
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

// --- What each dialog stores and restores --------------------------------------------------

struct DialogWorld {
    // All dialogs opened from one world share this config, so calling open() twice stands for
    // closing a dialog and opening it again. A new world for each case keeps stored values from
    // reaching the next one.
    MemoryConfigFile config;
    ScriptedPrompter prompter;
    FakeSystem system;
    // A dialog as it is loaded on opening.
    MonitorDialogModel open(K kind) {
        MonitorDialogModel dialog(config, prompter, system, kind);
        dialog.Load();
        return dialog;
    }
};

TEST(MonitorDialog, FirstOpeningShowsTheDefaults) {
    struct Case {
        K kind;
        std::vector<int> positions;
    };
    // The positions are hours, minutes, seconds, then the remaining lists. Memory has four because
    // its fifth control is the number box, whereas the CPU percentage is itself a list and makes
    // five.
    const Case cases[] = {{K::MonitorMemory, {0, 0, 59, 0}},
                          {K::MonitorCpu, {0, 0, 59, 0, 0}},
                          {K::MonitorNetwork, {0, 0, 59, 0, 0}},
                          {K::MonitorProgram, {0, 0, 59, 0}}};
    for (const auto& c : cases) {
        DialogWorld w;
        MonitorDialogModel dialog = w.open(c.kind);
        EXPECT_EQ(dialog.State().positions, c.positions) << ScheduleName(c.kind);
        EXPECT_EQ(dialog.State().threshold.text, "0");
        EXPECT_TRUE(dialog.State().threshold.history.empty());
        EXPECT_EQ(dialog.State().programName, "");
        // Loading defaults must not save them; the config stays untouched until Store().
        EXPECT_EQ(w.config.writes(), 0);
    }
}

TEST(MonitorDialog, OkStoresEveryListAndTheBoxesAndTheNextOpeningShowsThem) {
    struct Case {
        K kind;
        std::vector<int> positions;
        std::string typed;  // number box or te
        const char* section;
        std::string comboBox;
        const char* textSection;  // where the typed text goes
        const char* textKey;
        std::string storedText;
    };
    // ComboBox joins the positions as fixed-width numbers without separators. Two digits are
    // enough for most dialogs, so {1, 2, 3, 1} becomes 01020301, but the CPU percentage can reach
    // 100 and all its fields take three: {2, 30, 45, 1, 100} becomes 002030045001100. In the
    // history sections key 0 holds the box's text and the keys from 1 its history, so the memory
    // case checks the history and the network case the text.
    const Case cases[] = {
        {K::MonitorMemory,
         {1, 2, 3, 1},
         "2048",
         "Monitor memory",
         "01020301",
         "History of memory inspecting",
         "1",
         "2048"},
        {K::MonitorCpu, {2, 30, 45, 1, 100}, "", "Monitor CPU", "002030045001100", nullptr, nullptr, ""},
        {K::MonitorNetwork,
         {0, 0, 5, 1, 1},
         "64",
         "Monitor network",
         "0000050101",
         "History of network inspecting",
         "0",
         "64"},
        {K::MonitorProgram,
         {0, 99, 99, 1},
         "  Report - Notepad  ",
         "Monitor program",
         "00999901",
         "Monitor program",
         "TextBox",
         "Report - Notepad"},
    };
    for (const auto& c : cases) {
        DialogWorld w;
        MonitorDialogModel dialog = w.open(c.kind);
        // SetPosition reports whether it took the position; a refusal stops the test here, before
        // a later comparison fails for a less obvious reason.
        for (size_t i = 0; i < c.positions.size(); ++i)
            ASSERT_TRUE(dialog.State().SetPosition(i, c.positions[i])) << c.section << " " << i;
        if (dialog.HasNumberBox()) dialog.State().threshold.text = c.typed;
        if (c.kind == K::MonitorProgram) dialog.State().programName = c.typed;
        dialog.Store();
        EXPECT_TRUE(w.prompter.asked.empty());
        // The fallback text tells a key that was never written from one that was written empty.
        EXPECT_EQ(w.config.ReadConfigText(c.section, "ComboBox", "<missing>"), c.comboBox) << c.section;
        // The CPU dialog has no typed text, so its null section must be skipped before the read.
        if (c.textSection) {
            EXPECT_EQ(w.config.ReadConfigText(c.textSection, c.textKey, "<missing>"), c.storedText);
        }

        // A second dialog on the same config proves that the values came from storage and not from
        // the first dialog's state. The typed number is now also the one history entry, because
        // Store() ran the number check.
        MonitorDialogModel again = w.open(c.kind);
        EXPECT_EQ(again.State().positions, c.positions) << c.section;
        if (again.HasNumberBox()) {
            EXPECT_EQ(again.State().threshold.text, c.storedText);
            EXPECT_EQ(again.State().threshold.history, (std::vector<std::string>{c.storedText}));
        }
        if (c.kind == K::MonitorProgram) {
            // The program name comes back without the blanks typed around it.
            EXPECT_EQ(again.State().programName, c.storedText);
        }
    }
}

TEST(MonitorDialog, DamagedStoredValuesFallBack) {
    DialogWorld w;
    auto& config = w.config;
    // Five lists at three digits need fifteen characters, and this has five.
    config.WriteConfigValue("Monitor CPU", "ComboBox", "00100");  // wrong length: all defaults
    // 9 is no direction and 5 no comparison: those two lists keep their defaults.
    config.WriteConfigValue("Monitor network", "ComboBox", "0102030905");
    config.WriteConfigValue("History of network inspecting", "1", "5");
    config.WriteConfigValue("History of network inspecting", "2", "");  // empty entries are skipped
    config.WriteConfigValue("History of network inspecting", "3", "7");
    EXPECT_EQ(w.open(K::MonitorCpu).State().positions, (std::vector<int>{0, 0, 59, 0, 0}));
    MonitorDialogModel network = w.open(K::MonitorNetwork);
    // Fields are judged one by one once the length is right: 01, 02 and 03 are kept while 09 and
    // 05 fall back to 0.
    EXPECT_EQ(network.State().positions, (std::vector<int>{1, 2, 3, 0, 0}));
    EXPECT_EQ(network.State().threshold.history, (std::vector<std::string>{"5", "7"}));
    // Key 0 was never written, so the text is the default and is not taken from the newest history
    // entry.
    EXPECT_EQ(network.State().threshold.text, "0");
}

TEST(MonitorDialog, LeavingTheNumberBoxChecksItAndOkChecksAgainBeforeStoring) {
    DialogWorld w;
    auto& config = w.config;
    auto& prompter = w.prompter;
    MonitorDialogModel memory = w.open(K::MonitorMemory);
    memory.State().threshold.text = "3.5";
    memory.NumberBoxLeft();
    EXPECT_EQ(memory.State().threshold.text, "0");
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].text, kText137);
    EXPECT_EQ(config.writes(), 0);  // leaving the box stores nothing

    memory.State().threshold.text = "-1";
    // Store() without leaving the box first must still catch the bad number. It prompts a second
    // time, then goes on and stores the 0 that replaced -1; a refused entry adds no history, so
    // key 1 stays absent.
    memory.Store();
    EXPECT_EQ(prompter.asked.size(), 2u);
    EXPECT_EQ(config.ReadConfigText("History of memory inspecting", "0", "<missing>"), "0");
    EXPECT_FALSE(config.HasKey("History of memory inspecting", "1"));

    MonitorDialogModel cpu = w.open(K::MonitorCpu);  // no number box
    // Without a number box this call does nothing, and the prompt count stays at 2.
    cpu.NumberBoxLeft();
    EXPECT_EQ(prompter.asked.size(), 2u);
}

TEST(MonitorDialog, CaptureTakesTheFocusWindowTitleWhileItRuns) {
    DialogWorld w;
    auto& system = w.system;
    auto& prompter = w.prompter;
    MonitorDialogModel program = w.open(K::MonitorProgram);
    EXPECT_FALSE(program.Capturing());
    // The caption names what the next click will do, so it offers to start while capture is off
    // and to stop while it runs.
    EXPECT_EQ(program.CaptureCaption(), "S&tart capture the program name automatically");
    program.ToggleCapture();
    EXPECT_TRUE(program.Capturing());
    EXPECT_EQ(program.CaptureCaption(), "S&top auto capture program name");

    system.foregroundTitle = "Untitled - Notepad";
    // CaptureTick returns true when it changed the program name. The three ticks that follow
    // return false and leave the captured title in place.
    EXPECT_TRUE(program.CaptureTick(42, false));
    EXPECT_EQ(program.State().programName, "Untitled - Notepad");
    EXPECT_FALSE(program.CaptureTick(42, false));  // the same title again
    system.foregroundTitle = "";                   // the dialog itself, or a window without a title
    EXPECT_FALSE(program.CaptureTick(42, false));
    system.foregroundTitle = "Add process";  // the dialog's own picker in front
    EXPECT_FALSE(program.CaptureTick(42, true));
    EXPECT_EQ(program.State().programName, "Untitled - Notepad");

    program.ToggleCapture();
    EXPECT_EQ(program.CaptureCaption(), "S&tart capture the program name automatically");
    program.ProcessesPicked({"explorer.exe"});
    EXPECT_EQ(program.State().programName, "explorer.exe");
    // An empty pick keeps the earlier name instead of clearing it.
    program.ProcessesPicked({});
    EXPECT_EQ(program.State().programName, "explorer.exe");

    program.Help();
    ASSERT_EQ(prompter.asked.size(), 1u);
    // Searching backwards from position 0 can match at the start alone, which makes this a prefix
    // test that leaves the rest of the help text free to change.
    EXPECT_EQ(prompter.asked[0].text.rfind("This function can capture the name of most programs", 0), 0u);
    EXPECT_EQ(prompter.asked[0].icon, PromptIcon::Information);
    // Capturing, picking and asking for help change the dialog's state but store nothing.
    EXPECT_EQ(w.config.writes(), 0);
}

// --- The process picker --------------------------------------------------------------------

TEST(ProcessPicker, LabelAndWarningFollowTheTarget) {
    FakeSystem system;
    ProcessPicker monitor(system, ProcessPickerTarget::ProgramMonitor);
    EXPECT_EQ(monitor.ListLabel(), "&Process list:");
    EXPECT_FALSE(monitor.ShowsWarning());
    // No value here means that this target asks for no shortened list, unlike the close-program
    // target below, which also shows the warning.
    EXPECT_EQ(monitor.ShortListHeightTwips(), std::nullopt);
    ProcessPicker closing(system, ProcessPickerTarget::CloseProgramList);
    EXPECT_EQ(closing.ListLabel(), "&Process list(Multiple-choice):");
    EXPECT_TRUE(closing.ShowsWarning());
    EXPECT_EQ(closing.ShortListHeightTwips(), 3570);
}

TEST(ProcessPicker, AddGivesTheFocusedNameToTheMonitorAndEverySelectedNameToTheList) {
    FakeSystem system;
    system.processes = {{4, "System"}, {8, "explorer.exe"}, {12, "notepad.exe"}, {16, "calc.exe"}};
    struct Case {
        ProcessPickerTarget target;
        // Indices into the names that Refresh() returns, given in the order they were selected.
        std::vector<int> selected;
        int focused;
        std::vector<std::string> picked;
    };
    const auto M = ProcessPickerTarget::ProgramMonitor, L = ProcessPickerTarget::CloseProgramList;
    const Case cases[] = {
        {M, {1, 2, 3}, 2, {"notepad.exe"}},
        {M, {0}, 3, {"calc.exe"}},  // the focused line counts, selected or not
        {M, {}, 1, {}},
        {L, {3, 1, 2}, 1, {"explorer.exe", "notepad.exe", "calc.exe"}},
        {L, {}, 0, {}},
        {L, {7}, 7, {}},
    };
    for (const auto& c : cases) {
        ProcessPicker picker(system, c.target);
        // Refresh() comes first because it reads the processes into the list that the indices
        // below refer to.
        EXPECT_EQ(picker.Refresh(), (std::vector<std::string>{"System", "explorer.exe", "notepad.exe", "calc.exe"}));
        EXPECT_EQ(picker.Picked(c.selected, c.focused), c.picked);
    }
    system.processes.clear();
    ProcessPicker empty(system, M);
    empty.Refresh();
    EXPECT_TRUE(empty.Picked({0}, 0).empty());
}

}  // namespace
}  // namespace vlm
