// Rewrites a list file through the program's own file store, for the tests that kill it or
// fill its disk from outside Wine. The two contents are told apart by the tests from their
// first line; both end with the line "end", so a cut file shows.
//   rewrite_list <path> loop   creates <path>.running, then writes old and new in turn, for ever
//   rewrite_list <path> old|new  writes that content once; prints "ok" or "failed: <reason>"
//                                and exits with 0 or 1
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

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

}  // namespace

int main(int argc, char** argv) {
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
