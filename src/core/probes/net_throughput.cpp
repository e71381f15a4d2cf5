#include "probes/net_throughput.h"

#include "probes/probe_math.h"

namespace vlm {

double OctetDeltaKb(std::uint32_t count, double& held) {
    double c = count;
    if (count == 0 && held != 0) c = 4294967296.0;
    const double delta = RoundHalfEven((c - held) / 1024);
    held = c;
    return delta;
}

double ClassGetNet::GetDownload(double& upload) {
    const std::optional<InterfaceCounters> row = system_.ReadLastInterface();
    if (!row || row->physicalAddressLength <= 0) return 0;
    const double down = OctetDeltaKb(row->inOctets, heldIn_);
    upload = OctetDeltaKb(row->outOctets, heldOut_);
    return down;
}

}  // namespace vlm
