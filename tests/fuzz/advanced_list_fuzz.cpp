// mta.txt and the entry texts in it: any content reads, what is written from it reads back
// the same, and every entry's task code decodes and evaluates.
#include "core/editors/advanced_list.h"
#include "core/scheduling/calendar.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vlm;
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    std::vector<AdvancedEntry> entries;
    const UnreadableLines unreadable = ParseAdvancedList(content, entries);
    FUZZ_CHECK(unreadable.count <= static_cast<int>(entries.size()));

    std::vector<AdvancedEntry> again;
    FUZZ_CHECK(ParseAdvancedList(FormatAdvancedList(entries), again).count == 0);
    FUZZ_CHECK(again == entries);

    const LocalTime now{2026, 12, 15, 10, 0, 0};
    for (const AdvancedEntry& e : entries) {
        FUZZ_CHECK(e.SettingsNumber >= 0 && e.SettingsNumber <= 99999);
        const std::string code = CodeOfText(e.text);
        const DecodedCode decoded = DecodeTaskCode(code);
        (void)CodeMatches(decoded, now);
        (void)LatestMoment(decoded);
        // The editor's boxes of the code stay within their lists and make a code of their
        // own that gives the same boxes.
        const EntryBoxes boxes = BoxesFromCode(code);
        for (size_t b = 0; b < boxes.positions.size(); ++b)
            FUZZ_CHECK(boxes.positions[b] >= 0 && boxes.positions[b] < kBoxEntryCounts[b]);
        const std::string rebuilt = BuildTaskCode(boxes);
        FUZZ_CHECK(rebuilt.size() == kTaskCodeLength);
        FUZZ_CHECK(BoxesFromCode(rebuilt) == boxes);
        FUZZ_CHECK(CodeOfText(EntryText(boxes)) == rebuilt);
    }
    (void)AllEntriesPast(CheckedRunEntries(entries), now);
    return 0;
}
