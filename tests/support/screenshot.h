// Saves a window's picture as a 24-bit BMP file (tests look at what they build).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace vlm::test {

// Writes a bitmap as a 24-bit BMP file.
inline bool WriteBitmapFile(HBITMAP bmp, int w, int h, const std::string& path) {
    HDC screen = GetDC(nullptr);
    BITMAPINFOHEADER bi{sizeof bi, w, h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    const int stride = (w * 3 + 3) & ~3;
    std::vector<char> pixels(static_cast<size_t>(stride) * h);
    GetDIBits(screen, bmp, 0, static_cast<UINT>(h), pixels.data(), reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    BITMAPFILEHEADER bf{0x4D42, static_cast<DWORD>(sizeof bf + sizeof bi + pixels.size()), 0, 0,
                        static_cast<DWORD>(sizeof bf + sizeof bi)};
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    DWORD n;
    WriteFile(f, &bf, sizeof bf, &n, nullptr);
    WriteFile(f, &bi, sizeof bi, &n, nullptr);
    WriteFile(f, pixels.data(), static_cast<DWORD>(pixels.size()), &n, nullptr);
    CloseHandle(f);
    return true;
}

// Copies w x h pixels at (x, y) of a device context into a BMP file.
inline bool SaveDcArea(HDC source, int x, int y, int w, int h, const std::string& path) {
    if (w <= 0 || h <= 0) return false;
    HDC mem = CreateCompatibleDC(source);
    HBITMAP bmp = CreateCompatibleBitmap(source, w, h);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, w, h, source, x, y, SRCCOPY);
    SelectObject(mem, old);
    const bool ok = WriteBitmapFile(bmp, w, h, path);
    DeleteObject(bmp);
    DeleteDC(mem);
    return ok;
}

inline bool SaveWindowBitmap(HWND hwnd, const std::string& path) {
    RECT r;
    GetWindowRect(hwnd, &r);
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    // From the window's own surface: the screen may not show the last painting yet.
    HDC dc = GetWindowDC(hwnd);
    const bool ok = SaveDcArea(dc, 0, 0, r.right - r.left, r.bottom - r.top, path);
    ReleaseDC(hwnd, dc);
    return ok;
}

// What the screen shows where a window is: other windows through its cut-outs included.
inline bool SaveScreenUnder(HWND hwnd, const std::string& path) {
    RECT r;
    GetWindowRect(hwnd, &r);
    HDC screen = GetDC(nullptr);
    const bool ok = SaveDcArea(screen, r.left, r.top, r.right - r.left, r.bottom - r.top, path);
    ReleaseDC(nullptr, screen);
    return ok;
}

// Lets pending messages be handled (a test's stand-in for the message loop).
inline void Pump(DWORD forMs = 0) {
    DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) continue;  // a closed main window asks to quit
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (forMs) Sleep(10);
    } while (GetTickCount() - start < forMs);
}

// Pumps until done() holds or timeoutMs passed; whether it held.
template <class Done>
bool PumpUntil(Done done, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        Pump();
        if (done()) return true;
        if (GetTickCount() - start >= timeoutMs) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

// The text of a window or control.
inline std::string TextOf(HWND hwnd) {
    char text[1024] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

}  // namespace vlm::test
