#include "core/config/text_table.h"

#include <algorithm>
#include <iterator>

#include "base/errors.h"

namespace vlm {

namespace {
struct Entry {
    int number;
    const char* text;
};

const Entry kTable[] = {
#include "core/config/text_table_data.inc"
};

const Entry* find(int number) {
    auto it = std::lower_bound(std::begin(kTable), std::end(kTable), number,
                               [](const Entry& e, int n) { return e.number < n; });
    return it != std::end(kTable) && it->number == number ? it : nullptr;
}
}  // namespace

std::string LoadText(int number) {
    if (const Entry* e = find(number)) return e->text;
    ReportError("Text " + std::to_string(number) + " is missing from the text table.");
    return {};
}

bool HasText(int number) { return find(number) != nullptr; }

}  // namespace vlm
