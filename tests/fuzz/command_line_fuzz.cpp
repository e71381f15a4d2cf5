// The program's command-line argument: any text parses to one command, and a task
// command's fields split for every schedule kind.
#include "core/shell/command_line.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vlm;
    const std::string argument(reinterpret_cast<const char*>(data), size);
    const CommandLine command = ParseCommandLine(argument);
    if (command.type == CommandLine::Type::Task) {
        FUZZ_CHECK(argument.find(command.fieldText) != std::string::npos);
        for (int kind = 0; kind < kScheduleKindCount; ++kind) {
            for (const std::string& field : CommandFields(command, static_cast<ScheduleKind>(kind)))
                FUZZ_CHECK(field.size() <= command.fieldText.size());
        }
    }
    if (command.type == CommandLine::Type::OpenCd || command.type == CommandLine::Type::CloseCd)
        FUZZ_CHECK(command.drives.size() <= argument.size());
    return 0;
}
