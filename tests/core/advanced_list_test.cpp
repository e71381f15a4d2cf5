// The advanced task list: entry texts and codes, mta.txt, the settings files and
// PerEntryData, and the editor's rules for them.
#include <gtest/gtest.h>

#include "core/config/config_store.h"
#include "core/editors/advanced_editor.h"
#include "core/editors/advanced_list.h"
#include "core/editors/grid_editor.h"
#include "platform/fakes/fake_clock.h"
#include "support/fake_list_services.h"
#include "test_support.h"

namespace vlm {
namespace {

using T = TaskKind;

const char kLockText[] = "Yearly Monthly Mon. 8Hour 30Minute Per sec.     Lock     task code:----003209310004";
const char kShutdownText[] =
    "2005Year 12Month 31Date 23Hour 59Minute 0Second     Shutdown     task code:2005123124600100";
const char kMta[] = "C:\\App\\mta.txt";
const char kEntryFolder[] = "C:\\App\\Multi-Running(advanced)";
const char kWorkFolder[] = "C:\\App\\Multi-Running(advanced)\\temp";

TEST(AdvancedEntries, TextsAndCodesOfTheBoxes) {
    struct Case {
        EntryBoxes boxes;
        const char* text;
    } cases[] = {
        {{"2005", {12, 31, 24, 60, 1, 0}}, kShutdownText},
        {{"Yearly", {0, 32, 9, 31, 0, 4}}, kLockText},
        {{"1999", {1, 1, 1, 1, 1, 11}},
         "1999Year 1Month 1Date 0Hour 0Minute 0Second     Time synchronization     task code:1999010101010111"},
        {{"0005", {0, 38, 0, 0, 0, 10}},
         "0005Year Monthly Sun. Hourly Minutely Per sec.     Reminder     task code:0005003800000010"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EntryText(c.boxes), c.text);
        const std::string code = CodeOfText(c.text);
        EXPECT_EQ(BuildTaskCode(c.boxes), code);
        EXPECT_EQ(BoxesFromCode(code), c.boxes) << code;
    }
    EXPECT_EQ(SettingsFileName("----003209310004", 4711), "----003209310004-04711.txt");
    // Positions no box has come back as the every-value entry.
    EXPECT_EQ(BoxesFromCode("----13xx99000012").positions, (std::array<int, 6>{0, 0, 0, 0, 0, 0}));
}

class AdvancedFiles : public ::testing::Test, public test::FakeListServices {
protected:
    std::vector<AdvancedEntry> read() {
        std::vector<AdvancedEntry> entries;
        ReadAdvancedList(s, kMta, entries);
        return entries;
    }
    std::string work(const std::string& name) const { return std::string(kWorkFolder) + "\\" + name; }
    std::string committed(const std::string& name) const { return std::string(kEntryFolder) + "\\" + name; }

