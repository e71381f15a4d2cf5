// Starting vlm.exe from a test and finding its windows.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace vlm::test {

// The folder of the running test program, ending in a backslash.
inline std::string ThisExeFolder() {
    char buffer[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    std::string path(buffer, n);
    return path.substr(0, path.find_last_of('\\') + 1);
}

// build\windows\vlm.exe, seen from build\windows\tests\.
inline std::string BuiltProgram(const char* name = "vlm.exe") { return ThisExeFolder() + "..\\" + name; }

class Process {
public:
    // Starts exe with the command-line argument; extraEnv entries are "NAME=value".
    Process(const std::string& exe, const std::string& argument, const std::vector<std::string>& extraEnv = {}) {
        std::string cmd = "\"" + exe + "\"";
        if (!argument.empty()) cmd += " " + argument;
        std::vector<std::pair<std::string, std::string>> saved;
        for (const auto& e : extraEnv) {
            auto eq = e.find('=');
            std::string name = e.substr(0, eq);
            char old[4096];
            DWORD n = GetEnvironmentVariableA(name.c_str(), old, sizeof old);
            saved.emplace_back(name, n ? std::string(old, n) : std::string("\x01"));
            SetEnvironmentVariableA(name.c_str(), e.substr(eq + 1).c_str());
        }
        STARTUPINFOA si{};
        si.cb = sizeof si;
        std::string folder = exe.substr(0, exe.find_last_of('\\'));
        ok_ = CreateProcessA(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi_);
        for (const auto& [name, value] : saved)
            SetEnvironmentVariableA(name.c_str(), value == "\x01" ? nullptr : value.c_str());
    }
    ~Process() {
        if (!ok_) return;
        if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(pi_.hProcess, 99);
        CloseHandle(pi_.hProcess);
        CloseHandle(pi_.hThread);
    }
    bool started() const { return ok_; }
    DWORD pid() const { return pi_.dwProcessId; }

    // The first visible top-level window of the process with that title (and class, when
    // one is given: "#32770" for message boxes).
    HWND WaitForWindow(const std::string& title, DWORD timeoutMs = 20000, const char* cls = nullptr) const {
        for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
            if (HWND w = FindWindowOf(title, cls)) return w;
            if (exited(0)) return nullptr;
            Sleep(50);
        }
        return nullptr;
    }
    HWND FindWindowOf(const std::string& title, const char* cls = nullptr) const {
        struct Search {
            DWORD pid;
            const std::string* title;
            const char* cls;
            HWND found;
        } search{pi_.dwProcessId, &title, cls, nullptr};
        EnumWindows(
            [](HWND w, LPARAM lp) -> BOOL {
                auto* s = reinterpret_cast<Search*>(lp);
                DWORD pid = 0;
                GetWindowThreadProcessId(w, &pid);
                char text[256];
                GetWindowTextA(w, text, sizeof text);
                char windowClass[64] = {};
                GetClassNameA(w, windowClass, sizeof windowClass);
                bool classMatches = s->cls ? std::string(windowClass) == s->cls : std::string(windowClass) != "#32770";
                if (pid == s->pid && *s->title == text && IsWindowVisible(w) && classMatches) {
                    s->found = w;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }
    // What the process shows, for a failure message: its visible top-level windows as
    // "class 'title'", and whether it still runs.
    std::string Describe() const {
        std::string text = exited(0) ? "exited with " + std::to_string(exitCode()) : "running";
        struct Search {
            DWORD pid;
            std::string* text;
        } search{pi_.dwProcessId, &text};
        EnumWindows(
            [](HWND w, LPARAM lp) -> BOOL {
                auto* s = reinterpret_cast<Search*>(lp);
                DWORD pid = 0;
                GetWindowThreadProcessId(w, &pid);
                if (pid != s->pid || !IsWindowVisible(w)) return TRUE;
                char title[256] = {}, windowClass[64] = {};
                GetWindowTextA(w, title, sizeof title);
                GetClassNameA(w, windowClass, sizeof windowClass);
                *s->text += std::string("; ") + windowClass + " '" + title + "'";
                // A message box says why it is there.
                if (std::string(windowClass) == "#32770") {
                    EnumChildWindows(
                        w,
                        [](HWND child, LPARAM into) -> BOOL {
                            char caption[1024] = {}, childClass[64] = {};
                            GetClassNameA(child, childClass, sizeof childClass);
                            GetWindowTextA(child, caption, sizeof caption);
                            if (std::string(childClass) == "Static" && caption[0])
                                *reinterpret_cast<std::string*>(into) += std::string(" \"") + caption + "\"";
                            return TRUE;
                        },
                        reinterpret_cast<LPARAM>(s->text));
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return text;
    }
    bool exited(DWORD timeoutMs) const { return WaitForSingleObject(pi_.hProcess, timeoutMs) == WAIT_OBJECT_0; }
    DWORD exitCode() const {
        DWORD code = STILL_ACTIVE;
        GetExitCodeProcess(pi_.hProcess, &code);
        return code;
    }

private:
    PROCESS_INFORMATION pi_{};
    bool ok_ = false;
};

// The child window of a top-level window whose text equals caption (a button, a label).
inline HWND ChildByText(HWND parent, const std::string& caption) {
    struct Search {
        const std::string* caption;
        HWND found;
    } search{&caption, nullptr};
    EnumChildWindows(
        parent,
        [](HWND w, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            char text[512];
            GetWindowTextA(w, text, sizeof text);
            if (*s->caption == text) {
                s->found = w;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Clicks a button of another process's window, as a user would.
inline bool ClickButton(HWND window, const std::string& caption) {
    HWND button = ChildByText(window, caption);
    if (!button) return false;
    PostMessageA(button, BM_CLICK, 0, 0);
    return true;
}

// The text of a message box (its static control 0xFFFF).
inline std::string MessageBoxText(HWND box) {
    char text[1024] = {};
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    return text;
}

// Runs a command line and returns what it wrote to its standard output and error.
inline std::string CaptureOutput(const std::string& commandLine, DWORD timeoutMs = 20000) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return {};
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = si.hStdError = writeEnd;
    PROCESS_INFORMATION pi{};
    std::string cmd = commandLine;
    const BOOL started =
        CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi);
    CloseHandle(writeEnd);
    std::string out;
    if (started) {
        char chunk[4096];
        DWORD got = 0;
        while (ReadFile(readEnd, chunk, sizeof chunk, &got, nullptr) && got) out.append(chunk, got);
        WaitForSingleObject(pi.hProcess, timeoutMs);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
    }
    CloseHandle(readEnd);
    return out;
}

// A copy of the built program in its own folder, so that its INI and list files are the
// test's own.
inline std::string InstallProgram(const std::string& folder, const std::string& name = "vlm.exe") {
    std::string target = folder + name;
    CopyFileA(BuiltProgram().c_str(), target.c_str(), FALSE);
    CopyFileA(BuiltProgram("vlm.dll").c_str(), (folder + "vlm.dll").c_str(), FALSE);
    return target;
}

}  // namespace vlm::test
