// The functions of the helper library vlm.dll, exported under these plain names.
#pragma once

#include <windows.h>

extern "C" {

// Opens a document or starts a program as the shell would, with folder (if not empty) as
// the working folder, and returns without waiting for it. FALSE, with the last error set,
// when the shell could not open it.
BOOL WINAPI diyOpenFile(HWND owner, const char* path, const char* folder);
}

// The same function as the program looks it up.
using DiyOpenFileFn = BOOL(WINAPI*)(HWND, const char*, const char*);
