// Turns late, early and coalesced timer callbacks into one evaluation per wall-clock second.
//
// A window timer drifts and is sometimes late; counting its callbacks would skip a second
// now and then, and a skipped second can be the very moment a schedule was aimed at. So the
// schedules are driven by the wall clock instead: each callback evaluates every second that
// has begun since the last evaluated one, as long as the gap is small. A larger gap (the
// machine slept) is a jump: nothing is fired retroactively and the evaluation resumes at the
// current second.
//
// A late callback and a clock that was set look alike on the wall clock alone; the monotonic
// tick count tells them apart. When the wall clock moved by about as much as the tick count,
// time passed and its seconds are caught up; when it moved by more or less, the clock was
// set (by the user or a time synchronization), and that is a jump too, however small.
#pragma once

#include <cstdint>
#include <vector>

namespace vlm {

class SecondPacer {
public:
    // Gaps up to this many seconds are caught up second by second.
    static constexpr std::int64_t kMaxCatchUp = 5;
    // Wall clock and tick count may disagree by this much between two callbacks (their
    // resolutions, a gently slewed clock) before the wall clock counts as set.
    static constexpr std::int64_t kStepToleranceMs = 250;
    // Margin after the second boundary at which the timer is aimed, so that the callback
    // lands safely inside the new second.
    static constexpr int kBoundaryMarginMs = 20;

    // The second that contains wallMs counts as already seen.
    void Start(std::int64_t wallMs, std::uint64_t tickMs);
    // The seconds (on the linear local scale) to evaluate now, in order; empty when the
    // current second has been evaluated already.
    std::vector<std::int64_t> Due(std::int64_t wallMs, std::uint64_t tickMs);
    // Delay for the next timer callback: just after the next second boundary.
    static int NextDelayMs(std::int64_t nowMs);
    // The latest second handed out (or counted as seen).
    std::int64_t Last() const { return last_; }

private:
    std::int64_t last_ = 0;
    // Wall clock and tick count at the previous callback.
    std::int64_t wallMs_ = 0;
    std::uint64_t tickMs_ = 0;
};

}  // namespace vlm
