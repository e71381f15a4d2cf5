// The file store on disk, through the Win32 file functions.
#pragma once

#include "platform/file_store.h"

namespace vlm {

class WinFileStore : public FileStore {
public:
    bool Exists(const std::string& path) override;
    FileStatus Read(const std::string& path, std::string& bytes) override;
    FileStatus Write(const std::string& path, std::string_view bytes) override;
    std::optional<FileAttributes> Attributes(const std::string& path) override;
    FileStatus SetAttributes(const std::string& path, FileAttributes attributes) override;
    FileStatus Delete(const std::string& path) override;
};

}  // namespace vlm
