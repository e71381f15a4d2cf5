#include "core/lists/file_dialog.h"

#include <gtest/gtest.h>

#include "core/config/text_table.h"
#include "platform/fakes/scripted_file_dialogs.h"

namespace vlm {
namespace {

using namespace std::string_literals;

TEST(FileDialog, FilterTextsBecomePairs) {
    auto pictures = ParseFilterText(LoadText(Text::ImageFileFilter));
    ASSERT_EQ(pictures.size(), 8u);
    EXPECT_EQ(pictures[0].description, "Support image files(*.bmp;*.cur;*.dib;*.emf;*.gif;*.ico;*.jpg;*.wmf)");
    EXPECT_EQ(pictures[0].patterns, "*.bmp;*.cur;*.dib;*.emf;*.gif;*.ico;*.jpg;*.wmf");
    EXPECT_EQ(pictures[7], (FileFilter{"All files(*.*)", "*.*"}));
    EXPECT_EQ(ParseFilterText(LoadText(Text::AllFilesFilter)), (std::vector<FileFilter>{{"All Files(*.*)", "*.*"}}));
    // A description left without patterns is no filter.
    EXPECT_EQ(ParseFilterText("Text|*.txt|Orphan"), (std::vector<FileFilter>{{"Text", "*.txt"}}));
}

TEST(FileDialog, FlagsPerModeAndShortcutSetting) {
    struct Case {
        FileDialogMode mode;
        bool resolveShortcuts;
        unsigned flags;
    } cases[] = {
        {FileDialogMode::Open, true, 2627588},
        {FileDialogMode::OpenMultiple, true, 2628100},
        {FileDialogMode::Save, true, 2623494},
        {FileDialogMode::Open, false, 2627588 + 1048576},
        {FileDialogMode::OpenMultiple, false, 2628100 + 1048576},
        {FileDialogMode::Save, false, 2623494 + 1048576},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileDialogFlags(c.mode, c.resolveShortcuts), c.flags)
            << static_cast<int>(c.mode) << c.resolveShortcuts;
}

TEST(FileDialog, BufferBecomesFullPaths) {
    const std::string zeros(20, '\0');
    struct Case {
        std::string buffer;
        bool multiple;
        std::vector<std::string> paths;
    } cases[] = {
        {"C:\\Music\\song.mp3"s + zeros, false, {"C:\\Music\\song.mp3"}},
        {"C:\\Music\0a.mp3\0b.wav\0c.mid\0"s + zeros,
         true,
         {"C:\\Music\\a.mp3", "C:\\Music\\b.wav", "C:\\Music\\c.mid"}},
        {"C:\\Music\\one.mp3"s + zeros, true, {"C:\\Music\\one.mp3"}},
        {"C:\\\0a.txt\0b.txt\0"s + zeros, true, {"C:\\a.txt", "C:\\b.txt"}},
        {"C:\\Music\0a.mp3\0D:\\Other\\b.wav\0"s + zeros, true, {"C:\\Music\\a.mp3", "D:\\Other\\b.wav"}},
        // Whatever follows the first double NUL is stale.
        {"C:\\x\0a\0\0stale\0"s, true, {"C:\\x\\a"}},
        {zeros, false, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitDialogBuffer(c.buffer, c.multiple), c.paths) << c.buffer.c_str();
}

TEST(FileDialog, ShowsTheRequestAndReturnsThePaths) {
    ScriptedFileDialogs dialogs;
    dialogs.answers = {"C:\\Pics\0a.bmp\0b.gif\0\0"s, std::nullopt};

    FileDialogResult r = ShowFileDialog(dialogs, 77, FileDialogMode::OpenMultiple, LoadText(Text::ImageFileFilter), false);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.paths, (std::vector<std::string>{"C:\\Pics\\a.bmp", "C:\\Pics\\b.gif"}));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].owner, 77u);
    EXPECT_FALSE(dialogs.shown[0].save);
    EXPECT_EQ(dialogs.shown[0].filters.size(), 8u);
    EXPECT_EQ(dialogs.shown[0].flags, 2628100u + 1048576u);

    FileDialogResult cancelled = ShowFileDialog(dialogs, 77, FileDialogMode::Save, LoadText(Text::AllFilesFilter), true);
    EXPECT_FALSE(cancelled.ok);
    EXPECT_TRUE(cancelled.paths.empty());
    EXPECT_TRUE(dialogs.shown[1].save);
}

}  // namespace
}  // namespace vlm
