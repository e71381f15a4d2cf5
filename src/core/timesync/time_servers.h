// The time servers the time synchronization window offers, and what it stores: the chosen
// server's address for the scheduled synchronization and its position for the next opening.
#pragma once

#include <string>
#include <vector>

#include "platform/config_file.h"

namespace vlm {

// Public hosts that answer the Time Protocol on TCP port 37; the first is the default.
const std::vector<std::string>& TimeServers();

// The list position to select on opening: the stored "Server index", or the first entry when
// it is missing or outside the list.
int LoadServerIndex(ConfigFile& cfg, int serverCount);
void StoreServer(ConfigFile& cfg, int index, const std::string& address);
// The server the scheduled synchronization asks.
std::string ConfiguredServer(ConfigFile& cfg);

}  // namespace vlm
