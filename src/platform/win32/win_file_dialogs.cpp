#include "platform/win32/win_file_dialogs.h"

#include <windows.h>
#include <commdlg.h>

#include "platform/file_dialogs.h"

namespace vlm {

static_assert(ofn::kOverwritePrompt == OFN_OVERWRITEPROMPT && ofn::kHideReadOnly == OFN_HIDEREADONLY &&
              ofn::kAllowMultiSelect == OFN_ALLOWMULTISELECT && ofn::kPathMustExist == OFN_PATHMUSTEXIST &&
              ofn::kFileMustExist == OFN_FILEMUSTEXIST && ofn::kExplorer == OFN_EXPLORER &&
              ofn::kNoDereferenceLinks == OFN_NODEREFERENCELINKS && ofn::kLongNames == OFN_LONGNAMES);

std::optional<std::string> WinFileDialogs::Show(const FileDialogRequest& request) {
    std::string filter;
    for (const auto& f : request.filters) filter += f.description + '\0' + f.patterns + '\0';
    filter += '\0';
    // A multiple selection needs room for many names; a single path in UTF-8 may take up to
    // three bytes per character.
    std::string buffer((request.flags & OFN_ALLOWMULTISELECT) ? 65535 : 4 * MAX_PATH, '\0');

    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = reinterpret_cast<HWND>(request.owner);
    ofn.hInstance = GetModuleHandleA(nullptr);
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    ofn.Flags = request.flags;
    BOOL chosen = request.save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
    if (!chosen) return std::nullopt;
    return buffer;
}

}  // namespace vlm
