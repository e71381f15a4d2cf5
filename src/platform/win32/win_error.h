// Descriptions of platform errors, as the user sees them in an error box.
#pragma once

#include <windows.h>

#include <string>

namespace vlm {

// The system's description of an error code, without the trailing line break.
std::string ErrorDescription(DWORD code);
// Reports GetLastError()'s description (with what failed) through ReportError.
void ReportLastError(const char* what);

}  // namespace vlm