    ListServices& s = lists;
    ErrorRecorder errors;
};

TEST_F(AdvancedFiles, AHandWrittenListLoadsWithItsEntryTexts) {
    files.Put(kMta, std::string("100000") + kLockText + "\r\n  004711 " + kShutdownText + "  \r\n1short\r\n\r\n");
    const std::vector<AdvancedEntry> entries = read();
    EXPECT_EQ(entries, (std::vector<AdvancedEntry>{{true, 0, kLockText}, {false, 4711, kShutdownText}}));
    EXPECT_TRUE(errors.errors.empty());
    EXPECT_EQ(CheckedRunEntries(entries), (std::vector<AdvancedRunEntry>{{"----003209310004", 0}}));

    // Written back in the same form; an empty list is one empty line, which reads as none.
    EXPECT_EQ(FormatAdvancedList(entries), std::string("100000") + kLockText + "\r\n004711" + kShutdownText + "\r\n");
    std::vector<AdvancedEntry> none;
    EXPECT_EQ(FormatAdvancedList(none), "\r\n");
    ParseAdvancedList("\r\n", none);
    EXPECT_TRUE(none.empty());
}

TEST_F(AdvancedFiles, DamagedLinesAreReportedOnceAndTheRestLoads) {
    files.Put(kMta,
              std::string("x00000") + kLockText + "\r\n1a4711" + kShutdownText + "\r\n000042" + kLockText + "\r\n");
    const std::vector<AdvancedEntry> entries = read();
    EXPECT_EQ(entries,
              (std::vector<AdvancedEntry>{{false, 0, kLockText}, {true, 0, kShutdownText}, {false, 42, kLockText}}));
    ASSERT_EQ(errors.errors.size(), 1u);
    EXPECT_NE(errors.errors[0].find("2 lines"), std::string::npos) << errors.errors[0];
    EXPECT_NE(errors.errors[0].find(kMta), std::string::npos) << errors.errors[0];
}

TEST_F(AdvancedFiles, AReadOnlyListIsRewrittenOnlyAfterYesAndStaysReadOnly) {
    const std::vector<AdvancedEntry> entries{{true, 0, kLockText}};
    files.Put(kMta, "old\r\n", kAttrReadOnly | kAttrHidden);
    prompter.answers = {PromptAnswer::No};
    WriteAdvancedList(s, entries);
    EXPECT_EQ(files.Content(kMta), "old\r\n");
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].text,
              std::string("The software detect the file to save the content of the list is read only. Do you continue "
                          "to save to this file? Flie path and file name:") +
                  kMta);

    prompter.answers = {PromptAnswer::Yes};
    WriteAdvancedList(s, entries);
    EXPECT_EQ(files.Content(kMta), FormatAdvancedList(entries));
    EXPECT_EQ(*files.Attributes(kMta), kAttrReadOnly | kAttrHidden);
    EXPECT_TRUE(errors.errors.empty());
}

TEST_F(AdvancedFiles, AFailedWriteLeavesTheOldListWhole) {
    files.Put(kMta, "100000old entry text\r\n");
    files.failingPaths.insert(kMta);
    WriteAdvancedList(s, {{true, 0, kLockText}});
    EXPECT_EQ(files.Content(kMta), "100000old entry text\r\n");
    EXPECT_EQ(errors.errors.size(), 1u);
}

TEST_F(AdvancedFiles, PerEntryDataPresetsAndTheWorkingCopyFirst) {
    struct Case {
        const char* name;
        std::vector<std::string> data;
    } presets[] = {
        {"----000000000010", {"", "0", "1", "0", "0", ""}},
        {"----000000000004-00017", {"0"}},
        {"----000000000005", {""}},
    };
    for (const auto& c : presets) {
        LoadPerEntryData(s, c.name);
        EXPECT_EQ(perEntry.PerEntryData, c.data) << c.name;
    }
    const std::string name = "----000000000005-00017";
    files.Put(committed(name + ".txt"), "1committed.exe\r\n");
    LoadPerEntryData(s, name);
    EXPECT_EQ(perEntry.PerEntryData, (std::vector<std::string>{"1committed.exe"}));
    perEntry.workingCopiesOpen = true;  // as while the editor is loaded
    files.Put(work(name + ".txt"), " 1 working.exe \r\n0other.exe");
    LoadPerEntryData(s, name);
    EXPECT_EQ(perEntry.PerEntryData, (std::vector<std::string>{" 1 working.exe ", "0other.exe"}));
    files.Put(work(name + ".txt"), "");  // an empty file keeps the presets
    LoadPerEntryData(s, name);
    EXPECT_EQ(perEntry.PerEntryData, (std::vector<std::string>{""}));
    perEntry.workingCopiesOpen = false;

    // A fired entry has its settings active exactly between Begin and End.
    StoredEntrySettings settings(s);
    files.Put(committed("----000000000010-00003.txt"), "Tea||is ready\r\n5\r\n1\r\n0\r\n0\r\n\r\n");
    settings.Begin("----000000000010-00003");
    EXPECT_TRUE(perEntry.PerEntryDataActive);
    EXPECT_EQ(perEntry.PerEntryData, (std::vector<std::string>{"Tea||is ready", "5", "1", "0", "0", ""}));
    settings.End();
    EXPECT_FALSE(perEntry.PerEntryDataActive);
}

