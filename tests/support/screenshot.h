// Saves a window's picture as a 24-bit BMP file (tests look at what they build).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "support/wait.h"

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

// A 24-bit BMP file as WriteBitmapFile writes it: its size and its pixels, rows from the top.
struct BitmapFile {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    COLORREF at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
inline BitmapFile ReadBitmapFile(const std::string& path) {
    BitmapFile picture;
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return picture;
    BITMAPFILEHEADER bf{};
    BITMAPINFOHEADER bi{};
    DWORD n = 0;
    ReadFile(f, &bf, sizeof bf, &n, nullptr);
    ReadFile(f, &bi, sizeof bi, &n, nullptr);
    const int stride = (bi.biWidth * 3 + 3) & ~3;
    std::vector<unsigned char> data(static_cast<size_t>(stride) * (bi.biHeight > 0 ? bi.biHeight : 0));
    ReadFile(f, data.data(), static_cast<DWORD>(data.size()), &n, nullptr);
    CloseHandle(f);
    if (bf.bfType != 0x4D42 || bi.biBitCount != 24 || n != data.size()) return picture;
    picture.width = bi.biWidth;
    picture.height = bi.biHeight;
    for (int y = picture.height - 1; y >= 0; --y)  // stored bottom-up
        for (int x = 0; x < picture.width; ++x) {
            const unsigned char* p = &data[static_cast<size_t>(y) * stride + x * 3];
            picture.pixels.push_back(RGB(p[2], p[1], p[0]));
        }
    return picture;
}

// Lets pending messages be handled (a test's stand-in for the message loop). A test that
// waits for something uses WaitFor (support/wait.h); the time given here is only a floor.
inline void Pump(DWORD forMs = 0) {
    const DWORD start = GetTickCount();
    do {
        HandlePending();
        if (forMs) Sleep(10);
    } while (GetTickCount() - start < forMs);
}

// The text of a window or control.
inline std::string TextOf(HWND hwnd) {
    char text[1024] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

}  // namespace vlm::test
