#include "core/timesync/time_servers.h"

#include "core/config/config_store.h"

namespace vlm {

const std::vector<std::string>& TimeServers() {
    // NIST's servers, which have answered RFC 868 on port 37 for decades; the default server
    // of the configuration comes first.
    static const std::vector<std::string> servers = {
        kDefaultTimeServer,    "time-a-g.nist.gov", "time-b-g.nist.gov", "time-a-wwv.nist.gov",
        "time-b-wwv.nist.gov", "time-a-b.nist.gov", "time-b-b.nist.gov", "utcnist.colorado.edu",
    };
    return servers;
}

int LoadServerIndex(ConfigFile& cfg, int serverCount) {
    const int index = ReadInt(cfg, ConfigKey::TimeServerIndex);
    return index >= 0 && index < serverCount ? index : 0;
}

void StoreServer(ConfigFile& cfg, int index, const std::string& address) {
    WriteText(cfg, ConfigKey::TimeServerAddress, address);
    WriteInt(cfg, ConfigKey::TimeServerIndex, index);
}

std::string ConfiguredServer(ConfigFile& cfg) { return ReadText(cfg, ConfigKey::TimeServerAddress); }

}  // namespace vlm
