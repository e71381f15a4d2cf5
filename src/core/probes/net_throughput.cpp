#include "core/probes/net_throughput.h"

#include "core/probes/probe_math.h"

namespace vlm {

bool CountsTowardsThroughput(const InterfaceCounters& row) { return row.up && !row.loopback && !row.filter; }

std::uint64_t OctetStep(std::uint64_t count, std::uint64_t held) { return count >= held ? count - held : count; }

double ClassGetNet::GetDownload(double& upload) {
    const std::optional<InterfaceTable> rows = system_.ReadInterfaces();
    covered_ = rows && primed_;
    if (!rows) return 0;
    std::uint64_t in = 0, out = 0;
    std::map<std::uint64_t, Held> now;
    for (const InterfaceCounters& r : *rows) {
        // Rows that do not count are held too, so that an adapter coming up counts from
        // where it stood.
        now[r.id] = {r.inOctets, r.outOctets};
        if (!CountsTowardsThroughput(r)) continue;
        const auto it = held_.find(r.id);
        if (it != held_.end()) {
            in += OctetStep(r.inOctets, it->second.in);
            out += OctetStep(r.outOctets, it->second.out);
        } else if (!primed_) {
            in += r.inOctets;
            out += r.outOctets;
        }
    }
    held_ = std::move(now);
    primed_ = true;
    upload = RoundHalfEven(static_cast<double>(out) / 1024);
    return RoundHalfEven(static_cast<double>(in) / 1024);
}

}  // namespace vlm
