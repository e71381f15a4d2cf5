// Rewrites a list file through the program's own file store, for the tests that kill it or
// fill its disk from outside Wine. The two contents are told apart by the tests from their
// first line; both end with the line "end", so a cut file shows.
//   rewrite_list <path> loop   creates <path>.running, then writes old and new in turn, for ever
//   rewrite_list <path> old|new  writes that content once; prints "ok" or "failed: <reason>"
//                                and exits with 0 or 1
// With a third argument "settings" the file is a settings file, saved as the program saves
// its settings: nine values in one save of the configuration file.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "base/errors.h"

#include "platform/win32/profile_config_file.h"
#include "platform/win32/win_file_store.h"

namespace {

// Two contents of different lengths, each many times larger than one write of the disk.
std::string content(bool isNew) {
    std::string text = isNew ? "new\r\n" : "old\r\n";
    const int lines = isNew ? 3000 : 2000;
    for (int i = 0; i < lines; ++i)
        text += std::string(isNew ? "1 C:\\Program Files\\New\\program-" : "0 C:\\Old\\tool-") + std::to_string(i) +
                ".exe\r\n";
    return text + "end\r\n";
}

// One save of nine values; old and new differ in every value and in their lengths. Errors
// are collected by the configuration file's report.
std::string saveSettings(vlm::ProfileConfigFile& ini, bool isNew) {
    std::string failure;
    const vlm::ErrorHandler previous = vlm::SetErrorHandler([&](const std::string& e) { failure = e; });
    {
        const vlm::ConfigFile::Save save(ini);
        for (int k = 0; k < 9; ++k)
            ini.WriteConfigValue(k < 5 ? "Settings" : "Main", "Key" + std::to_string(k),
                                 std::string(static_cast<size_t>(isNew ? 3000 + k : 2000 + k), isNew ? '1' : '0'));
    }
    vlm::SetErrorHandler(previous);
    return failure;
}

int settingsMain(const std::string& path, const std::string& mode) {
    vlm::ProfileConfigFile ini(path);
    if (mode == "loop") {
        vlm::WinFileStore store;
        if (!store.Write(path + ".running", "1")) return 1;
        for (unsigned i = 0;; ++i)
            if (std::string failure = saveSettings(ini, i % 2 == 1); !failure.empty()) {
                std::printf("failed: %s\n", failure.c_str());
                return 1;
            }
    }
    if (mode != "old" && mode != "new") return 2;
    const std::string failure = saveSettings(ini, mode == "new");
    std::printf(failure.empty() ? "ok\n" : "failed: %s\n", failure.c_str());
    return failure.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[3]) == "settings") return settingsMain(argv[1], argv[2]);
    if (argc != 3) return 2;
    const std::string path = argv[1], mode = argv[2];
    vlm::WinFileStore store;
    if (mode == "loop") {
        const std::string contents[2] = {content(false), content(true)};
        if (!store.Write(path + ".running", "1")) return 1;
        for (unsigned i = 0;; ++i) {
            if (vlm::FileStatus s = store.Write(path, contents[i % 2]); !s) {
                std::printf("failed: %s\n", s.error.c_str());
                return 1;
            }
        }
    }
    if (mode != "old" && mode != "new") return 2;
    vlm::FileStatus s = store.Write(path, content(mode == "new"));
    std::printf(s ? "ok\n" : "failed: %s\n", s.error.c_str());
    return s ? 0 : 1;
}
