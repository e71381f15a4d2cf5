// Start at log-on: a value named after the executable under the current user's Run key,
// holding the executable's quoted path. Written for the user who asked, so that a standard
// account can set it and other accounts are not affected.
#pragma once

#include <string>

#include "platform/registry.h"

namespace vlm {

// The executable's full path in double quotes: appDir + base name + ".exe", the extension
// not added a second time.
std::string RunCommand(const std::string& appDir, const std::string& baseName);

// Sets or deletes the Run value. A value with the same name and command under the machine's
// Run key (left by an earlier version) is removed when the program may; a failed change of
// the user's value is reported.
void ApplyRunAtLogon(Registry& registry, bool on, const std::string& appDir, const std::string& baseName);

}  // namespace vlm