// --- The editor ---------------------------------------------------------------------------

class AdvancedEditor : public AdvancedFiles {
protected:
    FakeClock clock{LocalTime{2026, 12, 15, 9, 5, 7, 0}};
    AppSettings settings = AppSettings::Defaults();
    std::vector<std::string> opened;  // the settings windows opened, with the mode they saw
    // What the next settings window stores (none: it is cancelled).
    std::optional<std::vector<std::string>> stores;
    std::deque<double> draws;
    AdvancedEditorModel model{s, clock, settings, [this](TaskKind kind) {
                                  opened.push_back(TaskName(kind) + (perEntry.PerEntryDataActive ? " active" : ""));
                                  if (!stores) return;
                                  perEntry.PerEntryData = *stores;
                                  perEntry.PerEntryDataChanged = true;
                              }};

    AdvancedEditor() {
        model.SetRandom([this] {
            const double d = draws.empty() ? 0.0 : draws.front();
            if (!draws.empty()) draws.pop_front();
            return d;
        });
    }
    void choose(std::initializer_list<std::pair<int, int>> boxes) {
        for (auto [box, position] : boxes) model.ChooseBox(box, position);
    }
};

TEST_F(AdvancedEditor, OpensOnTheStoredCombinationOrOnNow) {
    model.Load();
    EXPECT_EQ(model.Code(), "----001510060800");  // today, 09:05:07, Shutdown
    EXPECT_EQ(model.Boxes().year, "Yearly");
    EXPECT_FALSE(model.SettingsEnabled());
    EXPECT_EQ(helpers.foldersMade, std::vector<std::string>{kWorkFolder});

    for (const char* stored : {"----00151006080", "----0015100608000"}) {  // 15 and 17 characters
        config.WriteConfigValue("Multi-Running(advanced)", "ComboBox", stored);
        model.Load();
        EXPECT_EQ(model.Code(), "----001510060800") << stored;
    }
    config.WriteConfigValue("Multi-Running(advanced)", "ComboBox", "1999123209310008");
    model.Load();
    EXPECT_EQ(model.Boxes(), (EntryBoxes{"1999", {12, 32, 9, 31, 0, 8}}));
    EXPECT_TRUE(model.SettingsEnabled());
    EXPECT_TRUE(prompter.asked.empty());
}

TEST_F(AdvancedEditor, TheYearBoxTakesOnlyWholeNumbersOfUpToFourDigits) {
    model.Load();
    struct Case {
        const char* typed;
        const char* year;
        size_t boxes;  // text 141 shown
    } cases[] = {{"20a5", "Yearly", 1}, {"abcde", "Yearly", 6}, {" 2005 ", "2005", 0},
                 {"", "Yearly", 0},     {"0005", "0005", 0},    {"12345", "Yearly", 1}};
    for (const auto& c : cases) {
        prompter.asked.clear();
        model.YearTextChanged(c.typed);
        EXPECT_EQ(model.Boxes().year, c.year) << c.typed;
        EXPECT_EQ(prompter.asked.size(), c.boxes) << c.typed;
        for (const auto& q : prompter.asked) EXPECT_EQ(q.text, "Please enter the integer between 1 and 9999");
    }
    model.YearTextChanged("2005");
    EXPECT_EQ(model.Code().substr(0, 4), "2005");
}

