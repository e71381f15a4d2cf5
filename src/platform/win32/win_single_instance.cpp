#include "platform/win32/win_single_instance.h"

#include <sddl.h>

#include <algorithm>
#include <vector>

namespace vlm {

// Both fields are naturally aligned 64-bit values, so a read sees either the old or the new.
struct InstanceSlot::Slot {
    volatile LONG64 processId;
    volatile LONG64 window;
};

namespace {

std::wstring widen(const std::string& s) {
    if (s.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

std::string narrow(const std::wstring& w) {
    if (w.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

// Runs a Win32 call that fills a buffer of a given size until the buffer was large enough.
template <class Call>
std::wstring grown(Call call) {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (int i = 0; i < 8; ++i) {
        const DWORD n = call(buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        if (n < buffer.size()) return std::wstring(buffer.data(), n);
        buffer.resize(std::max<size_t>(buffer.size() * 2, n + 1));
    }
    return {};
}

struct ViewTraits {
    using Handle = void*;
    static void* invalid() { return nullptr; }
    static void close(void* view) { UnmapViewOfFile(view); }
};

// The process is gone, or going: it cannot be reached any more.
bool ended(DWORD processId) {
    ScopedHandle process(OpenProcess(SYNCHRONIZE, FALSE, processId));
    if (!process) return GetLastError() == ERROR_INVALID_PARAMETER;  // no such process
    return WaitForSingleObject(process.get(), 0) == WAIT_OBJECT_0;
}

ULONGLONG now() { return GetTickCount64(); }

}  // namespace

std::string InstanceProgramPath() {
    std::wstring path = grown([](wchar_t* b, DWORD n) { return GetModuleFileNameW(nullptr, b, n); });
    std::wstring full = grown([&](wchar_t* b, DWORD n) { return GetFullPathNameW(path.c_str(), n, b, nullptr); });
    if (!full.empty()) path = full;
    std::wstring longer = grown([&](wchar_t* b, DWORD n) { return GetLongPathNameW(path.c_str(), b, n); });
    if (!longer.empty()) path = longer;
    // As NTFS compares names: by the invariant upper case, not by the user's language.
    if (!path.empty()) {
        const int n = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, path.c_str(), static_cast<int>(path.size()),
                                    nullptr, 0, nullptr, nullptr, 0);
        std::wstring upper(static_cast<size_t>(n > 0 ? n : 0), L'\0');
        if (n > 0 && LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, path.c_str(), static_cast<int>(path.size()),
                                   upper.data(), n, nullptr, nullptr, 0) == n)
            path = upper;
    }
    return narrow(path);
}

std::string CurrentUserSid() {
    HANDLE raw = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw)) return {};
    ScopedHandle token(raw);
    DWORD size = 0;
    GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    if (size == 0) return {};
    std::vector<unsigned char> buffer(size);
    if (!GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size)) return {};
    char* text = nullptr;
    if (!ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) return {};
    std::string sid(text);
    LocalFree(text);
    return sid;
}

InstanceSlot::~InstanceSlot() {
    if (slot_) UnmapViewOfFile(slot_);
}

InstanceSlot::Claim InstanceSlot::ClaimOrHandOver(const std::string& name, ULONG_PTR tag, const std::string& block,
                                                  LRESULT accepted, DWORD waitMs) {
    const std::wstring wideName = widen(name);
    const LONG64 self = GetCurrentProcessId();
    const ULONGLONG deadline = now() + waitMs;
    do {
        // Created (or opened) first: the window comes later, so two copies started at once
        // agree on which one runs before either has a window.
        SetLastError(ERROR_SUCCESS);
        ScopedHandle mapping(
            CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(Slot), wideName.c_str()));
        const bool created = mapping && GetLastError() != ERROR_ALREADY_EXISTS;
        bool writable = static_cast<bool>(mapping);
        // A running copy of higher integrity lets this one read its slot only.
        if (!mapping) mapping.reset(OpenFileMappingW(FILE_MAP_READ, FALSE, wideName.c_str()));
        if (!mapping) return Claim::NotTaken;
        Scoped<ViewTraits> view(MapViewOfFile(mapping.get(), writable ? FILE_MAP_WRITE : FILE_MAP_READ, 0, 0, sizeof(Slot)));
        if (!view) return Claim::NotTaken;
        auto* slot = static_cast<Slot*>(view.get());
        if (created) {
            InterlockedExchange64(&slot->processId, self);
            mapping_ = std::move(mapping);
            slot_ = static_cast<Slot*>(view.release());
            return Claim::First;
        }
        for (;;) {
            const LONG64 owner = slot->processId;
            const auto window = reinterpret_cast<HWND>(static_cast<LONG_PTR>(slot->window));
            DWORD windowProcess = 0;
            if (owner && window && GetWindowThreadProcessId(window, &windowProcess) &&
                static_cast<LONG64>(windowProcess) == owner) {
                // The running copy may bring its window to the front: this start is the
                // user's latest action, and a background process would be refused.
                AllowSetForegroundWindow(windowProcess);
                COPYDATASTRUCT data{tag, static_cast<DWORD>(block.size()), const_cast<char*>(block.data())};
                DWORD_PTR answer = 0;
                const ULONGLONG left = deadline > now() ? deadline - now() : 0;
                if (SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG,
                                        static_cast<UINT>(std::max<ULONGLONG>(left, 1000)), &answer) &&
                    static_cast<LRESULT>(answer) == accepted)
                    return Claim::HandedOver;
                // Refused or not answered; a copy that is just ending gets its successor below.
                if (!ended(static_cast<DWORD>(owner))) return Claim::NotTaken;
            }
            if (owner && ended(static_cast<DWORD>(owner))) {
                // Its slot outlived it because a start like this one held it open: take it over.
                if (writable && InterlockedCompareExchange64(&slot->processId, self, owner) == owner) {
                    InterlockedExchange64(&slot->window, 0);
                    mapping_ = std::move(mapping);
                    slot_ = static_cast<Slot*>(view.release());
                    return Claim::First;
                }
                // Another start took it, or this one cannot: look again once it has settled.
                if (!writable) Sleep(50);
                break;
            }
            if (now() >= deadline) return Claim::NotTaken;
            // Waits for the owner's window, or its end, whichever comes.
            ScopedHandle process(owner ? OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(owner)) : nullptr);
            if (process)
                WaitForSingleObject(process.get(), 50);
            else
                Sleep(50);
        }
    } while (now() < deadline);
    return Claim::NotTaken;
}

void InstanceSlot::Publish(HWND window) {
    if (slot_) InterlockedExchange64(&slot_->window, static_cast<LONG64>(reinterpret_cast<LONG_PTR>(window)));
}

}  // namespace vlm
