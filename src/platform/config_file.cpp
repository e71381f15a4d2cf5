#include "platform/config_file.h"

#include <vector>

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

namespace {

std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        out.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return out;
}

bool sameName(std::string_view a, std::string_view b) { return ToUpperAscii(Trim(a)) == ToUpperAscii(Trim(b)); }

// The section's name when the line is a section header.
std::optional<std::string_view> header(std::string_view line) {
    const std::string t = Trim(line);
    if (t.size() < 2 || t.front() != '[') return std::nullopt;
    const size_t close = line.find(']');
    const size_t open = line.find('[');
    if (close == std::string_view::npos) return std::nullopt;
    return line.substr(open + 1, close - open - 1);
}

// The key of a "key=value" line.
std::optional<std::string_view> keyOf(std::string_view line) {
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos || Trim(line).rfind(';', 0) == 0) return std::nullopt;
    return line.substr(0, eq);
}

std::string joined(const std::vector<std::string>& all) {
    std::string text;
    for (const auto& l : all) text += l + "\r\n";
    return text;
}

}  // namespace

std::optional<std::string> FindProfileValue(std::string_view text, std::string_view section, std::string_view key) {
    bool inSection = false;
    for (std::string_view line : lines(text)) {
        if (auto h = header(line)) {
            inSection = sameName(*h, section);
        } else if (inSection) {
            if (auto k = keyOf(line); k && sameName(*k, key)) return std::string(line.substr(line.find('=') + 1));
        }
    }
    return std::nullopt;
}

std::string SetProfileValue(std::string_view text, std::string_view section, std::string_view key,
                            std::string_view value) {
    const std::string entry = std::string(key) + "=" + std::string(value);
    std::vector<std::string> out;
    bool inSection = false, done = false;
    size_t lastOfSection = 0;  // where a new key goes: after the section's last non-blank line
    bool sectionFound = false;
    for (std::string_view line : lines(text)) {
        if (auto h = header(line)) {
            // The first section of the name is the one that is read: a later one of the same
            // name is left as it is.
            inSection = !done && !sectionFound && sameName(*h, section);
            if (inSection) {
                sectionFound = true;
                lastOfSection = out.size() + 1;
            }
        } else if (inSection && !done) {
            if (auto k = keyOf(line); k && sameName(*k, key)) {
                out.push_back(entry);
                done = true;
                continue;
            }
            if (!Trim(line).empty()) lastOfSection = out.size() + 1;
        }
        out.push_back(std::string(line));
    }
    if (!done) {
        if (sectionFound) {
            out.insert(out.begin() + static_cast<std::ptrdiff_t>(lastOfSection), entry);
        } else {
            out.push_back("[" + std::string(section) + "]");
            out.push_back(entry);
        }
    }
    return joined(out);
}

std::string RemoveProfileSection(std::string_view text, std::string_view section) {
    std::vector<std::string> out;
    bool inSection = false;
    for (std::string_view line : lines(text)) {
        if (auto h = header(line)) inSection = sameName(*h, section);
        if (!inSection) out.push_back(std::string(line));
    }
    return joined(out);
}

}  // namespace vlm
