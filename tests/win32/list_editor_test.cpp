#include "ui/lists/list_editor_dialog.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <shlobj.h>

#include <cstring>
#include <memory>

#include "core/lists/file_dialog.h"
#include "support/fake_list_services.h"
#include "platform/fakes/fake_system.h"
#include "support/caption_fit.h"
#include "support/scratch.h"
#include "support/dialog_script.h"
#include "support/screenshot.h"
#include "ui/editors/fit_list_width.h"
#include "ui/lists/list_editor_ids.h"

namespace vlm {
namespace {

using namespace std::string_literals;

struct EditorFixture : test::FakeListServices {
    FakeSystem system;
    AppSettings settings = AppSettings::Defaults();
    std::unique_ptr<ListEditorDialog> dialog;
    HWND hwnd = nullptr;

    void open(ListKind kind) {
        dialog = std::make_unique<ListEditorDialog>(lists, settings, system, kind);
        hwnd = dialog->CreateModeless(nullptr);
        ASSERT_NE(hwnd, nullptr);
        test::PumpDialog(hwnd);
    }
    HWND list() const { return GetDlgItem(hwnd, kListBoxId); }
    void click(int button) {
        HWND b = GetDlgItem(hwnd, ListButtonId(button));
        ASSERT_NE(b, nullptr) << button;
        SendMessageA(b, BM_CLICK, 0, 0);
        test::PumpDialog(hwnd);
    }
    // The items as shown: "1text" for a checked one, "0text" for one without its mark.
    std::vector<std::string> shown() const {
        std::vector<std::string> items;
        const int count = static_cast<int>(SendMessageA(list(), LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[512] = {};
            SendMessageA(list(), LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            items.push_back((SendMessageA(list(), LB_GETITEMDATA, static_cast<WPARAM>(i), 0) ? "1"s : "0"s) + text);
        }
        return items;
    }
    void select(int index) {
        SendMessageA(list(), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
        test::PumpDialog(hwnd);
    }
    void key(WPARAM vk) {
        SendMessageA(list(), WM_KEYDOWN, vk, 0);
        test::PumpDialog(hwnd);
    }
    // Files dropped on the list as the shell drops them.
    void drop(const std::vector<std::string>& paths) {
        size_t size = sizeof(DROPFILES) + 1;
        for (const auto& p : paths) size += p.size() + 1;
        HGLOBAL memory = GlobalAlloc(GHND, size);
        auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
        header->pFiles = sizeof(DROPFILES);
        char* out = reinterpret_cast<char*>(header + 1);
        for (const auto& p : paths) {
            std::memcpy(out, p.c_str(), p.size() + 1);
            out += p.size() + 1;
        }
        GlobalUnlock(memory);
        SendMessageA(list(), WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
        test::PumpDialog(hwnd);
    }
};

TEST(ListEditors, EveryCaptionShowsWholeAtEachDpi) {
    for (UINT dpi : {96u, 144u, 192u}) {
        for (ListKind kind :
             {ListKind::OpenFiles, ListKind::LockPictures, ListKind::BackgroundMusic, ListKind::ClosePrograms}) {
            SCOPED_TRACE(std::to_string(dpi) + " " + ListEditorFormFor(kind).name);
            EditorFixture f;
            f.files.Put("C:\\App\\" + ListFileName(kind),
                        "1C:\\Some folder\\a rather long name of an item in the list.txt\r\n0C:\\b.txt\r\n");
            f.open(kind);
            test::ChangeDpi(f.hwnd, dpi);
            test::PumpDialog(f.hwnd);
            EXPECT_EQ(test::TextOf(f.hwnd), ListEditorFormFor(kind).caption);
            for (const auto& line : test::CutCaptions(f.hwnd, dpi)) ADD_FAILURE() << line;
            test::SaveWindowBitmap(f.hwnd, test::NewScratchFolder("screens") + ListEditorFormFor(kind).name + "-" +
                                               std::to_string(dpi * 100 / 96) + ".bmp");
        }
    }
}

TEST(ListEditors, EachFileEditorAddsReplacesRemovesAndSavesItsList) {
    for (ListKind kind : {ListKind::OpenFiles, ListKind::LockPictures, ListKind::BackgroundMusic}) {
        SCOPED_TRACE(ListEditorFormFor(kind).name);
        EditorFixture f;
        f.files.Put("C:\\App\\" + ListFileName(kind), "0C:\\old.wav\r\n");
        f.open(kind);
        EXPECT_EQ(f.shown(), (std::vector<std::string>{"0C:\\old.wav"}));
        f.dialogs.answers.push_back("C:\\Media\0one.jpg\0two.jpg\0\0"s);
        f.click(3);  // Add
        EXPECT_EQ(f.shown(), (std::vector<std::string>{"0C:\\old.wav", "1C:\\Media\\one.jpg", "1C:\\Media\\two.jpg"}));
        EXPECT_EQ(f.dialogs.shown[0].filters, ParseFilterText(ListEditorFormFor(kind).filter));

        f.select(1);
        f.dialogs.answers.push_back("C:\\Media\\three.mid\0"s);
        f.click(4);  // Replace
        EXPECT_EQ(f.shown()[1], "1C:\\Media\\three.mid");
        f.key(VK_SPACE);  // the focused item's mark
        EXPECT_EQ(f.shown()[1], "0C:\\Media\\three.mid");
        f.click(6);  // Delete checked
        EXPECT_EQ(f.shown(), (std::vector<std::string>{"0C:\\old.wav", "0C:\\Media\\three.mid"}));
        f.click(10);  // Select all
        f.select(0);
        f.key(VK_SPACE);
        f.click(5);  // Delete unchecked
        EXPECT_EQ(f.shown(), (std::vector<std::string>{"1C:\\Media\\three.mid"}));
        f.click(1);  // Apply
        EXPECT_EQ(f.files.Content("C:\\App\\" + ListFileName(kind)), "1C:\\Media\\three.mid\r\n");
        f.click(7);  // Clear
        EXPECT_TRUE(f.shown().empty());
        f.click(2);  // Cancel: nothing more stored
        EXPECT_FALSE(IsWindow(f.hwnd));
        EXPECT_EQ(f.files.Content("C:\\App\\" + ListFileName(kind)), "1C:\\Media\\three.mid\r\n");
    }
}

TEST(ListEditors, TheCloseProgramEditorTakesTypedNamesAndOkSavesThem) {
    EditorFixture f;
    f.open(ListKind::ClosePrograms);
    HWND te = GetDlgItem(f.hwnd, kListNameBoxId);
    SetWindowTextA(te, "  Untitled - Notepad  ");
    f.click(3);  // Add
    EXPECT_EQ(test::TextOf(te), "");
    SetWindowTextA(te, "calc.exe");
    f.click(3);
    f.select(0);
    SetWindowTextA(te, "notepad.exe");
    f.click(4);  // Replace
    EXPECT_EQ(f.shown(), (std::vector<std::string>{"1notepad.exe", "1calc.exe"}));
    f.click(11);  // Unselect all
    EXPECT_EQ(f.shown(), (std::vector<std::string>{"0notepad.exe", "0calc.exe"}));
    f.click(0);  // Ok
    EXPECT_FALSE(IsWindow(f.hwnd));
    EXPECT_EQ(f.files.Content("C:\\App\\cp.txt"), "0notepad.exe\r\n0calc.exe\r\n");
}

TEST(ListEditors, TheCaptureButtonTogglesAndShowsTheFocusWindowsTitle) {
    EditorFixture f;
    f.system.foregroundTitle = "Calculator";
    f.open(ListKind::ClosePrograms);
    HWND capture = GetDlgItem(f.hwnd, ListButtonId(12));
    EXPECT_EQ(test::TextOf(capture), "S&tart capture the program name automatically");
    f.click(12);
    EXPECT_EQ(test::TextOf(capture), "S&top auto capture program name");
    HWND name = GetDlgItem(f.hwnd, kListNameBoxId);
    EXPECT_TRUE(test::WaitFor([&] { return test::TextOf(name) == "Calculator"; }, 5000, f.hwnd)) << test::TextOf(name);
    f.click(12);
    EXPECT_EQ(test::TextOf(capture), "S&tart capture the program name automatically");
    f.click(13);  // Help
    EXPECT_EQ(f.prompter.asked.back().text, LoadText(Text::ProgramCaptureHelp));
}

TEST(ListEditors, DroppedFilesAreTakenOrRefusedByEachEditorsRules) {
    struct Case {
        ListKind kind;
        std::vector<std::string> dropped;
        std::vector<std::string> shown;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {ListKind::LockPictures,
         {"C:\\a.jpg", "C:\\b.txt", "C:\\c.jpg"},
         {"1C:\\a.jpg"},
         {"The program dose not support such image file !"}},
        {ListKind::BackgroundMusic, {"C:\\song.MIDI", "C:\\x.wav"}, {"1C:\\song.MIDI", "1C:\\x.wav"}, {}},
        {ListKind::BackgroundMusic,
         {"C:\\song.mpeg"},
         {},
         {"The software does not support such types of audio files!"}},
        {ListKind::OpenFiles, {"C:\\any.thing", "C:\\Tools\\run.exe"}, {"1C:\\any.thing", "1C:\\Tools\\run.exe"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dropped.front());
        EditorFixture f;
        f.open(c.kind);
        EXPECT_TRUE(GetWindowLongPtrA(f.list(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
        f.drop(c.dropped);
        EXPECT_EQ(f.shown(), c.shown);
        std::vector<std::string> messages;
        for (const auto& q : f.prompter.asked) messages.push_back(q.text);
        EXPECT_EQ(messages, c.messages);
    }
    EditorFixture f;
    f.open(ListKind::ClosePrograms);
    EXPECT_FALSE(GetWindowLongPtrA(f.list(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
}

TEST(ListEditors, ThePictureEditorStoresItsIntervalAndTheItemUnderThePointerIsNamed) {
    EditorFixture f;
    f.config.WriteConfigValue("Lock picture", "ComboBox", "4");
    f.files.Put("C:\\App\\lp.txt", "1C:\\sea.jpg\r\n");
    f.open(ListKind::LockPictures);
    HWND interval = GetDlgItem(f.hwnd, kListIntervalId);
    EXPECT_EQ(SendMessageA(interval, CB_GETCOUNT, 0, 0), 60);
    EXPECT_EQ(SendMessageA(interval, CB_GETCURSEL, 0, 0), 4);
    SendMessageA(interval, CB_SETCURSEL, 9, 0);
    SendMessageA(f.hwnd, WM_COMMAND, MAKEWPARAM(kListIntervalId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(interval));
    f.click(0);
    EXPECT_EQ(f.config.ReadConfigText("Lock picture", "ComboBox", ""), "9");

    EditorFixture g;
    g.files.Put("C:\\App\\of.txt", "1C:\\first.txt\r\n");
    g.open(ListKind::OpenFiles);
    EXPECT_EQ(ItemAtPoint(g.list(), 30, 3), "C:\\first.txt");
    EXPECT_EQ(ItemAtPoint(g.list(), 30, 150), "");  // below the last item
}

}  // namespace
}  // namespace vlm
