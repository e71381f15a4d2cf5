// The network probe: kilobytes moved since the previous reading, from the octet counters
// of the last row of the interface table.
#pragma once

#include "platform/system.h"

namespace vlm {

// The main window owns one instance, created on first use and kept for the whole run;
// the status timer and the evaluation timer share it.
class ClassGetNet {
public:
    explicit ClassGetNet(System& system) : system_(system) {}

    // Kilobytes received since the previous call (a whole number); upload receives the
    // kilobytes sent. The first call gives the whole counts since the interface started.
    // A failed reading, or a last row without a physical address, gives 0 and leaves
    // upload and the held counts as they were.
    double GetDownload(double& upload);

private:
    System& system_;
    double heldIn_ = 0;
    double heldOut_ = 0;
};

// One counter's step: a count of exactly 0 after a non-zero one has wrapped at 2^32; the
// delta in kilobytes is rounded with ties to even, and the count becomes the held one.
double OctetDeltaKb(std::uint32_t count, double& held);

}  // namespace vlm
