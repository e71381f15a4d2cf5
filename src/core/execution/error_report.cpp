#include "core/execution/error_report.h"

#include "base/text_util.h"
#include "core/config/text_table.h"

namespace vlm {

namespace {
constexpr size_t kErrorsShown = 10;
}

std::string JoinErrorReport(const std::vector<std::string>& descriptions) {
    std::string text;
    for (size_t i = 0; i < descriptions.size() && i < kErrorsShown; ++i) {
        if (i) text += "\r\n\r\n";
        text += descriptions[i];
    }
    if (descriptions.size() > kErrorsShown)
        text += "\r\n\r\n" + FormatText(LoadText(Text::MoreErrors), {std::to_string(descriptions.size() - kErrorsShown)});
    // The box of an unattended run says where the whole run can be read again.
    text += "\r\n\r\n" + LoadText(Text::HistoryPointer);
    return text;
}

}  // namespace vlm
