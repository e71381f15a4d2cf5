#include "core/lists/item_list.h"

#include <gtest/gtest.h>

#include "test_support.h"
#include "platform/fakes/memory_config_file.h"
#include "core/lists/file_dialog.h"
#include "core/config/config_store.h"
#include "core/config/text_table.h"
#include "platform/fakes/scripted_prompter.h"
#include "platform/fakes/scripted_file_dialogs.h"
#include "platform/fakes/fake_file_helpers.h"
#include "platform/fakes/latin1_code_page.h"

namespace vlm {
namespace {

using namespace std::string_literals;
using Items = std::vector<ListItem>;

TEST(ListFile, ParsesLinesAsTheProgramWritesAndUsersEditThem) {
    struct Case {
        std::string content;
        Items items;
        int unreadable;  // lines whose check mark is neither 0 nor 1
    } cases[] = {
        {"1C:\\Pictures\\sea.jpg\r\n", {{"C:\\Pictures\\sea.jpg", true}}, 0},
        {"1a\r\n1ab\r\n", {{"ab", true}}, 0},
        {"0  name  \r\n", {{"name", false}}, 0},
        {"  1  spaced out  \r\n", {{"spaced out", true}}, 0},
        {"\r\n", {}, 0},
        {"", {}, 0},
        // Three characters, not three bytes: "1é" is too short, "1éa" is not.
        {"1\xC3\xA9\r\n1\xC3\xA9"
         "a\r\n",
         {{"\xC3\xA9"
           "a",
           true}},
         0},
        // Bare LF or CR line ends and a UTF-8 byte-order mark are read too.
        {"\xEF\xBB\xBF"
         "1ab\n0cd\r1ef",
         {{"ab", true}, {"cd", false}, {"ef", true}},
         0},
        {"xab\r\n2cd\r\n1ef\r\n", {{"ab", false}, {"cd", false}, {"ef", true}}, 2},
        {"1dup\r\n1dup\r\n", {{"dup", true}, {"dup", true}}, 0},
    };
    for (const auto& c : cases) {
        ItemList list;
        const UnreadableLines unreadable = ParseListFile(c.content, list);
        EXPECT_EQ(list.items, c.items) << c.content;
        EXPECT_EQ(unreadable.count, c.unreadable) << c.content;
    }
}

TEST(ListFile, FormatsOneTrimmedLinePerItemAndAnEmptyListAsOneEmptyLine) {
    ItemList list;
    EXPECT_EQ(FormatListFile(list), "\r\n");
    ItemList back;
    ParseListFile(FormatListFile(list), back);
    EXPECT_TRUE(back.empty());

    list.Add("  notepad.exe ", true);
    list.Add("Untitled - Notepad", false);
    EXPECT_EQ(FormatListFile(list), "1notepad.exe\r\n0Untitled - Notepad\r\n");
    ParseListFile(FormatListFile(list), back);
    EXPECT_EQ(back.items, (Items{{"notepad.exe", true}, {"Untitled - Notepad", false}}));
    EXPECT_EQ(back.CheckedTexts(), std::vector<std::string>{"notepad.exe"});
}

class ItemListTest : public ::testing::Test {
protected:
    ItemListTest() { helpers.store = &files; }

    ItemList Of(Items items) { return ItemList{std::move(items)}; }

