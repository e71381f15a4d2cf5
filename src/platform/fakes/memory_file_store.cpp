#include "platform/fakes/memory_file_store.h"

namespace vlm {

namespace {
// The descriptions Windows gives for the same failures.
const char kNotFound[] = "The system cannot find the file specified.";
const char kAccessDenied[] = "Access is denied.";
const char kInUse[] = "The process cannot access the file because it is being used by another process.";
}  // namespace

std::optional<std::string> MemoryFileStore::Content(const std::string& path) const {
    auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return it->second.bytes;
}

bool MemoryFileStore::Exists(const std::string& path) { return files.count(path) != 0; }

FileStatus MemoryFileStore::Read(const std::string& path, std::string& bytes) {
    auto it = files.find(path);
    if (it == files.end()) return FileStatus::Failed(kNotFound);
    if (failingPaths.count(path)) return FileStatus::Failed(kInUse);
    bytes = it->second.bytes;
    return FileStatus::Ok();
}

FileStatus MemoryFileStore::Write(const std::string& path, std::string_view bytes) {
    if (failingPaths.count(path)) return FileStatus::Failed(kInUse);
    auto it = files.find(path);
    if (it == files.end()) {
        // A new file, as the rename of a fresh temporary file leaves it.
        files[path] = {std::string(bytes), kAttrArchive};
    } else {
        if (it->second.attributes & kAttrReadOnly) return FileStatus::Failed(kAccessDenied);
        it->second.bytes = std::string(bytes);
    }
    ++writes;
    return FileStatus::Ok();
}

std::optional<FileAttributes> MemoryFileStore::Attributes(const std::string& path) {
    auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return it->second.attributes;
}

FileStatus MemoryFileStore::SetAttributes(const std::string& path, FileAttributes attributes) {
    auto it = files.find(path);
    if (it == files.end()) return FileStatus::Failed(kNotFound);
    it->second.attributes = attributes;
    return FileStatus::Ok();
}

FileStatus MemoryFileStore::Delete(const std::string& path) {
    auto it = files.find(path);
    if (it == files.end()) return FileStatus::Failed(kNotFound);
    if (it->second.attributes & kAttrReadOnly) return FileStatus::Failed(kAccessDenied);
    files.erase(it);
    return FileStatus::Ok();
}

}  // namespace vlm
