// Win32System: the target of a shortcut file.
#include "platform/win32/file_helpers.h"
#include "platform/win32/win32_system.h"

namespace vlm {

std::optional<std::string> Win32System::ShortcutTarget(const std::string& path) { return ReadShortcutTarget(path); }

}  // namespace vlm
