// The item lists: the programs to close, the files to open, the lock pictures and the
// background music. Each is an ordered list of texts with check marks, kept in its own list
// file beside the executable; the first three can belong to one advanced schedule entry
// instead and then travel in PerEntryData.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ansi_code_page.h"
#include "platform/config_file.h"
#include "platform/file_dialogs.h"
#include "platform/file_helpers.h"
#include "platform/file_store.h"
#include "platform/prompter.h"
#include "core/config/text_table.h"
#include "core/lists/per_entry.h"

namespace vlm {

enum class ListKind { ClosePrograms, OpenFiles, LockPictures, BackgroundMusic };

struct ListItem {
    std::string text;
    bool checked = false;
    friend bool operator==(const ListItem&, const ListItem&) = default;
};

// Ordered items; duplicates are allowed.
struct ItemList {
    std::vector<ListItem> items;

    void Add(std::string text, bool checked) { items.push_back({std::move(text), checked}); }
    bool empty() const { return items.empty(); }
    size_t size() const { return items.size(); }
    // The texts of the checked items, in list order.
    std::vector<std::string> CheckedTexts() const;
};

// "cp.txt", "of.txt", "lp.txt", "bs.txt".
std::string ListFileName(ListKind kind);
// Whether the list can belong to an advanced schedule entry.
bool IsEntryBound(ListKind kind);

// --- The list file format ----------------------------------------------------------------
// One CRLF-ended line per item: the check digit directly followed by the trimmed text. An
// empty list is one empty line.
std::string FormatListFile(const ItemList& list);
// Lines whose check character is neither 0 nor 1: how many, and the first of them.
struct UnreadableLines {
    int count = 0;
    std::string first;
};
// Appends the items of a list file's content (UTF-8). Lines shorter than three characters
// after trimming are skipped; a check character other than 0 or 1 leaves the item
// unchecked and is counted in the result, for the caller to report once.
UnreadableLines ParseListFile(std::string_view content, ItemList& list);
// One message for the unreadable lines of one source (nothing when there are none): the
// text for one line or for several, filled with the source, the count and the first line.
void ReportUnreadableLines(const std::string& source, const UnreadableLines& unreadable, Text one, Text several);

// What the list operations work with; the owner of the lists puts it together once.
struct ListServices {
    FileStore& files;
    Prompter& prompter;
    ConfigFile& config;
    FileHelpers& helpers;
    FileDialogs& dialogs;
    PerEntryState& perEntry;
    std::string appDir;  // ends in a backslash
    AnsiCodePage& ansi;  // list files that are not UTF-8 are read in it
};

// The content of a text file as UTF-8 (a file that is not UTF-8 is read in the ANSI code
// page); nullopt when it does not exist or cannot be read (that is reported).
std::optional<std::string> ReadTextFile(ListServices& s, const std::string& path);
// Rewrites appDir + fileName with the content; a read-only file only after the user agrees
// (text 113), and it stays read-only. A failure is reported once and leaves the old file as
// it was; the result tells the caller whether the new content is on disk.
enum class SaveOutcome { Written, Declined, Failed };
SaveOutcome SaveTextFile(ListServices& s, const std::string& fileName, const std::string& content);

// Appends the items of a list file; a missing file adds nothing. A relative path is a bare
// file name in appDir. A file that is not UTF-8 is read in the ANSI code page. Lines with
// an unreadable check mark are reported in one message for the file.
void ReadListFile(ListServices& s, ItemList& list, const std::string& path, bool relativeToAppDir);
// Rewrites appDir + fileName; a read-only file only after the user agrees, and it stays
// read-only.
void SaveListFile(ListServices& s, const ItemList& list, const std::string& fileName);
// Asks for a target file and writes the list to it.
void ExportList(ListServices& s, const ItemList& list, WindowHandle owner, bool resolveShortcuts);
// Asks for a target file (filter text 115) and writes the content to it; the path chosen,
// or nullopt when the dialog was cancelled. A failed write is reported and leaves an old
// file of that name whole.
std::optional<std::string> ExportTextFile(ListServices& s, const std::string& content, WindowHandle owner,
                                          bool resolveShortcuts);
// Asks for a list file and appends its items.
void ImportList(ListServices& s, ItemList& list, WindowHandle owner, bool resolveShortcuts);

// --- PerEntryData --------------------------------------------------------------------------
// Elements are the check digit directly followed by the untrimmed text; the lock pictures
// end with one more element, the PictureInterval.
void ReadPerEntryList(const std::vector<std::string>& data, ListKind kind, ItemList& list, int& PictureInterval);
// Replaces PerEntryData and sets PerEntryDataChanged; an empty list leaves both untouched.
void WritePerEntryList(PerEntryState& state, ListKind kind, const ItemList& list, int PictureInterval);

// The lock pictures' change interval as a list position 0-59 (a change every position + 1
// seconds).
int ReadPictureInterval(ConfigFile& config);
void WritePictureInterval(ConfigFile& config, int PictureInterval);

// --- Loading and storing for use -------------------------------------------------------------
struct LoadedList {
    ItemList list;
    int PictureInterval = 0;  // lock pictures only
};
// From PerEntryData while PerEntryDataActive is set and the list is entry-bound, otherwise
// from the list file (and the configuration file).
LoadedList LoadListForUse(ListServices& s, ListKind kind);
// An editor's Ok or Apply: into PerEntryData in the same cases, otherwise into the files.
void StoreList(ListServices& s, ListKind kind, const ItemList& list, int PictureInterval);
// The checked item texts of the list as last stored, in list order: what the actions use.
std::vector<std::string> CheckedItemsForUse(ListServices& s, ListKind kind);

// The shortcut's target for a path ending in ".lnk" (case-sensitive), otherwise the path.
std::string PointToShortcutTarget(FileHelpers& helpers, const std::string& path);

}  // namespace vlm
