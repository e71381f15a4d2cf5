#include "core/config/text_table.h"

#include <algorithm>
#include <iterator>

#include "base/errors.h"
#include "base/text_util.h"

namespace vlm {

namespace {
struct Entry {
    int number;
    const char* text;
};

constexpr Entry kTable[] = {
#define VLM_TEXT(number, name, text) {number, text},
#include "core/config/text_table_data.inc"
#undef VLM_TEXT
};

constexpr bool sorted() {
    for (size_t i = 1; i < std::size(kTable); ++i)
        if (kTable[i - 1].number >= kTable[i].number) return false;
    return true;
}
static_assert(sorted(), "the text table must be sorted by number, without duplicates");
}  // namespace

std::string LoadText(Text id) {
    const int number = static_cast<int>(id);
    auto it = std::lower_bound(std::begin(kTable), std::end(kTable), number,
                               [](const Entry& e, int n) { return e.number < n; });
    if (it != std::end(kTable) && it->number == number) return it->text;
    ReportError(FormatText(LoadText(Text::TextMissing), {std::to_string(number)}));
    return {};
}

}  // namespace vlm
