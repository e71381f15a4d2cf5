// mta.txt and the entry texts in it: any content reads, what is written from it reads back
// the same, and every entry's task code decodes and evaluates.
#include "core/editors/advanced_list.h"
#include "core/config/text_table.h"
#include "core/scheduling/calendar.h"
#include "base/text_util.h"
#include "fuzz_support.h"

namespace {
bool EditorYear(const std::string& year) {
    return year == vlm::LoadText(vlm::Text::Yearly) ||
           (!year.empty() && year.size() <= 4 && year.find_first_not_of("0123456789") == std::string::npos);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vlm;
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    std::vector<AdvancedEntry> entries;
    const UnreadableLines unreadable = ParseAdvancedList(content, entries);
    FUZZ_CHECK(unreadable.count <= static_cast<int>(entries.size()));

    // The file is read as UTF-8 only when it is valid UTF-8 (otherwise in the ANSI code page),
    // so the round trip is asked of valid text; anything else must merely read.
    if (!IsValidUtf8(content)) return 0;
    // As with the item lists, an entry text of fewer than two characters makes a line too
    // short to be read back.
    std::vector<AdvancedEntry> kept;
    for (const AdvancedEntry& e : entries)
        if (CharCount(e.text) >= 2) kept.push_back(e);
    std::vector<AdvancedEntry> again;
    FUZZ_CHECK(ParseAdvancedList(FormatAdvancedList(entries), again).count == 0);
    FUZZ_CHECK(again == kept);

    const LocalTime now{2026, 12, 15, 10, 0, 0};
    for (const AdvancedEntry& e : entries) {
        FUZZ_CHECK(e.SettingsNumber >= 0 && e.SettingsNumber <= 99999);
        const std::string code = CodeOfText(e.text);
        const DecodedCode decoded = DecodeTaskCode(code);
        (void)CodeMatches(decoded, now);
        (void)LatestMoment(decoded);
        // The editor's boxes of the code stay within their lists; with a year the editor
        // takes ("Yearly" or up to four digits) they make a code that reads back as itself.
        const EntryBoxes boxes = BoxesFromCode(code);
        for (size_t b = 0; b < boxes.positions.size(); ++b)
            FUZZ_CHECK(boxes.positions[b] >= 0 && boxes.positions[b] < kBoxEntryCounts[b]);
        if (!EditorYear(boxes.year)) continue;
        const std::string rebuilt = BuildTaskCode(boxes);
        FUZZ_CHECK(rebuilt.size() == kTaskCodeLength);
        FUZZ_CHECK(BuildTaskCode(BoxesFromCode(rebuilt)) == rebuilt);
        FUZZ_CHECK(CodeOfText(EntryText(boxes)) == rebuilt);
    }
    (void)AllEntriesPast(CheckedRunEntries(entries), now);
    return 0;
}
