// Tells from inside Wine how the running copies stand, and sends them data blocks as another
// program on the desktop could.
// "mains": the main windows there are and how many of them are visible, "mains=<n> visible=<n>".
// "send <kind> <command line>": a WM_COPYDATA to every main window, of kind "good" (our tag
// and block), "foreign" (another tag, our block), "damaged" (our tag, a block whose length
// is wrong), "control" (our tag, a command line with a line break), "empty" (our tag, no
// data); prints the answers, "answers=<a> <b> ...".
// "box": the text of the program's message box, "box=<text>" or "box=none"; "dismiss"
// presses its OK.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/shell/single_instance.h"

namespace {

std::vector<HWND> mains() {
    std::vector<HWND> windows;
    for (HWND w = FindWindowA("VelmoraMain", nullptr); w; w = FindWindowExA(nullptr, w, "VelmoraMain", nullptr))
        windows.push_back(w);
    return windows;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "mains") == 0) {
        int visible = 0;
        const std::vector<HWND> windows = mains();
        for (HWND w : windows) visible += IsWindowVisible(w) && !IsIconic(w) ? 1 : 0;
        std::printf("mains=%d visible=%d\n", static_cast<int>(windows.size()), visible);
        return 0;
    }
    if (argc > 2 && std::strcmp(argv[1], "send") == 0) {
        const std::string command = argc > 3 ? argv[3] : "";
        const std::string kind = argv[2];
        ULONG_PTR tag = vlm::kHandOverTag;
        std::string block = vlm::EncodeHandOver(command);
        if (kind == "foreign") {
            tag = 0x1234;
        } else if (kind == "damaged") {
            block[4] = static_cast<char>(block[4] + 1);
        } else if (kind == "control") {
            block = vlm::EncodeHandOver(command + "\r\ncm");
        } else if (kind == "empty") {
            block.clear();
        } else if (kind != "good") {
            return 2;
        }
        std::printf("answers=");
        for (HWND w : mains()) {
            COPYDATASTRUCT data{tag, static_cast<DWORD>(block.size()), block.empty() ? nullptr : block.data()};
            DWORD_PTR answer = 0;
            SendMessageTimeoutA(w, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, 5000, &answer);
            std::printf("%lu ", static_cast<unsigned long>(answer));
        }
        std::printf("\n");
        std::fflush(stdout);
        return 0;
    }
    if (argc > 1 && (std::strcmp(argv[1], "box") == 0 || std::strcmp(argv[1], "dismiss") == 0)) {
        HWND box = FindWindowA("#32770", "Velmora");
        if (std::strcmp(argv[1], "dismiss") == 0) return box && PostMessageA(box, WM_COMMAND, IDOK, 0) ? 0 : 1;
        char text[512] = {};
        if (box) GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
        std::printf("box=%s\n", box ? text : "none");
        return 0;
    }
    return 2;
}
