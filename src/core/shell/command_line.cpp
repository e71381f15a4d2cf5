#include "core/shell/command_line.h"

#include "base/text_util.h"
#include "core/config/text_table.h"

namespace vlm {

namespace {
bool allLetters(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < 'A' || c > 'Z') return false;
    return true;
}
}  // namespace

CommandLine ParseCommandLine(const std::string& argument) {
    CommandLine cmd;
    const std::string original = Trim(argument);
    const std::string upper = ToUpperAscii(original);
    if (upper.empty()) return cmd;

    for (Text door : {Text::CodeOpenCd, Text::CodeCloseCd}) {
        const std::string code = LoadText(door);
        if (upper.rfind(code, 0) != 0) continue;
        std::string rest = upper.substr(code.size());
        if (rest.empty() || allLetters(rest)) {
            cmd.type = door == Text::CodeOpenCd ? CommandLine::Type::OpenCd : CommandLine::Type::CloseCd;
            cmd.drives = rest;
            return cmd;
        }
    }
    if (upper == LoadText(Text::CodeStart)) {
        cmd.type = CommandLine::Type::Start;
        return cmd;
    }
    if (auto kind = TaskKindFromCode(upper)) {
        cmd.type = CommandLine::Type::AtOnce;
        cmd.kind = *kind;
        return cmd;
    }

    cmd.type = CommandLine::Type::Task;
    cmd.task = TaskKindFromCode(Trim(upper.substr(0, 2)));
    const std::string rest = original.size() > 2 ? Trim(original.substr(2)) : std::string();
    if (!rest.empty()) {
        cmd.scheduleDigit = rest[0];
        cmd.fieldText = Trim(rest.substr(1));
    }
    return cmd;
}

std::vector<std::string> CommandFields(const CommandLine& command, ScheduleKind kind) {
    std::vector<std::string> parts = Split(command.fieldText, ',');
    if (kind == ScheduleKind::MonitorProgram && parts.size() > 5) {
        std::string title = parts[4];
        for (size_t i = 5; i < parts.size(); ++i) title += "," + parts[i];
        parts.resize(4);
        parts.push_back(title);
    }
    for (auto& p : parts) p = Trim(p);
    return parts;
}

}  // namespace vlm