    MemoryFileStore files;
    ScriptedPrompter prompter;
    MemoryConfigFile config;
    FakeFileHelpers helpers;
    ScriptedFileDialogs dialogs;
    PerEntryState perEntry;
    Latin1CodePage ansi;
    ListServices s{files, prompter, config, helpers, dialogs, perEntry, "C:\\App\\", ansi};
    ErrorRecorder errors;
};

TEST_F(ItemListTest, ReadAppendsAndIgnoresAMissingFile) {
    ItemList list = Of({{"kept", true}});
    ReadListFile(s, list, "cp.txt", true);
    EXPECT_EQ(list.size(), 1u);

    files.Put("C:\\App\\cp.txt", "1calc.exe\r\n", kAttrHidden | kAttrReadOnly);
    ReadListFile(s, list, "cp.txt", true);
    ReadListFile(s, list, "C:\\App\\cp.txt", false);
    EXPECT_EQ(list.items, (Items{{"kept", true}, {"calc.exe", true}, {"calc.exe", true}}));
    EXPECT_TRUE(errors.errors.empty());

    files.failingPaths.insert("C:\\App\\cp.txt");
    ReadListFile(s, list, "cp.txt", true);
    EXPECT_EQ(list.size(), 3u);
    ASSERT_EQ(errors.errors.size(), 1u);
    EXPECT_NE(errors.errors[0].find("C:\\App\\cp.txt"), std::string::npos);
}

TEST_F(ItemListTest, ADamagedFileIsReportedOnceAndItsGoodLinesStillLoad) {
    std::string content = "1calc.exe\r\n";
    for (int i = 0; i < 300; ++i) content += "\x01garbage " + std::to_string(i) + "\r\n";
    content += "0notepad.exe\r\n";
    files.Put("C:\\App\\cp.txt", content);
    ItemList list;
    ReadListFile(s, list, "cp.txt", true);
    ASSERT_EQ(list.size(), 302u);
    EXPECT_EQ(list.items.front(), (ListItem{"calc.exe", true}));
    EXPECT_EQ(list.items.back(), (ListItem{"notepad.exe", false}));
    EXPECT_EQ(list.CheckedTexts(), std::vector<std::string>{"calc.exe"});
    ASSERT_EQ(errors.errors.size(), 1u);
    EXPECT_EQ(errors.errors[0],
              "Type mismatch in \"C:\\App\\cp.txt\": 300 lines do not begin with the check mark 0 or 1 and were "
              "loaded unchecked. The first of them: \"?garbage 0\"");
}

TEST_F(ItemListTest, AFileThatIsNotUtf8IsReadInTheAnsiCodePage) {
    // "café" as an editor saving in the ANSI code page writes it, and as UTF-8.
    files.Put("C:\\App\\of.txt", "1C:\\caf\xE9.doc\r\n");
    files.Put("C:\\App\\cp.txt", "1caf\xC3\xA9.exe\r\n");
    EXPECT_EQ(CheckedItemsForUse(s, ListKind::OpenFiles), std::vector<std::string>{"C:\\caf\xC3\xA9.doc"});
    EXPECT_EQ(CheckedItemsForUse(s, ListKind::ClosePrograms), std::vector<std::string>{"caf\xC3\xA9.exe"});
    EXPECT_TRUE(errors.errors.empty());
}

TEST_F(ItemListTest, SaveAsksBeforeRewritingAReadOnlyFileAndKeepsItsAttributes) {
    const std::string path = "C:\\App\\cp.txt";
    struct Case {
        const char* name;
        bool exists;
        FileAttributes before;
        std::optional<PromptAnswer> answer;  // nullopt: no question expected
        bool written;
        FileAttributes after;
    } cases[] = {
        {"new file", false, 0, std::nullopt, true, kAttrNormal},
        {"plain file", true, kAttrArchive, std::nullopt, true, kAttrArchive},
        {"hidden file", true, kAttrHidden, std::nullopt, true, kAttrHidden},
        {"read-only, yes", true, kAttrReadOnly | kAttrArchive, PromptAnswer::Yes, true, kAttrReadOnly | kAttrArchive},
        {"read-only, no", true, kAttrReadOnly, PromptAnswer::No, false, kAttrReadOnly},
    };
    for (const auto& c : cases) {
        files.files.clear();
        prompter.asked.clear();
        if (c.exists) files.Put(path, "0old\r\n", c.before);
        if (c.answer) prompter.answers = {*c.answer};

        SaveListFile(s, Of({{"new", true}}), "cp.txt");

        EXPECT_EQ(files.Content(path), c.written ? "1new\r\n"s : "0old\r\n"s) << c.name;
        EXPECT_EQ(files.Attributes(path), c.after) << c.name;
        ASSERT_EQ(prompter.asked.size(), c.answer ? 1u : 0u) << c.name;
        if (c.answer) {
            EXPECT_EQ(prompter.asked[0].text, LoadText(Text::AskSaveReadOnlyList) + path);
            EXPECT_EQ(prompter.asked[0].icon, PromptIcon::Information);
            EXPECT_EQ(prompter.asked[0].buttons, PromptButtons::YesNo);
        }
    }
    EXPECT_TRUE(errors.errors.empty());
}

TEST_F(ItemListTest, AFailedSaveIsReportedAndTheFileStaysReadOnly) {
    files.Put("C:\\App\\lp.txt", "1C:\\a.bmp\r\n", kAttrReadOnly);
    files.failingPaths.insert("C:\\App\\lp.txt");
    prompter.answers = {PromptAnswer::Yes};
    SaveListFile(s, Of({{"C:\\b.bmp", true}}), "lp.txt");
    EXPECT_EQ(files.Content("C:\\App\\lp.txt"), "1C:\\a.bmp\r\n");
    EXPECT_EQ(files.Attributes("C:\\App\\lp.txt"), kAttrReadOnly);
    ASSERT_EQ(errors.errors.size(), 1u);
    EXPECT_NE(errors.errors[0].find("lp.txt"), std::string::npos);
}

TEST_F(ItemListTest, ExportRefusesAnEmptyListAndReplacesAnExistingFile) {
    ExportList(s, ItemList{}, 5, true);
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].text, LoadText(Text::NothingToExport));
    EXPECT_EQ(prompter.asked[0].buttons, PromptButtons::Ok);
    EXPECT_TRUE(dialogs.shown.empty());

