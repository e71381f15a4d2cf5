#include "platform/win32/file_helpers.h"

#include <objbase.h>
#include <shlobj.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/test_support.h"
#include "platform/fakes/memory_config_file.h"
#include "platform/win32/win_file_dialogs.h"
#include "platform/win32/win_file_store.h"
#include "core/lists/file_dialog.h"
#include "core/lists/item_list.h"
#include "core/config/text_table.h"
#include "support/dialog_script.h"
#include "support/process.h"
#include "support/scratch.h"
#include "platform/fakes/scripted_prompter.h"
#include "platform/fakes/scripted_file_dialogs.h"
#include "platform/fakes/fake_file_helpers.h"
#include "platform/fakes/latin1_code_page.h"

namespace vlm {
namespace {

using namespace std::string_literals;

// The names in a folder, sorted.
std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    // The folder must end with a backslash, since the wildcard is appended directly. A folder that
    // does not exist gives the same empty result as one without entries.
    HANDLE h = FindFirstFileA((folder + "*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        std::string name = found.cFileName;
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(h, &found));
    FindClose(h);
    // The order of FindNextFileA depends on the file system; sorting lets the tests compare with
    // fixed lists. The order is by byte, so "cp.txt..tmp" comes before "cp.txt.12a.tmp".
    std::sort(names.begin(), names.end());
    return names;
}

// A missing path gives INVALID_FILE_ATTRIBUTES, which has all bits set. A masked comparison
// therefore does not prove that the file exists; check its name or content as well.
DWORD AttributesOf(const std::string& path) { return GetFileAttributesA(path.c_str()); }

class WinFileStoreTest : public ::testing::Test {
protected:
    // The body runs before the members are destroyed, so folder is still valid here.
    ~WinFileStoreTest() override {
        // Read-only files would outlive the scratch folder's clean-up otherwise.
        for (const auto& name : NamesIn(folder)) SetFileAttributesA((folder + name).c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    std::string folder = test::NewScratchFolder("store");
    WinFileStore store;
};

TEST_F(WinFileStoreTest, WritesWholeFilesThroughATemporaryFileAndKeepsAttributes) {
    const std::string path = folder + "cp.txt";
    ASSERT_TRUE(store.Write(path, "1first\r\n"));
    EXPECT_EQ(test::ReadWholeFile(path), "1first\r\n");

    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN));
    // The hidden attribute matters for this second write: CreateFile with CREATE_ALWAYS and normal
    // attributes is refused on a hidden file, so a plain overwrite would fail here.
    ASSERT_TRUE(store.Write(path, "1second\r\n0third\r\n"));
    EXPECT_EQ(test::ReadWholeFile(path), "1second\r\n0third\r\n");
    // The mask leaves out the archive bit, which the file system sets on its own when a file is
    // written.
    EXPECT_EQ(AttributesOf(path) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY), DWORD{FILE_ATTRIBUTE_HIDDEN});
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"cp.txt"});  // no temporary file left

    std::string bytes;
    ASSERT_TRUE(store.Read(path, bytes));
    EXPECT_EQ(bytes, "1second\r\n0third\r\n");
    EXPECT_TRUE(store.Exists(path));
    EXPECT_TRUE(store.Exists(folder));
    EXPECT_EQ(store.Attributes(path), std::optional<FileAttributes>(AttributesOf(path)));
}

TEST_F(WinFileStoreTest, RefusedWritesLeaveTheOldFileWhole) {
    const std::string path = folder + "of.txt";
    test::WriteWholeFile(path, "1old\r\n");
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    // A FileStatus tests as true on success; on failure it carries a text in error, so both sides
    // are checked.
    FileStatus refused = store.Write(path, "1new\r\n");
    EXPECT_FALSE(refused);
    EXPECT_FALSE(refused.error.empty());
    EXPECT_EQ(test::ReadWholeFile(path), "1old\r\n");

    // Write does not create a missing parent folder. The name list afterwards shows that neither
    // the folder nor a temporary file came into being.
    FileStatus noFolder = store.Write(folder + "missing\\of.txt", "x");
    EXPECT_FALSE(noFolder);
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"of.txt"});

    // The filled string shows that a failed Read leaves the caller's bytes as they were instead of
    // emptying them.
    std::string bytes = "untouched";
    EXPECT_FALSE(store.Read(folder + "nothing.txt", bytes));
    EXPECT_EQ(bytes, "untouched");
    EXPECT_EQ(store.Attributes(folder + "nothing.txt"), std::nullopt);
    EXPECT_FALSE(store.Delete(folder + "nothing.txt"));
}

