// The advanced task list: its entries (a check mark, a settings number and a text that ends
// in the entry's 16-character task code), the list file mta.txt, the folders of the
// per-entry settings files and the exchange of one entry's settings through PerEntryData.
//
// Nothing but the last 16 characters of an entry's text is ever read back: the words before
// the code are for the user.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/lists/item_list.h"
#include "core/scheduling/calendar.h"
#include "core/scheduling/scheduler.h"

namespace vlm {

struct AdvancedEntry {
    bool checked = false;
    int SettingsNumber = 0;  // 0: the entry has no settings file
    std::string text;
    friend bool operator==(const AdvancedEntry&, const AdvancedEntry&) = default;
};

// The right-most 16 characters of an entry's text.
std::string CodeOfText(std::string_view text);
// Whether a code has the form the editor builds: four digits or four hyphens, then twelve
// digits. Settings file names are made from codes, so only such a code may name a file.
bool IsTaskCode(std::string_view code);

// The seven boxes of the advanced editor: the year box's text ("Yearly" or a year typed or
// chosen) and the list positions of the month, day, hour, minute, second and task boxes.
// Position 0 of each box is its every-value entry; hour, minute and second positions are
// the value plus one; day positions 32-38 are Monday-Sunday.
struct EntryBoxes {
    std::string year;
    std::array<int, 6> positions{};  // month, day, hour, minute, second, task
    friend bool operator==(const EntryBoxes&, const EntryBoxes&) = default;
};
inline constexpr std::array<int, 6> kBoxEntryCounts = {13, 39, 25, 61, 61, 12};

// The task code of the boxes: four hyphens for "Yearly", else the year as four digits,
// then the six positions as two digits each.
std::string BuildTaskCode(const EntryBoxes& boxes);
// The boxes of a code: "Yearly" for four hyphens, else the code's four year characters; a
// position that is not a number or lies beyond its box is 0.
EntryBoxes BoxesFromCode(std::string_view code);
// The entry text: "2005Year 12Month 31Date 23Hour 59Minute 0Second     Shutdown     task
// code:2005123124600100".
std::string EntryText(const EntryBoxes& boxes);
// The entries of the year box: "Yearly", "2000" ... "2100".
std::vector<std::string> YearEntries();
// The entries of box 0-5 (month ... task): "Monthly", "1" ... "12"; "Daily", "1" ... "31",
// "Mon." ... "Sun."; "Hourly", "0" ... "23"; "Minutely", "0" ... "59"; "Per sec.", "0" ...
// "59"; the twelve task names.
std::vector<std::string> BoxEntries(int box);

// --- mta.txt ----------------------------------------------------------------------------
// One CRLF-ended line per entry: the check digit, the settings number as five digits and
// the trimmed text. An empty list is one empty line.
std::string FormatAdvancedList(const std::vector<AdvancedEntry>& entries);
// Appends the entries of a file's content; lines shorter than 8 characters after trimming
// are skipped. A check mark other than 0 or 1 leaves the entry unchecked and a settings
// number that is not five digits leaves it 0; such lines are counted in the result.
UnreadableLines ParseAdvancedList(std::string_view content, std::vector<AdvancedEntry>& entries);

// The list file's name ("mta.txt") and the folders of the settings files, from appDir.
std::string AdvancedListPath(const std::string& appDir);
std::string EntryFolder(const std::string& appDir);  // appDir + "Multi-Running(advanced)"
std::string WorkFolder(const std::string& appDir);   // EntryFolder + "\temp"
// code + "-" + five digits + ".txt", and the pending file code + ".txt".
std::string SettingsFileName(std::string_view code, int settingsNumber);
std::string PendingFileName(std::string_view code);

// Appends the entries of a list file (a missing one adds nothing); damaged lines are
// reported in one message for the file.
void ReadAdvancedList(ListServices& s, const std::string& path, std::vector<AdvancedEntry>& entries);
// Rewrites mta.txt: a read-only file only after the user agrees (text 113), and it stays
// read-only; a failed write leaves the old file whole and is reported once.
SaveOutcome WriteAdvancedList(ListServices& s, const std::vector<AdvancedEntry>& entries);

// What Start takes of the list: the code and number of each checked entry, in list order.
std::vector<AdvancedRunEntry> CheckedRunEntries(const std::vector<AdvancedEntry>& entries);

// --- PerEntryData -------------------------------------------------------------------------
// Fills PerEntryData for a pending file (name = a task code) or a settings file (name =
// code + "-" + five digits): the task's presets, replaced by the lines of the file found in
// WorkFolder while the editor is loaded, else in EntryFolder, when it has at least one line.
void LoadPerEntryData(ListServices& s, const std::string& name);
// Writes PerEntryData as the pending file of the code in WorkFolder (made when missing).
void SavePendingFile(ListServices& s, std::string_view code);

// The settings of a firing entry: loaded and marked active for the perform call.
class StoredEntrySettings : public EntrySettings {
public:
    explicit StoredEntrySettings(ListServices& lists) : lists_(lists) {}
    void Begin(const std::string& name) override;
    void End() override { lists_.perEntry.PerEntryDataActive = false; }

private:
    ListServices& lists_;
};

}  // namespace vlm
