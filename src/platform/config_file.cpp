#include "platform/config_file.h"

#include "base/text_util.h"

namespace vlm {

namespace {
std::string untilNul(std::string value) {
    size_t nul = value.find('\0');
    if (nul != std::string::npos) value.resize(nul);
    return value;
}
}  // namespace

int ConfigFile::ReadConfigInt(std::string_view section, std::string_view key, int def) {
    auto value = Lookup(section, key);
    if (!value) return def;
    return LeadingInt(untilNul(*value));
}

std::string ConfigFile::ReadConfigText(std::string_view section, std::string_view key, std::string_view def) {
    auto value = Lookup(section, key);
    return untilNul(value ? *value : std::string(def));
}

std::string NormaliseProfileValue(std::string_view raw) {
    std::string v = Trim(raw);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

}  // namespace vlm