    ItemList list = Of({{" a.exe ", true}, {"b.exe", false}});
    ExportList(s, list, 5, true);  // cancelled
    EXPECT_TRUE(files.files.empty());

    files.Put("D:\\out.txt", "stale", kAttrReadOnly | kAttrHidden);
    dialogs.answers = {"D:\\out.txt\0\0"s};
    ExportList(s, list, 5, false);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_TRUE(dialogs.shown[1].save);
    EXPECT_EQ(dialogs.shown[1].filters, ParseFilterText(LoadText(Text::AllFilesFilter)));
    EXPECT_EQ(dialogs.shown[1].flags, FileDialogFlags(FileDialogMode::Save, false));
    EXPECT_TRUE(helpers.operations.empty());  // replaced by the write, not deleted first
    EXPECT_EQ(files.Content("D:\\out.txt"), "1a.exe\r\n0b.exe\r\n");
    EXPECT_EQ(files.Attributes("D:\\out.txt"), kAttrNormal);
    EXPECT_EQ(prompter.asked.size(), 1u);
    EXPECT_TRUE(errors.errors.empty());
}

TEST_F(ItemListTest, AFailedExportLeavesTheOldFileAsItWas) {
    files.Put("D:\\out.txt", "1old.exe\r\n", kAttrReadOnly | kAttrHidden);
    files.failingPaths.insert("D:\\out.txt");
    dialogs.answers = {"D:\\out.txt\0\0"s};
    ExportList(s, Of({{"new.exe", true}}), 5, false);
    EXPECT_EQ(files.Content("D:\\out.txt"), "1old.exe\r\n");
    EXPECT_EQ(files.Attributes("D:\\out.txt"), kAttrReadOnly | kAttrHidden);
    ASSERT_EQ(errors.errors.size(), 1u);
    EXPECT_NE(errors.errors[0].find("D:\\out.txt"), std::string::npos);
}

TEST_F(ItemListTest, ImportingTheSameFileTwiceDoublesTheItems) {
    files.Put("D:\\shared\\list.txt", "1C:\\a.mp3\r\n0C:\\b.wav\r\n");
    dialogs.answers = {"D:\\shared\\list.txt\0\0"s, "D:\\shared\\list.txt\0\0"s};
    ItemList list;
    ImportList(s, list, 5, true);
    ImportList(s, list, 5, true);
    ImportList(s, list, 5, true);  // cancelled
    EXPECT_EQ(list.items,
              (Items{{"C:\\a.mp3", true}, {"C:\\b.wav", false}, {"C:\\a.mp3", true}, {"C:\\b.wav", false}}));
    ASSERT_EQ(dialogs.shown.size(), 3u);
    EXPECT_FALSE(dialogs.shown[0].save);
    EXPECT_EQ(dialogs.shown[0].flags, FileDialogFlags(FileDialogMode::Open, true));
}

TEST(PerEntryList, ReadsElementsUntrimmedWithTheIntervalLastForPictures) {
    struct Case {
        ListKind kind;
        std::vector<std::string> data;
        Items items;
        int interval;
        size_t errors;
    } cases[] = {
        {ListKind::LockPictures, {"0"}, {}, 0, 0},
        {ListKind::LockPictures, {"1C:\\a.bmp", "0C:\\b.gif", "5"}, {{"C:\\a.bmp", true}, {"C:\\b.gif", false}}, 5, 0},
        {ListKind::LockPictures, {"1C:\\a.bmp", "soon"}, {{"C:\\a.bmp", true}}, 0, 0},
        {ListKind::LockPictures, {"1C:\\a.bmp", "60"}, {{"C:\\a.bmp", true}}, 0, 0},
        {ListKind::LockPictures, {}, {}, 0, 0},
        {ListKind::ClosePrograms,
         {"1 notepad.exe ", "", "0calc.exe"},
         {{" notepad.exe ", true}, {"calc.exe", false}},
         42,
         0},
        {ListKind::OpenFiles, {"?C:\\x.doc", "1"}, {{"C:\\x.doc", false}, {"", true}}, 42, 1},
    };
    for (const auto& c : cases) {
        ErrorRecorder errors;
        ItemList list;
        int interval = 42;
        ReadPerEntryList(c.data, c.kind, list, interval);
        EXPECT_EQ(list.items, c.items) << c.data.size();
        EXPECT_EQ(interval, c.interval) << c.data.size();  // other lists leave it alone
        EXPECT_EQ(errors.errors.size(), c.errors);
    }
}