TEST_F(WinFileStoreTest, AFileHeldByAnotherProgramIsLeftWhole) {
    const std::string path = folder + "cp.txt";
    test::WriteWholeFile(path, "1old\r\n");
    // The share mode lets others read and write but leaves out FILE_SHARE_DELETE, so the file can
    // be neither renamed nor replaced while it is held. Writing in place would still work, so the
    // unchanged content below also proves that the store does not fall back to that.
    HANDLE held =
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    FileStatus status = store.Write(path, "1new\r\n");
    CloseHandle(held);
    EXPECT_FALSE(status);
    EXPECT_FALSE(status.error.empty());
    EXPECT_EQ(test::ReadWholeFile(path), "1old\r\n");
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"cp.txt"});
}

TEST_F(WinFileStoreTest, TemporaryFilesOfKilledWritersAreRemovedByTheNextWrite) {
    // The event is a manual-reset one: once set it stays set, so the release is not lost if the
    // program starts to wait later.
    const std::string path = folder + "cp.txt";
    // A program that keeps running until it is released: its temporary file may be in use.
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, "VelmoraStartedProgramRelease");
    ASSERT_NE(release, nullptr);
    const std::string program = folder + "started_program.exe";
    ASSERT_TRUE(CopyFileA((test::ThisExeFolder() + "started_program.exe").c_str(), program.c_str(), FALSE));
    DWORD gonePid = 0;
    {
        test::Process running(program, "");
        ASSERT_TRUE(running.started());
        gonePid = running.pid();
        // A temporary name is the target's name, the writer's process id and ".tmp", so process
        // 4242 writing cp.txt would use "cp.txt.4242.tmp". The id is what lets another writer find
        // out whether the owner still runs.
        const std::string runningTemp = "cp.txt." + std::to_string(running.pid()) + ".tmp";
        test::WriteWholeFile(folder + runningTemp, "1half");
        // Names that only look alike are not the store's own.
        for (const char* other : {"cp.txt.12a.tmp", "cp.txt..tmp", "other.txt.8.tmp"})
            test::WriteWholeFile(folder + other, "x");
        // The owner of the half-written file is still running, so this write must leave that file
        // alone.
        ASSERT_TRUE(store.Write(path, "1first\r\n"));
        EXPECT_EQ(test::ReadWholeFile(folder + runningTemp), "1half");

        SetEvent(release);
        ASSERT_TRUE(running.exited(10000));
    }  // its last handle is closed here: the process is gone
    CloseHandle(release);
    // The same id now belongs to no process, so this write removes the leftover.
    ASSERT_TRUE(store.Write(path, "1second\r\n"));
    EXPECT_EQ(test::ReadWholeFile(path), "1second\r\n");
    // The three look-alikes stay: "12a" is not a number, the second has no id at all, and the
    // third belongs to other.txt. The test does not write started.txt itself; it comes from
    // running the copied program.
    EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"cp.txt", "cp.txt..tmp", "cp.txt.12a.tmp", "other.txt.8.tmp",
                                                         "started.txt", "started_program.exe"}))
        << "the temporary file of process " << gonePid << " is left";
}

// ReplaceFile failing as documented for ERROR_UNABLE_TO_MOVE_REPLACEMENT_2: the old file
// has gone to the backup name (without one, to a name of the system's own) and the new file
// is still under its temporary name.
bool replaceMovingTheOldAway(const std::string& replaced, const std::string&, const std::string& backup) {
    MoveFileExA(replaced.c_str(), (backup.empty() ? replaced + ".~rf" : backup).c_str(), 0);
    // Set after the move, because MoveFileExA may change the last error itself.
    SetLastError(ERROR_UNABLE_TO_MOVE_REPLACEMENT_2);
    return false;
}

bool replaceRefused(const std::string&, const std::string&, const std::string&) {
    SetLastError(ERROR_SHARING_VIOLATION);
    return false;
}

bool realMove(const std::string& from, const std::string& to, unsigned flags) {
    return MoveFileExA(from.c_str(), to.c_str(), flags) != FALSE;
}

