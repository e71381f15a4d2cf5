#include "base/errors.h"

#include <algorithm>
#include <utility>

namespace vlm {
namespace {
ErrorHandler& handlerSlot() {
    static ErrorHandler handler;
    return handler;
}
ErrorHandler& deferredSlot() {
    static ErrorHandler handler;
    return handler;
}
// The descriptions of the outermost live collector, if any.
std::vector<std::string>*& collecting() {
    static std::vector<std::string>* list = nullptr;
    return list;
}
constexpr size_t kErrorsShown = 10;

// Each description on its own paragraph; a long run of failures is cut after the first ten.
std::string joinErrors(const std::vector<std::string>& descriptions) {
    std::string text;
    for (size_t i = 0; i < descriptions.size() && i < kErrorsShown; ++i) {
        if (i) text += "\r\n\r\n";
        text += descriptions[i];
    }
    if (descriptions.size() > kErrorsShown)
        text += "\r\n\r\n(" + std::to_string(descriptions.size() - kErrorsShown) + " more errors)";
    return text;
}
}  // namespace

ErrorHandler SetErrorHandler(ErrorHandler handler) { return std::exchange(handlerSlot(), std::move(handler)); }

ErrorHandler SetDeferredErrorHandler(ErrorHandler handler) { return std::exchange(deferredSlot(), std::move(handler)); }

void ReportError(const std::string& description) {
    if (auto* list = collecting()) {
        if (std::find(list->begin(), list->end(), description) == list->end()) list->push_back(description);
        return;
    }
    if (auto& h = handlerSlot()) h(description);
}

ErrorCollector::ErrorCollector() {
    if (collecting()) return;
    collecting() = &collected_;
    outermost_ = true;
}

ErrorCollector::~ErrorCollector() {
    if (!outermost_) return;
    collecting() = nullptr;
    if (collected_.empty()) return;
    const std::string text = joinErrors(collected_);
    try {
        if (auto& deferred = deferredSlot())
            deferred(text);
        else
            ReportError(text);
    } catch (...) {
        // Nothing more can be told from here.
    }
}

}  // namespace vlm
