#include "platform/fakes/memory_config_file.h"

#include "base/text_util.h"

namespace vlm {

bool MemoryConfigFile::NoCaseLess::operator()(const std::string& a, const std::string& b) const {
    return ToUpperAscii(a) < ToUpperAscii(b);
}

bool MemoryConfigFile::HasSection(std::string_view section) const { return sections_.count(std::string(section)) != 0; }

bool MemoryConfigFile::HasKey(std::string_view section, std::string_view key) const {
    auto s = sections_.find(std::string(section));
    return s != sections_.end() && s->second.count(std::string(key)) != 0;
}

std::optional<std::string> MemoryConfigFile::Lookup(std::string_view section, std::string_view key) {
    auto s = sections_.find(std::string(section));
    if (s == sections_.end()) return std::nullopt;
    auto k = s->second.find(std::string(key));
    if (k == s->second.end()) return std::nullopt;
    return NormaliseProfileValue(k->second);
}

void MemoryConfigFile::Store(std::string_view section, std::string_view key, std::string_view value) {
    ++writes_;
    // A profile file is line based: a value ends at its first line break.
    std::string v(value);
    size_t eol = v.find_first_of("\r\n");
    if (eol != std::string::npos) v.resize(eol);
    sections_[std::string(section)][std::string(key)] = v;
}

void MemoryConfigFile::EraseSection(std::string_view section) {
    ++writes_;
    sections_.erase(std::string(section));
}

}  // namespace vlm
