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
ErrorWitness*& innermostWitness() {
    static ErrorWitness* witness = nullptr;
    return witness;
}
ErrorJoiner& joinerSlot() {
    static ErrorJoiner joiner;
    return joiner;
}

// Each description on its own paragraph.
std::string joinAll(const std::vector<std::string>& descriptions) {
    std::string text;
    for (const auto& d : descriptions) text += (text.empty() ? "" : "\r\n\r\n") + d;
    return text;
}
}  // namespace

ErrorHandler SetErrorHandler(ErrorHandler handler) { return std::exchange(handlerSlot(), std::move(handler)); }

ErrorHandler SetDeferredErrorHandler(ErrorHandler handler) { return std::exchange(deferredSlot(), std::move(handler)); }

ErrorJoiner SetErrorJoiner(ErrorJoiner joiner) { return std::exchange(joinerSlot(), std::move(joiner)); }

void ReportError(const std::string& description) {
    for (ErrorWitness* w = innermostWitness(); w; w = w->outer_) w->seen_.push_back(description);
    if (auto* list = collecting()) {
        if (std::find(list->begin(), list->end(), description) == list->end()) list->push_back(description);
        return;
    }
    if (auto& h = handlerSlot()) h(description);
}

ErrorWitness::ErrorWitness() : outer_(innermostWitness()) { innermostWitness() = this; }

ErrorWitness::~ErrorWitness() { innermostWitness() = outer_; }

ErrorCollector::ErrorCollector() {
    if (collecting()) return;
    collecting() = &collected_;
    outermost_ = true;
}

ErrorCollector::~ErrorCollector() {
    if (!outermost_) return;
    collecting() = nullptr;
    if (collected_.empty()) return;
    const std::string text = joinerSlot() ? joinerSlot()(collected_) : joinAll(collected_);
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
