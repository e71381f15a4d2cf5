// The item list files (cp.txt, of.txt, lp.txt, bs.txt): any content reads, and what is
// written from it reads back as the same items with nothing unreadable.
#include "core/lists/item_list.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vlm;
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    ItemList list;
    const UnreadableLines unreadable = ParseListFile(content, list);
    FUZZ_CHECK(unreadable.count <= static_cast<int>(list.size()));
    FUZZ_CHECK((unreadable.count == 0) == unreadable.first.empty());

    ItemList again;
    const UnreadableLines second = ParseListFile(FormatListFile(list), again);
    FUZZ_CHECK(second.count == 0);
    FUZZ_CHECK(again.items == list.items);
    return 0;
}
