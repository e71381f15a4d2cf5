#include "core/probes/idle_time.h"

namespace vlm {

namespace {
long long secondsFrom(std::uint32_t now, std::uint32_t then) {
    // Tick counts wrap after 49.7 days; their difference as a signed 32-bit number stays
    // right across the wrap.
    const auto ms = static_cast<std::int32_t>(now - then);
    return ms / 1000;  // truncation toward zero
}
}  // namespace

ClassGetIdleTime::ClassGetIdleTime(System& system, Clock& clock) : system_(system), clock_(clock) {
    // A failed reading leaves the record as zeros, as the platform's would.
    inputAtCreation_ = system_.LastInputTick().value_or(0);
    offset_ = clock_.TickCount() - inputAtCreation_;
}

std::optional<long long> ClassGetIdleTime::GetIdleTime() {
    std::optional<std::uint32_t> input = system_.LastInputTick();
    if (!input) return std::nullopt;
    std::uint32_t t = *input;
    if (t == inputAtCreation_) t += offset_;  // no input since creation: count from the creation
    return secondsFrom(clock_.TickCount(), t);
}

}  // namespace vlm