TEST_F(AdvancedEditor, SettingsGoToThePendingFileAndEachAddGetsItsOwnCopy) {
    model.Load();
    choose({{5, 4}});  // Lock
    ASSERT_TRUE(model.SettingsEnabled());
    stores = std::vector<std::string>{"1C:\\sea.bmp", "0C:\\sky.gif", "4"};
    model.Settings();
    EXPECT_EQ(opened, std::vector<std::string>{"Lock active"});
    EXPECT_FALSE(perEntry.PerEntryDataActive);
    EXPECT_FALSE(perEntry.PerEntryDataChanged);
    const std::string code = model.Code();
    EXPECT_EQ(files.Content(work(code + ".txt")), "1C:\\sea.bmp\r\n0C:\\sky.gif\r\n4\r\n");

    // The second draw clashes with the first Add's number, the third with a committed file.
    files.Put(committed(SettingsFileName(code, 16384)), "committed\r\n");
    draws = {0.5, 0.5, 0.25, 0.75};
    model.Add();
    model.Add();
    ASSERT_EQ(model.Entries().size(), 2u);
    EXPECT_EQ(model.Entries()[0].SettingsNumber, 32768);
    EXPECT_EQ(model.Entries()[1].SettingsNumber, 49151);
    for (int n : {32768, 49151})
        EXPECT_EQ(files.Content(work(SettingsFileName(code, n))), "1C:\\sea.bmp\r\n0C:\\sky.gif\r\n4\r\n") << n;
    EXPECT_TRUE(files.Exists(work(code + ".txt")));  // for a further Add

    // A window cancelled changes nothing.
    stores.reset();
    model.Settings();
    EXPECT_EQ(files.Content(work(code + ".txt")), "1C:\\sea.bmp\r\n0C:\\sky.gif\r\n4\r\n");
    EXPECT_TRUE(errors.errors.empty());
}

TEST_F(AdvancedEditor, ChosenSettingsFollowTheCombinationWhenTheHourChanges) {
    model.Load();
    choose({{5, 5}, {2, 9}});  // Close program at 08 h
    stores = std::vector<std::string>{"1notepad.exe"};
    model.Settings();
    choose({{2, 22}});  // 21 h
    model.Add();
    const AdvancedEntry& entry = model.Entries().at(0);
    EXPECT_NE(entry.text.find(" 21Hour "), std::string::npos);
    EXPECT_EQ(files.Content(work(SettingsFileName(CodeOfText(entry.text), entry.SettingsNumber))), "1notepad.exe\r\n");
    // A kind without settings keeps number 0 and has no file.
    choose({{5, 9}});
    EXPECT_FALSE(model.SettingsEnabled());
    model.Add();
    EXPECT_EQ(model.Entries().at(1).SettingsNumber, 0);
}

TEST_F(AdvancedEditor, ReplaceGivesANumberZeroEntryItsSettingsAndOkCommitsThem) {
    model.Load();
    choose({{5, 8}});  // Open file, no settings yet
    model.Add();
    EXPECT_EQ(model.Entries().at(0).SettingsNumber, 0);
    stores = std::vector<std::string>{"1C:\\plan.doc"};
    model.Settings();
    model.Replace(std::nullopt);  // nothing focused: nothing happens
    EXPECT_FALSE(files.Exists(work(SettingsFileName(model.Code(), 0))));
    model.Replace(0);
    const std::string name = SettingsFileName(model.Code(), 0);
    EXPECT_EQ(files.Content(work(name)), "1C:\\plan.doc\r\n");

    // A committed file no entry names any more goes at the commit.
    files.Put(committed("----000000000010-00009.txt"), "stale\r\n");
    model.Store();
    EXPECT_EQ(files.Content(committed(name)), "1C:\\plan.doc\r\n");
    EXPECT_FALSE(files.Exists(committed("----000000000010-00009.txt")));
    EXPECT_EQ(files.Content(kMta), "100000" + model.Entries()[0].text + "\r\n");
    EXPECT_EQ(config.ReadConfigText("Multi-Running(advanced)", "ComboBox", ""), model.Code());
    // The entry fires with them.
    LoadPerEntryData(s, CodeOfText(model.Entries()[0].text) + "-00000");
    EXPECT_EQ(perEntry.PerEntryData, std::vector<std::string>{"1C:\\plan.doc"});
}