TEST(PerEntryList, WritingAnEmptyListKeepsThePreviousSettings) {
    PerEntryState state{{"1old.exe"}, true, false};
    WritePerEntryList(state, ListKind::ClosePrograms, ItemList{}, 0);
    EXPECT_EQ(state.PerEntryData, std::vector<std::string>{"1old.exe"});
    EXPECT_FALSE(state.PerEntryDataChanged);

    WritePerEntryList(state, ListKind::LockPictures, ItemList{{{" C:\\a.bmp", true}, {"C:\\b.gif", false}}}, 5);
    EXPECT_EQ(state.PerEntryData, (std::vector<std::string>{"1 C:\\a.bmp", "0C:\\b.gif", "5"}));
    EXPECT_TRUE(state.PerEntryDataChanged);
}

TEST_F(ItemListTest, ListsForUseComeFromTheEntryOnlyWhileItIsActiveAndBound) {
    files.Put("C:\\App\\of.txt", "1C:\\file.doc\r\n0C:\\skip.doc\r\n1C:\\other.doc\r\n");
    files.Put("C:\\App\\lp.txt", "1C:\\file.bmp\r\n");
    files.Put("C:\\App\\bs.txt", "1C:\\song.mp3\r\n");
    WritePictureInterval(config, 9);
    perEntry.PerEntryData = {"1C:\\entry.doc", "0C:\\entry2.doc", "3"};

    EXPECT_EQ(CheckedItemsForUse(s, ListKind::OpenFiles), (std::vector<std::string>{"C:\\file.doc", "C:\\other.doc"}));
    EXPECT_EQ(LoadListForUse(s, ListKind::LockPictures).PictureInterval, 9);

    perEntry.PerEntryDataActive = true;
    EXPECT_EQ(CheckedItemsForUse(s, ListKind::OpenFiles), std::vector<std::string>{"C:\\entry.doc"});
    LoadedList pictures = LoadListForUse(s, ListKind::LockPictures);
    EXPECT_EQ(pictures.list.items, (Items{{"C:\\entry.doc", true}, {"C:\\entry2.doc", false}}));
    EXPECT_EQ(pictures.PictureInterval, 3);
    EXPECT_EQ(CheckedItemsForUse(s, ListKind::BackgroundMusic), std::vector<std::string>{"C:\\song.mp3"});
}

TEST_F(ItemListTest, StoringGoesToTheEntryOrToTheFilesAndTheConfiguration) {
    ItemList pictures{{{"C:\\p.jpg", true}}};
    perEntry.PerEntryDataActive = true;
    StoreList(s, ListKind::LockPictures, pictures, 7);
    EXPECT_EQ(perEntry.PerEntryData, (std::vector<std::string>{"1C:\\p.jpg", "7"}));
    EXPECT_TRUE(perEntry.PerEntryDataChanged);
    EXPECT_TRUE(files.files.empty());
    EXPECT_EQ(ReadPictureInterval(config), 0);

    StoreList(s, ListKind::BackgroundMusic, ItemList{{{"C:\\m.mid", false}}}, 0);
    EXPECT_EQ(files.Content("C:\\App\\bs.txt"), "0C:\\m.mid\r\n");

    perEntry.PerEntryDataActive = false;
    StoreList(s, ListKind::LockPictures, pictures, 7);
    EXPECT_EQ(files.Content("C:\\App\\lp.txt"), "1C:\\p.jpg\r\n");
    EXPECT_EQ(ReadPictureInterval(config), 7);
    EXPECT_EQ(config.ReadConfigText(LoadText(Text::LockPictureSection), "ComboBox", ""), "7");
}

TEST(PictureInterval, OutOfRangeStoredPositionsReadAsTheFirst) {
    MemoryConfigFile config;
    for (auto [stored, position] : {std::pair{"59", 59}, {"60", 0}, {"-1", 0}, {"abc", 0}}) {
        config.WriteConfigValue(LoadText(Text::LockPictureSection), "ComboBox", stored);
        EXPECT_EQ(ReadPictureInterval(config), position) << stored;
    }
}

TEST(ShortcutItems, OnlyALowerCaseLnkSuffixIsResolved) {
    FakeFileHelpers helpers;
    helpers.shortcuts = {{"C:\\Desk\\song.lnk", "C:\\Music\\song.mp3"}, {"C:\\Desk\\SONG.LNK", "C:\\Music\\x.mp3"}};
    EXPECT_EQ(PointToShortcutTarget(helpers, "C:\\Desk\\song.lnk"), "C:\\Music\\song.mp3");
    EXPECT_EQ(PointToShortcutTarget(helpers, "C:\\Desk\\SONG.LNK"), "C:\\Desk\\SONG.LNK");
    EXPECT_EQ(PointToShortcutTarget(helpers, "C:\\Music\\a.mp3"), "C:\\Music\\a.mp3");
}

}  // namespace
}  // namespace vlm
