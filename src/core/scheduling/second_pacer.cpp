#include "core/scheduling/second_pacer.h"

namespace vlm {

namespace {
std::int64_t secondOf(std::int64_t ms) { return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000); }
}  // namespace

void SecondPacer::Start(std::int64_t wallMs, std::uint64_t tickMs) {
    last_ = secondOf(wallMs);
    wallMs_ = wallMs;
    tickMs_ = tickMs;
}

std::vector<std::int64_t> SecondPacer::Due(std::int64_t wallMs, std::uint64_t tickMs) {
    // How far the wall clock moved beyond the time that really passed.
    const std::int64_t drift = (wallMs - wallMs_) - static_cast<std::int64_t>(tickMs - tickMs_);
    const bool set = drift > kStepToleranceMs || drift < -kStepToleranceMs;
    wallMs_ = wallMs;
    tickMs_ = tickMs;

    const std::int64_t current = secondOf(wallMs);
    std::vector<std::int64_t> due;
    if (current == last_) return due;
    if (!set && current < last_) return due;  // jitter across a boundary already evaluated
    if (!set && current - last_ <= kMaxCatchUp) {
        for (std::int64_t s = last_ + 1; s <= current; ++s) due.push_back(s);
    } else {
        due.push_back(current);  // a jump: a long sleep, or the clock was set
    }
    last_ = current;
    return due;
}

int SecondPacer::NextDelayMs(std::int64_t nowMs) {
    std::int64_t intoSecond = nowMs - secondOf(nowMs) * 1000;
    return static_cast<int>(1000 - intoSecond) + kBoundaryMarginMs;
}

}  // namespace vlm