TEST_F(AdvancedEditor, FilesOfRemovedEntriesGoOnlyOnceTheListIsOnDisk) {
    const std::string lock = "----003209310004-00017.txt", shutdown = "2005123124600100-00009.txt";
    const std::string oldList = std::string("100017") + kLockText + "\r\n000009" + kShutdownText + "\r\n";
    struct Case {
        const char* how;
        bool failing, readOnly;
        bool stored, listWritten, lockCommitted, shutdownKept;
        size_t errorsTold;
    } cases[] = {
        {"write fails", true, false, false, false, false, true, 1},
        {"read-only, No", false, true, true, false, true, true, 0},
        {"written", false, false, true, true, true, false, 0},
    };
    for (const auto& c : cases) {
        files.files.clear();
        files.failingPaths.clear();
        errors.errors.clear();
        files.Put(kMta, oldList, c.readOnly ? kAttrReadOnly : kAttrNormal);
        files.Put(committed(lock), "1C:\\sea.bmp\r\n0\r\n");
        files.Put(committed(shutdown), "\r\n");
        prompter.answers = {PromptAnswer::No};
        model.Load();
        if (c.failing) files.failingPaths.insert(kMta);
        model.UseEntry(0);
        stores = std::vector<std::string>{"1C:\\other.bmp", "0"};
        model.Settings();
        model.Replace(0);
        model.SetChecked(1, false);
        model.DeleteUnchecked();

        EXPECT_EQ(model.Store(), c.stored) << c.how;
        EXPECT_EQ(files.Content(kMta) != oldList, c.listWritten) << c.how;
        EXPECT_EQ(files.Content(committed(lock)) == "1C:\\other.bmp\r\n0\r\n", c.lockCommitted) << c.how;
        EXPECT_EQ(files.Exists(committed(shutdown)), c.shutdownKept) << c.how;
        EXPECT_EQ(errors.errors.size(), c.errorsTold) << c.how;
        model.Unload();
    }
}

TEST_F(AdvancedEditor, WorkingCopiesLeftByAKilledEditorAreNeverUsed) {
    // An edit the program was killed in: the list names the entry, its committed settings
    // close notepad, the unconfirmed working copy closes explorer.
    const std::string name = "----003209310005-00017";
    files.Put(kMta, "100017Yearly Monthly Mon. 8Hour 30Minute Per sec.     Close program     task code:" +
                        name.substr(0, 16) + "\r\n");
    files.Put(committed(name + ".txt"), "1notepad.exe\r\n");
    files.Put(work(name + ".txt"), "1explorer.exe\r\n");
    files.Put(work("----003209310005.txt"), "1explorer.exe\r\n");

    // The next run fires the entry with what was committed.
    StoredEntrySettings firing(s);
    firing.Begin(name);
    EXPECT_EQ(perEntry.PerEntryData, std::vector<std::string>{"1notepad.exe"});
    firing.End();

    // The editor opens on the committed settings and starts with an empty WorkFolder.
    model.Load();
    EXPECT_EQ(files.FileNames(kWorkFolder, ".txt"), std::vector<std::string>{});
    model.UseEntry(0);
    model.Settings();  // the combination's pending file was left too: presets instead
    EXPECT_EQ(perEntry.PerEntryData, std::vector<std::string>{""});
    model.Store();
    EXPECT_EQ(files.Content(committed(name + ".txt")), "1notepad.exe\r\n");

    // While it is open, what it wrote is what a firing sees; once closed, no longer.
    stores = std::vector<std::string>{"1calc.exe"};
    model.Settings();
    model.Replace(0);
    firing.Begin(name);
    EXPECT_EQ(perEntry.PerEntryData, std::vector<std::string>{"1calc.exe"});
    firing.End();
    model.Unload();
    firing.Begin(name);
    EXPECT_EQ(perEntry.PerEntryData, std::vector<std::string>{"1notepad.exe"});
    firing.End();
    EXPECT_TRUE(errors.errors.empty());
}

