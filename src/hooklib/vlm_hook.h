// The functions of the helper library vlm.dll, exported under these plain names.
#pragma once

#include <windows.h>

extern "C" {

// Opens a document or starts a program as the shell would, with folder (if not empty) as
// the working folder, and returns without waiting for it. FALSE, with the last error set,
// when the shell could not open it.
BOOL WINAPI diyOpenFile(HWND owner, const char* path, const char* folder);

// Installs system-wide low-level keyboard and mouse hooks that note the tick count of the
// latest input; the installing thread must pump messages. TRUE when both are in place.
BOOL WINAPI StartHook(void);
// Removes the hooks again.
BOOL WINAPI StopHook(void);
// GetTickCount() at the latest input seen since StartHook (at StartHook before any input).
DWORD WINAPI GetLastInputTime(void);
}

// The same functions as the program looks them up.
using DiyOpenFileFn = BOOL(WINAPI*)(HWND, const char*, const char*);
using StartHookFn = BOOL(WINAPI*)();
using StopHookFn = BOOL(WINAPI*)();
using GetLastInputTimeFn = DWORD(WINAPI*)();
