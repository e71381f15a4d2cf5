// Where the program's files live: the folder of the running executable.
#pragma once

#include <string>

namespace vlm {

// The folder that holds the running executable, ending in a backslash.
std::string AppDir();
// The executable's file name without its extension ("vlm" for vlm.exe).
std::string ExeBaseName();
// The executable's full path.
std::string ExePath();
// AppDir + base name + the extension the program gives (".ini").
std::string ConfigFilePath(const std::string& extension);

}  // namespace vlm