TEST_F(AdvancedEditor, CancelLeavesTheListAndTheCommittedFilesAsTheyWere) {
    files.Put(kMta, std::string("100017") + kLockText + "\r\n");
    files.Put(committed("----003209310004-00017.txt"), "1C:\\sea.bmp\r\n0\r\n");
    model.Load();
    ASSERT_EQ(model.Entries().size(), 1u);
    model.UseEntry(0);
    stores = std::vector<std::string>{"1C:\\other.bmp", "0"};
    model.Settings();
    model.Replace(0);
    model.Add();
    model.Unload();
    EXPECT_EQ(files.Content(kMta), std::string("100017") + kLockText + "\r\n");
    EXPECT_EQ(files.Content(committed("----003209310004-00017.txt")), "1C:\\sea.bmp\r\n0\r\n");
    EXPECT_EQ(files.FileNames(kWorkFolder, ".txt"), std::vector<std::string>{});
    EXPECT_EQ(files.FileNames(kEntryFolder, ".txt"), std::vector<std::string>{"----003209310004-00017.txt"});
}

TEST_F(AdvancedEditor, ExportAndImportCarryTheSettingsFiles) {
    files.Put(kMta, std::string("100017") + kLockText + "\r\n004711" + kShutdownText + "\r\n");
    files.Put(committed("----003209310004-00017.txt"), "1C:\\sea.bmp\r\n0\r\n");
    model.Load();
    dialogs.answers = {std::string("D:\\Backup\\week.txt") + '\0'};
    model.Export(0);
    EXPECT_EQ(files.Content("D:\\Backup\\week.txt"), *files.Content(kMta));
    EXPECT_EQ(files.Content("D:\\Backup\\Multi-Running(advanced)\\----003209310004-00017.txt"),
              "1C:\\sea.bmp\r\n0\r\n");

    // Another installation.
    MemoryFileStore otherFiles;
    otherFiles.files = {{"D:\\Backup\\week.txt", files.files["D:\\Backup\\week.txt"]},
                        {"D:\\Backup\\Multi-Running(advanced)\\----003209310004-00017.txt",
                         files.files["D:\\Backup\\Multi-Running(advanced)\\----003209310004-00017.txt"]}};
    FakeFileHelpers otherHelpers;
    otherHelpers.store = &otherFiles;
    PerEntryState otherEntry;
    ListServices other{otherFiles, prompter, config, otherHelpers, dialogs, otherEntry, "E:\\Velmora\\", ansi};
    AdvancedEditorModel importer(other, clock, settings, [](TaskKind) {});
    importer.Load();
    dialogs.answers = {std::string("D:\\Backup\\week.txt") + '\0'};
    importer.Import(0);
    importer.Store();
    EXPECT_EQ(otherFiles.Content("E:\\Velmora\\mta.txt"), *files.Content(kMta));
    EXPECT_EQ(otherFiles.Content("E:\\Velmora\\Multi-Running(advanced)\\----003209310004-00017.txt"),
              "1C:\\sea.bmp\r\n0\r\n");
    EXPECT_TRUE(errors.errors.empty());
}

TEST_F(AdvancedEditor, ImportTakesOnlyLinesThatEndInATaskCode) {
    // A file name is made from each line's code: these would reach outside the folders.
    const std::string beside = "D:\\Backup\\Multi-Running(advanced)\\";
    files.Put("D:\\Backup\\week.txt", std::string("100017") + kLockText +
                                            "\r\n100001Lock     task code:..\\..\\..\\Windows\r\n"
                                            "100002Lock     task code:----0032093100:4\r\n");
    files.Put(beside + "----003209310004-00017.txt", "1C:\\sea.bmp\r\n0\r\n");
    files.Put(beside + "..\\..\\..\\Windows-00001.txt", "1C:\\evil.bmp\r\n0\r\n");
    model.Load();
    dialogs.answers = {std::string("D:\\Backup\\week.txt") + '\0'};
    model.Import(0);
    ASSERT_EQ(model.Entries().size(), 1u);
    EXPECT_EQ(model.Entries()[0].text, kLockText);
    EXPECT_EQ(files.Content(work("----003209310004-00017.txt")), "1C:\\sea.bmp\r\n0\r\n");
    for (const auto& [path, file] : files.files)
        EXPECT_TRUE(path.rfind("D:\\", 0) == 0 || path.find("..") == std::string::npos) << path;
    ASSERT_EQ(errors.errors.size(), 1u);
    EXPECT_NE(errors.errors[0].find("2 lines do not end in a task code"), std::string::npos) << errors.errors[0];

    EXPECT_TRUE(IsTaskCode("----003209310004"));
    EXPECT_TRUE(IsTaskCode("2005123124600100"));
    for (const char* code : {"..\\..\\..\\Windows", "----0032093100:4", "-----03209310004", "----00320931000"})
        EXPECT_FALSE(IsTaskCode(code)) << code;
}

