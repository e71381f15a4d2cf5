// The file store on disk, through the Win32 file functions.
#pragma once

#include <functional>

#include "platform/file_store.h"

namespace vlm {

// The two calls that put a finished temporary file in the place of the old one; each
// returns false with the reason in GetLastError(). Tests replace them to act out failures
// that disks show only rarely, such as a virus scanner holding the new file.
struct FileReplaceCalls {
    // ReplaceFileA(replaced, replacement, backup) with REPLACEFILE_IGNORE_MERGE_ERRORS.
    std::function<bool(const std::string& replaced, const std::string& replacement, const std::string& backup)> replace;
    // MoveFileExA(from, to, flags).
    std::function<bool(const std::string& from, const std::string& to, unsigned flags)> move;

    static FileReplaceCalls Real();
};

class WinFileStore : public FileStore {
public:
    explicit WinFileStore(FileReplaceCalls calls = FileReplaceCalls::Real()) : calls_(std::move(calls)) {}

    bool Exists(const std::string& path) override;
    FileStatus Read(const std::string& path, std::string& bytes) override;
    FileStatus Write(const std::string& path, std::string_view bytes) override;
    FileStatus Append(const std::string& path, std::string_view bytes) override;
    std::optional<std::uint64_t> Size(const std::string& path) override;
    FileStatus Rename(const std::string& from, const std::string& to) override;
    std::optional<FileAttributes> Attributes(const std::string& path) override;
    FileStatus SetAttributes(const std::string& path, FileAttributes attributes) override;
    FileStatus Delete(const std::string& path) override;
    std::vector<std::string> FileNames(const std::string& folder, std::string_view suffix) override;

private:
    // Puts the finished temp file in the place of path; never loses the old content.
    FileStatus replaceWith(const std::string& path, const std::string& temp, bool exists);

    FileReplaceCalls calls_;
};

}  // namespace vlm
