// Small text helpers shared by the parsers of configuration values, list files and the
// command line.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vlm {

std::string Trim(std::string_view s);  // blanks and tabs at both ends
std::string ToUpperAscii(std::string_view s);
bool EqualsNoCase(std::string_view a, std::string_view b);

// The leading signed decimal number of s after leading blanks ("3780.5" -> 3780,
// "12abc" -> 12, "abc" -> 0, "" -> 0). Values beyond 32 bits are clamped.
int LeadingInt(std::string_view s);

// s as a whole decimal integer (optional sign, digits only, after trimming); nullopt for
// anything else, including values beyond the 32-bit range.
std::optional<int> ParseWholeInt(std::string_view s);

std::vector<std::string> Split(std::string_view s, char separator);

// The pattern with its placeholders ("%s" and "%d" alike) replaced by the arguments in order;
// placeholders without an argument stay as they are.
std::string FormatText(std::string_view pattern, std::initializer_list<std::string> arguments);

// Whether s is well-formed UTF-8 (no overlong forms, surrogates or values beyond U+10FFFF).
bool IsValidUtf8(std::string_view s);

std::string Base64Encode(const std::vector<std::uint8_t>& bytes);
// nullopt when s is not canonical Base64.
std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view s);

}  // namespace vlm