TEST_F(AdvancedEditor, ListCommandsAndADoubleClick) {
    files.Put(
        kMta,
        std::string("100000") + kLockText + "\r\n000000" + kShutdownText +
            "\r\n0000001999Year 1Month 1Date 0Hour 0Minute 0Second     Restart     task code:1999010101010101\r\n");
    model.Load();
    model.UseEntry(2);
    EXPECT_EQ(model.Boxes(), (EntryBoxes{"1999", {1, 1, 1, 1, 1, 1}}));
    model.DeleteUnchecked();
    EXPECT_EQ(model.Entries().size(), 1u);
    model.UnselectAll();
    model.DeleteChecked();
    EXPECT_EQ(model.Entries().size(), 1u);
    model.SelectAll();
    model.DeleteChecked();
    EXPECT_TRUE(model.Entries().empty());
    model.Export(0);
    EXPECT_EQ(prompter.asked.at(0).text, "There are not any content in the list box, they can not be exported!");
    EXPECT_TRUE(dialogs.shown.empty());

    // "Cu&rrent date and time" keeps the task.
    model.CurrentDateTime();
    EXPECT_EQ(model.Code(), "2026121510060801");
}

// --- The weekday grid's editor --------------------------------------------------------------

TEST(GridEditor, StoredStringAndEnableRules) {
    MemoryConfigFile config;
    GridEditorModel grid(config);
    for (std::string stored : {std::string(93, '1'), std::string(95, '1')}) {
        config.WriteConfigValue("Multi-Running(general)", "CheckBox", stored);
        grid.Load();
        EXPECT_EQ(grid.Grid(), GeneralGrid{}) << stored.size();
    }
    std::string stored(94, '0');
    stored[1] = '2';
    stored[2] = '1';
    config.WriteConfigValue("Multi-Running(general)", "CheckBox", stored);
    grid.Load();
    EXPECT_FALSE(grid.Checked(1));
    EXPECT_TRUE(grid.Checked(2));

    // "&Daily" disables the weekdays and keeps their marks, which are stored as they are.
    grid.Click(1, true);
    grid.Click(kGridDaily, true);
    EXPECT_FALSE(grid.Enabled(1));
    EXPECT_TRUE(grid.Enabled(kGridFirstHour));
    grid.Click(kGridHourly, true);
    grid.Click(kGridMinutely, true);
    EXPECT_FALSE(grid.Enabled(kGridFirstHour + 23));
    EXPECT_FALSE(grid.Enabled(kGridFirstMinute));
    EXPECT_TRUE(grid.Enabled(kGridMinutely));
    grid.Store();
    std::string expected(94, '0');
    for (size_t i : {0, 1, 2, 32, 93}) expected[i] = '1';
    EXPECT_EQ(config.ReadConfigText("Multi-Running(general)", "CheckBox", ""), expected);
    EXPECT_EQ(GridCaption(4), "T&hu.");
    EXPECT_EQ(GridCaption(kGridFirstHour + 7), "07");
    EXPECT_EQ(GridCaption(kGridFirstMinute + 59), "59");
}

}  // namespace
}  // namespace vlm
