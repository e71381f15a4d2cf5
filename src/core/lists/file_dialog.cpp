#include "core/lists/file_dialog.h"

#include "base/text_util.h"

namespace vlm {

std::vector<FileFilter> ParseFilterText(std::string_view text) {
    std::vector<std::string> parts = Split(text, '|');
    std::vector<FileFilter> filters;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) filters.push_back({parts[i], parts[i + 1]});
    return filters;
}

unsigned FileDialogFlags(FileDialogMode mode, bool resolveShortcuts) {
    unsigned flags = ofn::kHideReadOnly | ofn::kPathMustExist | ofn::kExplorer | ofn::kLongNames;
    switch (mode) {
        case FileDialogMode::Open: flags |= ofn::kFileMustExist; break;
        case FileDialogMode::OpenMultiple: flags |= ofn::kFileMustExist | ofn::kAllowMultiSelect; break;
        case FileDialogMode::Save: flags |= ofn::kOverwritePrompt; break;
    }
    if (!resolveShortcuts) flags |= ofn::kNoDereferenceLinks;
    return flags;
}

std::vector<std::string> SplitDialogBuffer(std::string_view buffer, bool multiple) {
    // The text before the first double NUL.
    std::string_view text = buffer.substr(0, buffer.find(std::string_view("\0\0", 2)));
    while (!text.empty() && text.back() == '\0') text.remove_suffix(1);
    if (text.empty()) return {};
    if (!multiple) return {std::string(text)};

    std::vector<std::string> parts = Split(text, '\0');
    if (parts.size() == 1) return {parts.front()};
    std::string folder = parts.front();
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    std::vector<std::string> paths;
    for (size_t i = 1; i < parts.size(); ++i)
        paths.push_back(parts[i].find('\\') == std::string::npos ? folder + parts[i] : parts[i]);
    return paths;
}

FileDialogResult ShowFileDialog(FileDialogs& dialogs, WindowHandle owner, FileDialogMode mode,
                                std::string_view filterText, bool resolveShortcuts) {
    FileDialogRequest request{owner, mode == FileDialogMode::Save, ParseFilterText(filterText),
                              FileDialogFlags(mode, resolveShortcuts)};
    auto buffer = dialogs.Show(request);
    if (!buffer) return {};
    std::vector<std::string> paths = SplitDialogBuffer(*buffer, mode == FileDialogMode::OpenMultiple);
    if (paths.empty()) return {};
    return {true, std::move(paths)};
}

}  // namespace vlm
