// The numbered texts of the program: messages, captions, tooltips and the configuration
// vocabulary (section and key names, codes, file names). Compiled in; never changes at run
// time. Each text has a name (enum Text) whose value is its number.
#pragma once

#include <string>

namespace vlm {

enum class Text : int {
#define VLM_TEXT(number, name, text) name = number,
#include "core/config/text_table_data.inc"
#undef VLM_TEXT
};

// The text `offset` numbers after `first`, for runs of texts that follow an index (the task
// names, their tooltips, the modifier strings).
constexpr Text operator+(Text first, int offset) { return static_cast<Text>(static_cast<int>(first) + offset); }

// The text of that id; an id that is not in the table is reported as an error and yields
// the empty text.
std::string LoadText(Text id);

}  // namespace vlm
