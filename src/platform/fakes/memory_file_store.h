// An in-memory file store for tests: paths compare without regard to case, as on Windows.
#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/file_store.h"
#include "platform/fakes/memory_config_file.h"

namespace vlm {

class MemoryFileStore : public FileStore {
public:
    struct File {
        std::string bytes;
        FileAttributes attributes = kAttrNormal;
    };
    using NoCaseLess = MemoryConfigFile::NoCaseLess;

    // What a disk would hold; tests set it up and read it back directly.
    std::map<std::string, File, NoCaseLess> files;
    // Paths whose reads or writes fail, as a locked or unreachable file would.
    std::set<std::string, NoCaseLess> failingPaths;
    int writes = 0;  // successful writes

    void Put(const std::string& path, std::string bytes, FileAttributes attributes = kAttrNormal) {
        files[path] = {std::move(bytes), attributes};
    }
    // The bytes of path, or nullopt when it does not exist.
    std::optional<std::string> Content(const std::string& path) const;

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
};

}  // namespace vlm
