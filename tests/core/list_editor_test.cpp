#include "core/lists/list_editor.h"

#include <gtest/gtest.h>

#include "support/fake_list_services.h"
#include "platform/fakes/fake_system.h"
#include "test_support.h"

namespace vlm {
namespace {

using namespace std::string_literals;
using Items = std::vector<ListItem>;

TEST(ListEditorDrops, EachEditorTakesTheFilesItCanUse) {
    struct Case {
        ListKind kind;
        const char* name;
        std::optional<Text> refusal;
    } cases[] = {
        {ListKind::LockPictures, "C:\\a.jpg", std::nullopt},
        {ListKind::LockPictures, "C:\\A.JPG", std::nullopt},
        {ListKind::LockPictures, "C:\\icons\\x.ico", std::nullopt},
        {ListKind::LockPictures, "C:\\b.txt", Text::ImageTypeUnsupported},
        {ListKind::LockPictures, "C:\\b.jpeg", Text::ImageTypeUnsupported},
        {ListKind::BackgroundMusic, "C:\\song.MIDI", std::nullopt},
        {ListKind::BackgroundMusic, "C:\\song.mid", std::nullopt},
        {ListKind::BackgroundMusic, "C:\\song.Mp3", std::nullopt},
        {ListKind::BackgroundMusic, "C:\\song.mpeg", Text::AudioTypeUnsupported},
        {ListKind::BackgroundMusic, "C:\\song.wma", Text::AudioTypeUnsupported},
        {ListKind::OpenFiles, "C:\\whatever.xyz", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(DropRefusal(c.kind, c.name), c.refusal) << c.name;
    EXPECT_EQ(LoadText(Text::ImageTypeUnsupported), "The program dose not support such image file !");
    EXPECT_EQ(LoadText(Text::AudioTypeUnsupported), "The software does not support such types of audio files!");
}

class ListEditorTest : public ::testing::Test, protected test::FakeListServices {
protected:
    ListEditorModel open(ListKind kind) {
        ListEditorModel model(lists, settings, system, kind);
        model.Load();
        return model;
    }

    AppSettings settings = AppSettings::Defaults();
    FakeSystem system;
    ErrorRecorder errors;
};

TEST_F(ListEditorTest, ADropStopsAtTheFirstRefusedFileWithOneMessage) {
    ListEditorModel pictures = open(ListKind::LockPictures);
    EXPECT_TRUE(pictures.Drop({"C:\\a.jpg", "C:\\b.txt", "C:\\c.jpg"}));
    EXPECT_EQ(pictures.List().items, (Items{{"C:\\a.jpg", true}}));
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].text, "The program dose not support such image file !");
    EXPECT_EQ(prompter.asked[0].icon, PromptIcon::Information);

    ListEditorModel music = open(ListKind::BackgroundMusic);
    EXPECT_TRUE(music.Drop({"C:\\x.wav", "C:\\y.MID"}));  // all taken: nothing said
    EXPECT_EQ(music.List().size(), 2u);
    EXPECT_EQ(prompter.asked.size(), 1u);
    EXPECT_FALSE(open(ListKind::ClosePrograms).Drop({"C:\\x.exe"}));  // takes no drops
}

TEST_F(ListEditorTest, ADroppedShortcutIsItsTargetWhenShortcutsAreResolved) {
    helpers.shortcuts["C:\\Desk\\Song.LNK"] = "C:\\Music\\song.mp3";
    helpers.shortcuts["C:\\Desk\\Doc.lnk"] = "C:\\Docs\\doc.txt";
    ListEditorModel music = open(ListKind::BackgroundMusic);
    EXPECT_FALSE(music.Drop({"C:\\Desk\\Song.LNK"}));  // a ".lnk" is no audio file
    settings.SetFlag(SettingsFlag::ResolveShortcuts, true);
    EXPECT_TRUE(music.Drop({"C:\\Desk\\Song.LNK"}));
    EXPECT_EQ(music.List().items, (Items{{"C:\\Music\\song.mp3", true}}));
    ListEditorModel files2 = open(ListKind::OpenFiles);
    EXPECT_TRUE(files2.Drop({"C:\\Desk\\Doc.lnk"}));
    EXPECT_EQ(files2.List().items, (Items{{"C:\\Docs\\doc.txt", true}}));
}

TEST_F(ListEditorTest, ButtonsChangeTheListAndOkStoresIt) {
    files.Put("C:\\App\\of.txt", "1a.txt\r\n0b.txt\r\n1c.txt\r\n");
    ListEditorModel editor = open(ListKind::OpenFiles);
    EXPECT_EQ(editor.List().size(), 3u);

    // Add: several files of the open dialog, each checked, with the editor's filter.
    dialogs.answers.push_back("C:\\New\0d.txt\0e.txt\0\0"s);
    EXPECT_TRUE(editor.Add(0));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].filters, (std::vector<FileFilter>{{"All Files(*.*)", "*.*"}}));
    EXPECT_EQ(editor.List().items.back(), (ListItem{"C:\\New\\e.txt", true}));

    // Replace: nothing, and no dialog, without a focused item; else the text, keeping the mark.
    EXPECT_FALSE(editor.Replace(0, std::nullopt));
    EXPECT_EQ(dialogs.shown.size(), 1u);
    dialogs.answers.push_back("C:\\r.txt\0"s);
    EXPECT_TRUE(editor.Replace(0, 1));
    EXPECT_EQ(editor.List().items[1], (ListItem{"C:\\r.txt", false}));

