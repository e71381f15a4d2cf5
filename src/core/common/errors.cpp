#include "common/errors.h"

#include <utility>

namespace vlm {
namespace {
ErrorHandler& handlerSlot() {
    static ErrorHandler handler;
    return handler;
}
}  // namespace

ErrorHandler SetErrorHandler(ErrorHandler handler) {
    return std::exchange(handlerSlot(), std::move(handler));
}

void ReportError(const std::string& description) {
    if (auto& h = handlerSlot()) h(description);
}

}  // namespace vlm