// A virus scanner holding the freshly written file: it cannot be renamed yet.
bool moveHoldingTheNewFile(const std::string& from, const std::string& to, unsigned flags) {
    // Only the new file is held, told by its ".tmp" ending. Moving the ".bak" file back to the old
    // name still works, which is what lets the store restore the old content.
    if (from.ends_with(".tmp")) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return false;
    }
    return realMove(from, to, flags);
}

bool moveRefused(const std::string&, const std::string&, unsigned) {
    SetLastError(ERROR_SHARING_VIOLATION);
    return false;
}

// A file system that cannot rename over an existing file: the first rename, over the old
// file, is refused; a later one, once the old file has gone, works.
bool moveOverNothingOnly(const std::string& from, const std::string& to, unsigned flags) {
    if (GetFileAttributesA(to.c_str()) != INVALID_FILE_ATTRIBUTES) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    return realMove(from, to, flags);
}

TEST_F(WinFileStoreTest, AFailedReplaceNeverLosesTheOldContent) {
    const std::string pid = std::to_string(GetCurrentProcessId());
    const std::string path = folder + "cp.txt", backup = path + "." + pid + ".bak";
    using Replace = bool (*)(const std::string&, const std::string&, const std::string&);
    using Move = bool (*)(const std::string&, const std::string&, unsigned);
    // One way of failing and what must be left: written is the expected result of Write, names the
    // sorted folder content. In the second case the old file goes to ".bak", the ".tmp" file
    // cannot follow, and the backup is moved back. In the third the ".tmp" file takes the free
    // name and the backup is removed. In the fourth both stay under their side names.
    struct Case {
        const char* name;
        Replace replace;
        Move move;
        bool written;
        std::vector<std::string> names;
    } cases[] = {
        {"refused before anything moved", replaceRefused, moveHoldingTheNewFile, false, {"cp.txt"}},
        {"old file moved away, new file held", replaceMovingTheOldAway, moveHoldingTheNewFile, false, {"cp.txt"}},
        {"old file moved away, new file renamed", replaceMovingTheOldAway, moveOverNothingOnly, true, {"cp.txt"}},
        {"old file moved away, nothing renamed",
         replaceMovingTheOldAway,
         moveRefused,
         false,
         {"cp.txt." + pid + ".bak", "cp.txt." + pid + ".tmp"}},
    };
    for (const auto& c : cases) {
        // The cases share one folder, so leftovers of the case before must go first or they would
        // show up in the name list.
        for (const auto& name : NamesIn(folder)) DeleteFileA((folder + name).c_str());
        test::WriteWholeFile(path, "1old\r\n");
        ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN));
        WinFileStore failing({c.replace, c.move});

        FileStatus status = failing.Write(path, "1new\r\n");

        EXPECT_EQ(static_cast<bool>(status), c.written) << c.name;
        // An error text is expected exactly when the write failed, even if the old file could be
        // put back.
        EXPECT_EQ(status.error.empty(), c.written) << c.name;
        EXPECT_EQ(NamesIn(folder), c.names) << c.name;
        // The names are sorted, so cp.txt comes first whenever it exists; otherwise the ".bak"
        // file does.
        if (c.names.front() == "cp.txt") {
            EXPECT_EQ(test::ReadWholeFile(path), c.written ? "1new\r\n" : "1old\r\n") << c.name;
            EXPECT_EQ(AttributesOf(path) & FILE_ATTRIBUTE_HIDDEN, DWORD{FILE_ATTRIBUTE_HIDDEN}) << c.name;
        } else {
            // Nothing could be put back: the old content is kept, and the report says where.
            EXPECT_EQ(test::ReadWholeFile(backup), "1old\r\n") << c.name;
            EXPECT_NE(status.error.find(backup), std::string::npos) << status.error;
        }
    }
}

