// Started by the tests of diyOpenFile: writes the folder it runs in to "started.txt" in that
// folder, then stays until the test releases it (at most 10 s), so the test can tell that
// the opener did not wait for it.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    char folder[4 * MAX_PATH];
    DWORD n = GetCurrentDirectoryA(sizeof folder, folder);
    // Written under another name first, so the test never reads a half-written file.
    HANDLE f = CreateFileA("started.tmp", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return 1;
    DWORD put = 0;
    WriteFile(f, folder, n, &put, nullptr);
    CloseHandle(f);
    MoveFileA("started.tmp", "started.txt");
    if (HANDLE release = OpenEventA(SYNCHRONIZE, FALSE, "VelmoraStartedProgramRelease")) {
        WaitForSingleObject(release, 10000);
        CloseHandle(release);
    }
    return 0;
}
