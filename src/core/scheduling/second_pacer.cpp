#include "scheduling/second_pacer.h"

namespace vlm {

namespace {
std::int64_t secondOf(std::int64_t ms) { return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000); }
}  // namespace

void SecondPacer::Start(std::int64_t nowMs) { last_ = secondOf(nowMs); }

std::vector<std::int64_t> SecondPacer::Due(std::int64_t nowMs) {
    const std::int64_t current = secondOf(nowMs);
    std::vector<std::int64_t> due;
    if (current == last_) return due;
    if (current > last_ && current - last_ <= kMaxCatchUp) {
        for (std::int64_t s = last_ + 1; s <= current; ++s) due.push_back(s);
    } else {
        due.push_back(current);  // a jump, forwards or back
    }
    last_ = current;
    return due;
}

int SecondPacer::NextDelayMs(std::int64_t nowMs) {
    std::int64_t intoSecond = nowMs - secondOf(nowMs) * 1000;
    return static_cast<int>(1000 - intoSecond) + kBoundaryMarginMs;
}

}  // namespace vlm