TEST_F(WinFileStoreTest, AConfirmedSaveOfAReadOnlyListKeepsItReadOnly) {
    const std::string path = folder + "cp.txt";
    test::WriteWholeFile(path, "1old.exe\r\n");
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
    ScriptedPrompter prompter;
    MemoryConfigFile config;
    FakeFileHelpers helpers;
    ScriptedFileDialogs dialogs;
    PerEntryState perEntry;
    Latin1CodePage ansi;
    // The store is the real one, so attributes and content are checked on disk, while the prompter
    // answers from a list and the other services are fakes.
    ListServices s{store, prompter, config, helpers, dialogs, perEntry, folder, ansi};
    ErrorRecorder errors;

    prompter.answers = {PromptAnswer::Yes};
    // Each item becomes one line, its flag first: {"new.exe", true} gives "1new.exe" and
    // {"other.exe", false} gives "0other.exe".
    SaveListFile(s, ItemList{{{"new.exe", true}, {"other.exe", false}}}, "cp.txt");
    EXPECT_EQ(test::ReadWholeFile(path), "1new.exe\r\n0other.exe\r\n");
    // Compared without a mask: the read-only bit has to be cleared or bypassed for the write, and
    // both bits must be back afterwards.
    EXPECT_EQ(AttributesOf(path), DWORD{FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE});
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].text, LoadText(Text::AskSaveReadOnlyList) + path);

    prompter.answers = {PromptAnswer::No};
    SaveListFile(s, ItemList{}, "cp.txt");
    EXPECT_EQ(test::ReadWholeFile(path), "1new.exe\r\n0other.exe\r\n");

    // A new list file gets normal attributes; an empty list is one empty line.
    SaveListFile(s, ItemList{}, "bs.txt");
    EXPECT_EQ(test::ReadWholeFile(folder + "bs.txt"), "\r\n");
    EXPECT_EQ(
        AttributesOf(folder + "bs.txt") & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
        0u);
    EXPECT_TRUE(errors.errors.empty());
    EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"bs.txt", "cp.txt"}));
}

class FileOperationTest : public ::testing::Test {
protected:
    std::string folder = test::NewScratchFolder("fileop");
};

TEST_F(FileOperationTest, CopiesMovesRenamesAndDeletesSilently) {
    test::WriteWholeFile(folder + "a.txt", "A");
    test::WriteWholeFile(folder + "b.txt", "B");
    test::WriteWholeFile(folder + "c.log", "C");

    EXPECT_TRUE(RunFileOperation(nullptr, FileOperation::Copy, folder + "a.txt", folder + "copy.txt"));
    EXPECT_EQ(test::ReadWholeFile(folder + "copy.txt"), "A");
    // The target's missing folders are made without asking.
    EXPECT_TRUE(RunFileOperation(nullptr, FileOperation::Copy, folder + "a.txt", folder + "new\\deep\\a2.txt"));
    EXPECT_EQ(test::ReadWholeFile(folder + "new\\deep\\a2.txt"), "A");
    EXPECT_TRUE(test::FileExists(folder + "a.txt"));

    ASSERT_TRUE(CreateDirectoryA((folder + "texts").c_str(), nullptr));
    // The wildcard takes a.txt, b.txt and copy.txt from the top level. It leaves out c.log and
    // does not reach a2.txt inside new\deep.
    EXPECT_TRUE(RunFileOperation(nullptr, FileOperation::Copy, folder + "*.txt", folder + "texts"));
    EXPECT_EQ(NamesIn(folder + "texts\\"), (std::vector<std::string>{"a.txt", "b.txt", "copy.txt"}));

    EXPECT_TRUE(RunFileOperation(nullptr, FileOperation::Move, folder + "b.txt", folder + "moved.txt"));
    EXPECT_FALSE(test::FileExists(folder + "b.txt"));
    EXPECT_EQ(test::ReadWholeFile(folder + "moved.txt"), "B");
    EXPECT_TRUE(RunFileOperation(nullptr, FileOperation::Rename, folder + "c.log", folder + "c.txt"));
    EXPECT_EQ(test::ReadWholeFile(folder + "c.txt"), "C");

    // A folder goes with its content, without the recycle bin.
    EXPECT_TRUE(RunFileOperation(nullptr, FileOperation::Delete, folder + "new", ""));
    EXPECT_FALSE(test::FileExists(folder + "new"));
}

TEST_F(FileOperationTest, ASourceThatMatchesNothingIsNotHandedToTheShell) {
    EXPECT_FALSE(RunFileOperation(nullptr, FileOperation::Delete, folder + "missing.txt", ""));
    EXPECT_FALSE(RunFileOperation(nullptr, FileOperation::Copy, folder + "*.none", folder + "x"));
    // Here the target's folder is missing too. It must not be made for a source that does not
    // exist, which the empty folder below confirms.
    EXPECT_FALSE(RunFileOperation(nullptr, FileOperation::Copy, folder + "missing.txt", folder + "sub\\x.txt"));
    EXPECT_TRUE(NamesIn(folder).empty());
}

