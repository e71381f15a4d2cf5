// The numbered texts of the program: messages, captions, tooltips and the configuration
// vocabulary (section and key names, codes, file names). Compiled in; never changes at run
// time.
#pragma once

#include <string>

namespace vlm {

// The text of that number; a number that is not in the table is reported as an error and
// yields the empty text.
std::string LoadText(int number);

// Whether the table has that number (no error report).
bool HasText(int number);

}  // namespace vlm
