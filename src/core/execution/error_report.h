// One report of the errors a task sequence met: each on its own paragraph, a long run cut
// after the first ten with a line that says how many more there were, and a last line that
// points to the history.
#pragma once

#include <string>
#include <vector>

namespace vlm {

std::string JoinErrorReport(const std::vector<std::string>& descriptions);

}  // namespace vlm