TEST_F(FileOperationTest, MakeFolderPathCreatesEveryMissingLevel) {
    ASSERT_TRUE(CreateDirectoryA((folder + "one").c_str(), nullptr));
    test::WriteWholeFile(folder + "one\\keep.txt", "K");
    MakeFolderPath(folder + "one\\two\\three");
    // This path ends with a backslash and the one before does not; both forms must work. Three
    // levels exist by now, so only "four" is added.
    MakeFolderPath(folder + "one\\two\\three\\four\\");
    EXPECT_EQ(AttributesOf(folder + "one\\two\\three\\four") & FILE_ATTRIBUTE_DIRECTORY,
              DWORD{FILE_ATTRIBUTE_DIRECTORY});
    EXPECT_EQ(test::ReadWholeFile(folder + "one\\keep.txt"), "K");
    EXPECT_EQ(NamesIn(folder + "one\\"), (std::vector<std::string>{"keep.txt", "two"}));
}

// Writes a shortcut to target with IShellLinkA, as the shell would.
bool MakeShortcut(const std::string& lnk, const std::string& target) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IShellLinkA* link = nullptr;
    bool ok = false;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                   reinterpret_cast<void**>(&link)))) {
        IPersistFile* file = nullptr;
        link->SetPath(target.c_str());
        // The link object only holds the target; writing it to disk goes through its IPersistFile
        // interface.
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            // Save takes UTF-16. Widening byte by byte is right for ASCII paths only.
            std::wstring wide(lnk.begin(), lnk.end());
            ok = SUCCEEDED(file->Save(wide.c_str(), TRUE));
            file->Release();
        }
        link->Release();
    }
    // Both interfaces are released by now, as they must be before COM is shut down on the thread.
    CoUninitialize();
    return ok;
}

TEST_F(FileOperationTest, ShortcutTargetReadsTheShortcutOrReportsWhyNot) {
    test::WriteWholeFile(folder + "song.mp3", "ID3");
    ASSERT_TRUE(MakeShortcut(folder + "song.lnk", folder + "song.mp3"));
    ErrorRecorder errors;
    EXPECT_EQ(ShortcutTarget(folder + "song.lnk"), folder + "song.mp3");
    WinFileHelpers helpers;
    EXPECT_EQ(PointToShortcutTarget(helpers, folder + "song.lnk"), folder + "song.mp3");
    // Checked before the failing call, so that the single error counted below belongs to
    // missing.lnk.
    EXPECT_TRUE(errors.errors.empty());

    EXPECT_EQ(ShortcutTarget(folder + "missing.lnk"), "");
    ASSERT_EQ(errors.errors.size(), 1u);
    EXPECT_NE(errors.errors[0].find("missing.lnk"), std::string::npos);
}

using test::DialogScript;

TEST_F(FileOperationTest, TheRealDialogsReturnWhatTheUserChose) {
    test::WriteWholeFile(folder + "a.txt", "A");
    test::WriteWholeFile(folder + "b.txt", "B");
    WinFileDialogs dialogs;
    const std::string filter = LoadText(Text::AllFilesFilter);

    {
        DialogScript script({[&](HWND d) { DialogScript::Enter(d, folder + "a.txt"); }});
        FileDialogResult r = ShowFileDialog(dialogs, 0, FileDialogMode::Open, filter, false);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.paths, std::vector<std::string>{folder + "a.txt"});
    }
    {
        // Entering a folder makes the dialog go there and stay open. The second step can then give
        // bare quoted names, which come back as full paths.
        DialogScript script({[&](HWND d) { DialogScript::Enter(d, folder); },
                             [&](HWND d) { DialogScript::Enter(d, "\"a.txt\" \"b.txt\""); }});
        FileDialogResult r = ShowFileDialog(dialogs, 0, FileDialogMode::OpenMultiple, filter, false);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.paths, (std::vector<std::string>{folder + "a.txt", folder + "b.txt"}));
    }
    {
        DialogScript script({[&](HWND d) { DialogScript::Enter(d, folder + "new.txt"); }});
        FileDialogResult r = ShowFileDialog(dialogs, 0, FileDialogMode::Save, filter, true);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.paths, std::vector<std::string>{folder + "new.txt"});
    }
    {
        // Posted rather than sent, so the step returns before the dialog begins to close.
        DialogScript script({[&](HWND d) { PostMessageA(d, WM_COMMAND, IDCANCEL, 0); }});
        FileDialogResult r = ShowFileDialog(dialogs, 0, FileDialogMode::Open, filter, false);
        EXPECT_FALSE(r.ok);
    }
}

}  // namespace
}  // namespace vlm