    editor.DeleteUnchecked();
    EXPECT_EQ(editor.List().size(), 4u);
    editor.DeleteUnchecked();  // every item checked: no change
    EXPECT_EQ(editor.List().size(), 4u);
    editor.SetChecked(0, false);
    editor.DeleteChecked();
    EXPECT_EQ(editor.List().items, (Items{{"a.txt", false}}));
    editor.DeleteChecked();  // none checked: no change
    EXPECT_EQ(editor.List().size(), 1u);
    editor.SetAllChecked(true);
    EXPECT_TRUE(editor.List().items[0].checked);
    editor.Store();
    EXPECT_EQ(files.Content("C:\\App\\of.txt"), "1a.txt\r\n");

    editor.Clear();
    editor.Store();
    EXPECT_EQ(files.Content("C:\\App\\of.txt"), "\r\n");  // one empty line
}

TEST_F(ListEditorTest, TheCloseProgramEditorTakesNamesFromItsTextBox) {
    ListEditorModel editor = open(ListKind::ClosePrograms);
    std::string name = "   ";
    EXPECT_FALSE(editor.AddName(name));
    name = "  Untitled - Notepad ";
    EXPECT_TRUE(editor.AddName(name));
    EXPECT_EQ(name, "");
    EXPECT_EQ(editor.List().items, (Items{{"Untitled - Notepad", true}}));

    name = "calc.exe";
    EXPECT_FALSE(editor.ReplaceName(name, std::nullopt));  // no focused item: the name is dropped
    EXPECT_EQ(name, "");
    EXPECT_EQ(editor.List().size(), 1u);
    name = "calc.exe";
    EXPECT_TRUE(editor.ReplaceName(name, 0));
    EXPECT_EQ(editor.List().items, (Items{{"calc.exe", true}}));

    editor.ProcessesPicked({"a.exe", "b.exe"});
    EXPECT_EQ(editor.List().items.back(), (ListItem{"b.exe", true}));

    system.foregroundTitle = "Calculator";
    std::string captured;
    EXPECT_FALSE(editor.CaptureTick(1, true, captured));  // a window of the editor's own is open
    EXPECT_TRUE(editor.CaptureTick(1, false, captured));
    EXPECT_EQ(captured, "Calculator");
    editor.Help();
    EXPECT_EQ(prompter.asked.back().text, LoadText(Text::ProgramCaptureHelp));
}

TEST_F(ListEditorTest, InEntrySettingsModeTheListComesFromAndGoesToPerEntryData) {
    files.Put("C:\\App\\lp.txt", "1C:\\own.bmp\r\n");
    perEntry.PerEntryData = {"1C:\\a.bmp", "0C:\\b.gif", "5"};
    perEntry.PerEntryDataActive = true;
    ListEditorModel pictures = open(ListKind::LockPictures);
    EXPECT_EQ(pictures.List().items, (Items{{"C:\\a.bmp", true}, {"C:\\b.gif", false}}));
    EXPECT_EQ(pictures.PictureInterval(), 5);
    pictures.SetPictureInterval(9);
    pictures.DeleteUnchecked();
    pictures.Store();
    EXPECT_EQ(perEntry.PerEntryData, (std::vector<std::string>{"1C:\\a.bmp", "9"}));
    EXPECT_TRUE(perEntry.PerEntryDataChanged);
    EXPECT_EQ(files.Content("C:\\App\\lp.txt"), "1C:\\own.bmp\r\n");  // untouched

    // The music has no entry-settings mode.
    files.Put("C:\\App\\bs.txt", "1C:\\m.wav\r\n");
    EXPECT_EQ(open(ListKind::BackgroundMusic).List().items, (Items{{"C:\\m.wav", true}}));
}

TEST(ListEditorForms, CaptionsLabelsAndAccessKeysOfTheFourEditors) {
    const ListEditorForm open = ListEditorFormFor(ListKind::OpenFiles);
    EXPECT_EQ(open.caption, "Open file");
    EXPECT_EQ(open.label, "&Files to be opened(you can drag files or programs into the list):");
    EXPECT_EQ(open.buttons,
              (std::array<std::string, kListButtonCount>{"&Ok", "&Apply", "&Cancel", "A&dd...", "&Replace...",
                                                         "D&elete unchecked", "Dele&te checked", "C&lear", "E&xport...",
                                                         "&Import...", "&Select all", "&Unselect all"}));
    EXPECT_EQ(open.tips[3], "Add one or more files to list");
    EXPECT_EQ(open.tips[11], "Cancel all the selected items of the list");

    const ListEditorForm close = ListEditorFormFor(ListKind::ClosePrograms);
    EXPECT_EQ(close.caption, "Close program");
    EXPECT_EQ(close.buttons[3], "A&dd");
    EXPECT_EQ(close.buttons[4], "&Replace");
    EXPECT_EQ(close.buttons[6], "Delete chec&ked");
    EXPECT_EQ(close.tips[3], "Add the program name in the textbox to the list");
    EXPECT_TRUE(close.programTools);
    EXPECT_FALSE(close.acceptsDrops);

    const ListEditorForm pictures = ListEditorFormFor(ListKind::LockPictures);
    EXPECT_EQ(pictures.caption, "Lock picture");
    EXPECT_EQ(pictures.buttons[5], "Delete &unchecked");
    EXPECT_EQ(pictures.buttons[10], "S&elect all");
    EXPECT_TRUE(pictures.pictureInterval);
    EXPECT_EQ(ListEditorFormFor(ListKind::BackgroundMusic).caption, "Background music");
}

}  // namespace
}  // namespace vlm
