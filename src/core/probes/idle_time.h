// The idle-time probe: whole seconds since the last keyboard or mouse input.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/clock.h"
#include "platform/system.h"
#include "core/scheduling/scheduler.h"

namespace vlm {

// One instance lives while Idle is the selected schedule kind. Until the first input after
// its creation it counts from the creation, so idleness before the user chose Idle does
// not count.
class ClassGetIdleTime : public IdleProbe {
public:
    ClassGetIdleTime(System& system, Clock& clock);
    ClassGetIdleTime(const ClassGetIdleTime&) = delete;
    ClassGetIdleTime& operator=(const ClassGetIdleTime&) = delete;

    // Seconds since the last input (the tick difference taken as a signed 32-bit number,
    // truncated); nullopt when the reading failed.
    std::optional<long long> GetIdleTime() override;

private:
    System& system_;
    Clock& clock_;
    std::uint32_t inputAtCreation_ = 0;  // last-input tick seen at creation
    std::uint32_t offset_ = 0;           // from that tick to the creation tick
};

// The idle probe of the selected schedule kind, as the scheduler reads it: a new
// ClassGetIdleTime each time Idle is chosen, none (no reading) while another kind is.
class SelectedIdleProbe : public IdleProbe {
public:
    SelectedIdleProbe(System& system, Clock& clock) : system_(system), clock_(clock) {}

    void Select(bool idle) {
        probe_.reset();
        if (idle) probe_ = std::make_unique<ClassGetIdleTime>(system_, clock_);
    }
    // The probe while Idle is selected, else null.
    IdleProbe* Current() { return probe_.get(); }
    std::optional<long long> GetIdleTime() override {
        if (!probe_) return std::nullopt;
        return probe_->GetIdleTime();
    }

private:
    System& system_;
    Clock& clock_;
    std::unique_ptr<ClassGetIdleTime> probe_;
};

}  // namespace vlm
