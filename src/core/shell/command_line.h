// The program's one command-line argument: whole-string commands ("S", a task code, the
// CD-ROM door commands) or a task code with a schedule kind digit and its fields.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/scheduling/model.h"

namespace vlm {

struct CommandLine {
    enum class Type { None, OpenCd, CloseCd, Start, AtOnce, Task };
    Type type = Type::None;
    std::string drives;                  // OpenCd/CloseCd: the letters named; empty means all drives
    TaskKind kind = TaskKind::Shutdown;  // AtOnce

    // Task: the kind the first two characters name (none when they match no code), the
    // schedule kind digit's character, and the field list (comma-separated, untrimmed).
    std::optional<TaskKind> task;
    char scheduleDigit = 0;
    std::string fieldText;
};

// Matching ignores case; the fields keep the case they were typed in, since a program
// title or executable name is compared exactly.
CommandLine ParseCommandLine(const std::string& argument);

// The fields of fieldText split at commas, each trimmed. Kind 8 joins everything after
// the fourth comma back into the program title.
std::vector<std::string> CommandFields(const CommandLine& command, ScheduleKind kind);

}  // namespace vlm
