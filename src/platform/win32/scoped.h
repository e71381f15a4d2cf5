// Owners of Windows handles: each closes its handle when it goes, so no path of the program
// forgets a CloseHandle, DeleteObject or RegCloseKey. Move-only.
#pragma once

#include <winsock2.h>  // before windows.h, which would bring the old winsock.h
#include <windows.h>

#include <utility>

namespace vlm {

// Holds a handle that Traits::close releases; Traits::invalid() is the value that means none.
template <class Traits>
class Scoped {
public:
    using H = typename Traits::Handle;
    Scoped() = default;
    explicit Scoped(H handle) : handle_(handle) {}
    ~Scoped() { reset(); }
    Scoped(Scoped&& other) noexcept : handle_(std::exchange(other.handle_, Traits::invalid())) {}
    Scoped& operator=(Scoped&& other) noexcept {
        if (this != &other) reset(std::exchange(other.handle_, Traits::invalid()));
        return *this;
    }
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;

    H get() const { return handle_; }
    explicit operator bool() const { return handle_ != Traits::invalid(); }
    // Gives the handle up without closing it.
    H release() { return std::exchange(handle_, Traits::invalid()); }
    void reset(H handle = Traits::invalid()) {
        if (handle_ != Traits::invalid()) Traits::close(handle_);
        handle_ = handle;
    }
    // For functions that return the handle through a pointer; the old one is closed first.
    H* receive() {
        reset();
        return &handle_;
    }

private:
    H handle_ = Traits::invalid();
};

namespace scoped_detail {
template <class T, void (*Close)(T)>
struct NullTraits {
    using Handle = T;
    static T invalid() { return T{}; }
    static void close(T h) { Close(h); }
};
inline void closeHandle(HANDLE h) { CloseHandle(h); }
template <class T>
void deleteObject(T object) {
    DeleteObject(object);
}
inline void destroyMenu(HMENU menu) { DestroyMenu(menu); }
inline void destroyIcon(HICON icon) { DestroyIcon(icon); }
inline void unhook(HHOOK hook) { UnhookWindowsHookEx(hook); }
inline void closeKey(HKEY key) { RegCloseKey(key); }
inline void deleteDc(HDC dc) { DeleteDC(dc); }
inline void destroyWindow(HWND window) { DestroyWindow(window); }
inline void freeLibrary(HMODULE module) { FreeLibrary(module); }
struct FileTraits {
    using Handle = HANDLE;
    static HANDLE invalid() { return INVALID_HANDLE_VALUE; }
    static void close(HANDLE h) { CloseHandle(h); }
};
struct FindTraits {
    using Handle = HANDLE;
    static HANDLE invalid() { return INVALID_HANDLE_VALUE; }
    static void close(HANDLE h) { FindClose(h); }
};
struct SocketTraits {
    using Handle = SOCKET;
    static SOCKET invalid() { return INVALID_SOCKET; }
    static void close(SOCKET s) { closesocket(s); }
};
}  // namespace scoped_detail

// Kernel objects: processes, threads, events, snapshots (none is nullptr).
using ScopedHandle = Scoped<scoped_detail::NullTraits<HANDLE, scoped_detail::closeHandle>>;
// Files (none is INVALID_HANDLE_VALUE).
using ScopedFile = Scoped<scoped_detail::FileTraits>;
// A directory search of FindFirstFile (none is INVALID_HANDLE_VALUE).
using ScopedFind = Scoped<scoped_detail::FindTraits>;
using ScopedFont = Scoped<scoped_detail::NullTraits<HFONT, scoped_detail::deleteObject<HFONT>>>;
using ScopedBrush = Scoped<scoped_detail::NullTraits<HBRUSH, scoped_detail::deleteObject<HBRUSH>>>;
using ScopedBitmap = Scoped<scoped_detail::NullTraits<HBITMAP, scoped_detail::deleteObject<HBITMAP>>>;
using ScopedRegion = Scoped<scoped_detail::NullTraits<HRGN, scoped_detail::deleteObject<HRGN>>>;
using ScopedPen = Scoped<scoped_detail::NullTraits<HPEN, scoped_detail::deleteObject<HPEN>>>;
using ScopedMenu = Scoped<scoped_detail::NullTraits<HMENU, scoped_detail::destroyMenu>>;
using ScopedIcon = Scoped<scoped_detail::NullTraits<HICON, scoped_detail::destroyIcon>>;
using ScopedHook = Scoped<scoped_detail::NullTraits<HHOOK, scoped_detail::unhook>>;
using ScopedKey = Scoped<scoped_detail::NullTraits<HKEY, scoped_detail::closeKey>>;
using ScopedSocket = Scoped<scoped_detail::SocketTraits>;
// A memory device context (CreateCompatibleDC).
using ScopedMemoryDc = Scoped<scoped_detail::NullTraits<HDC, scoped_detail::deleteDc>>;
using ScopedWindow = Scoped<scoped_detail::NullTraits<HWND, scoped_detail::destroyWindow>>;
using ScopedLibrary = Scoped<scoped_detail::NullTraits<HMODULE, scoped_detail::freeLibrary>>;

// A window's device context from GetDC, given back with ReleaseDC.
class ScopedWindowDc {
public:
    explicit ScopedWindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~ScopedWindowDc() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    ScopedWindowDc(const ScopedWindowDc&) = delete;
    ScopedWindowDc& operator=(const ScopedWindowDc&) = delete;
    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// An object selected into a device context, put back when it goes.
class ScopedSelect {
public:
    ScopedSelect(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
    ~ScopedSelect() {
        if (old_) SelectObject(dc_, old_);
    }
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

}  // namespace vlm
