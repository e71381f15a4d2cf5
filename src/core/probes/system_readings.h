// Small helpers over the readings of the system seam: memory in kilobytes, the process
// list, the focus-window title.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/system.h"

namespace vlm {

// Byte counts in kilobytes and megabytes, with integer division.
inline std::uint64_t KiloBytes(std::uint64_t bytes) { return bytes / 1024; }
inline std::uint64_t MegaBytes(std::uint64_t bytes) { return bytes / 1048576; }

// The executable file names of the list, in its order.
std::vector<std::string> ProcessNames(const std::vector<ProcessEntry>& processes);
// Whether some process's executable file name equals name exactly (case-sensitive).
bool HasProcessNamed(const std::vector<ProcessEntry>& processes, const std::string& name);

// The focus window's title: its length (0-254), the text receiving it when the length is
// above 0. The caller's own window counts as no title and leaves text alone.
int CaptureForegroundTitle(System& system, WindowHandle own, std::string& text);

}  // namespace vlm
