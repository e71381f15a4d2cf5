// The network probe: kilobytes moved since the previous reading, summed over the network
// adapters that are up, from their 64-bit octet counters.
#pragma once

#include <cstdint>
#include <map>

#include "platform/system.h"

namespace vlm {

// The main window owns one instance, created on first use and kept for the whole run;
// the status timer and the evaluation timer share it.
class ClassGetNet {
public:
    explicit ClassGetNet(System& system) : system_(system) {}

    // Kilobytes received since the previous call (a whole number, never negative); upload
    // receives the kilobytes sent. The first call gives the whole counts since the adapters
    // started; an adapter that appears later counts from its first reading, one that
    // disappears simply drops out. A failed reading gives 0 and leaves upload and the held
    // counts as they were.
    double GetDownload(double& upload);
    // Whether the last reading measured an interval: it succeeded and followed another.
    bool Covered() const { return covered_; }

private:
    struct Held {
        std::uint64_t in = 0, out = 0;
    };
    System& system_;
    std::map<std::uint64_t, Held> held_;  // by interface, every row of the last reading
    bool primed_ = false;
    bool covered_ = false;
};

// Whether an interface's traffic is part of the figure: an adapter that is up, not the
// loopback (traffic that never leaves the machine) and not a filter layer (the traffic of
// the adapter beneath it once more).
bool CountsTowardsThroughput(const InterfaceCounters& row);

// The octets a counter moved since the held count. A counter that went back (its adapter
// was reset, or a driver's 32-bit counter wrapped) counts from zero: never negative.
std::uint64_t OctetStep(std::uint64_t count, std::uint64_t held);

}  // namespace vlm
