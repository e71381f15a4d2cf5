// The file seam: whole-file reads and writes, attributes and deletion, so that the list
// logic in core never touches the file system itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vlm {

// Attribute bits with the values the platform stores.
using FileAttributes = std::uint32_t;
inline constexpr FileAttributes kAttrReadOnly = 0x1;
inline constexpr FileAttributes kAttrHidden = 0x2;
inline constexpr FileAttributes kAttrSystem = 0x4;
inline constexpr FileAttributes kAttrDirectory = 0x10;
inline constexpr FileAttributes kAttrArchive = 0x20;
inline constexpr FileAttributes kAttrNormal = 0x80;

// The outcome of a file operation: empty on success, else the platform's description.
struct FileStatus {
    std::string error;
    explicit operator bool() const { return error.empty(); }
    static FileStatus Ok() { return {}; }
    static FileStatus Failed(std::string description) { return {std::move(description)}; }
};

class FileStore {
public:
    virtual ~FileStore() = default;

    // Whether a file or folder of that name exists (hidden and read-only ones included).
    virtual bool Exists(const std::string& path) = 0;
    // The whole content of the file.
    virtual FileStatus Read(const std::string& path, std::string& bytes) = 0;
    // Replaces the whole content: written to a temporary file in the same folder first and
    // then renamed over the old one, so the old content survives a failed write whole. An
    // existing file keeps its attributes; a read-only one is refused.
    virtual FileStatus Write(const std::string& path, std::string_view bytes) = 0;
    // Adds the bytes at the end of the file (created when missing) with one write, so that
    // the lines of two processes appending to the same file never interleave.
    virtual FileStatus Append(const std::string& path, std::string_view bytes) = 0;
    // The file's size in bytes; nullopt when it does not exist or cannot be looked at.
    virtual std::optional<std::uint64_t> Size(const std::string& path) = 0;
    // Renames the file, replacing a file of the new name.
    virtual FileStatus Rename(const std::string& from, const std::string& to) = 0;
    // nullopt when the file does not exist.
    virtual std::optional<FileAttributes> Attributes(const std::string& path) = 0;
    virtual FileStatus SetAttributes(const std::string& path, FileAttributes attributes) = 0;
    virtual FileStatus Delete(const std::string& path) = 0;
    // The names of the files (not folders) directly in the folder whose names end in the
    // suffix, compared without regard to case; empty when the folder does not exist.
    virtual std::vector<std::string> FileNames(const std::string& folder, std::string_view suffix) = 0;
};

}  // namespace vlm
