// The item list files (cp.txt, of.txt, lp.txt, bs.txt): any content reads, and what is
// written from it reads back as the same items with nothing unreadable. An item of fewer
// than two characters is written as a line too short to be read (the format skips lines
// under three characters), so only the others are expected back.
#include "core/lists/item_list.h"
#include "base/text_util.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vlm;
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    ItemList list;
    const UnreadableLines unreadable = ParseListFile(content, list);
    FUZZ_CHECK(unreadable.count <= static_cast<int>(list.size()));
    FUZZ_CHECK((unreadable.count == 0) == unreadable.first.empty());

    // The file is read as UTF-8 only when it is valid UTF-8 (otherwise in the ANSI code page),
    // so the round trip is asked of valid text; anything else must merely read.
    if (!IsValidUtf8(content)) return 0;
    ItemList kept;
    for (const ListItem& item : list.items)
        if (CharCount(item.text) >= 2) kept.items.push_back(item);
    ItemList again;
    const UnreadableLines second = ParseListFile(FormatListFile(list), again);
    FUZZ_CHECK(second.count == 0);
    FUZZ_CHECK(again.items == kept.items);
    return 0;
}
