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

FileStatus MemoryFileStore::Append(const std::string& path, std::string_view bytes) {
    if (failingPaths.count(path)) return FileStatus::Failed(kAccessDenied);
    auto it = files.find(path);
    if (it == files.end()) {
        files[path] = {std::string(bytes), kAttrArchive};
    } else {
        if (it->second.attributes & kAttrReadOnly) return FileStatus::Failed(kAccessDenied);
        it->second.bytes += bytes;
    }
    ++writes;
    return FileStatus::Ok();
}

std::optional<std::uint64_t> MemoryFileStore::Size(const std::string& path) {
    auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return it->second.bytes.size();
}

FileStatus MemoryFileStore::Rename(const std::string& from, const std::string& to) {
    auto it = files.find(from);
    if (it == files.end()) return FileStatus::Failed(kNotFound);
    if (failingPaths.count(from) || failingPaths.count(to)) return FileStatus::Failed(kInUse);
    File moved = std::move(it->second);
    files.erase(it);
    files[to] = std::move(moved);
    return FileStatus::Ok();
}

FileStatus MemoryFileStore::Delete(const std::string& path) {
    auto it = files.find(path);
    if (it == files.end()) return FileStatus::Failed(kNotFound);
    if (it->second.attributes & kAttrReadOnly) return FileStatus::Failed(kAccessDenied);
    files.erase(it);
    return FileStatus::Ok();
}

std::vector<std::string> MemoryFileStore::FileNames(const std::string& folder, std::string_view suffix) {
    auto lower = [](std::string_view v) {
        std::string out(v);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return out;
    };
    const std::string prefix = lower(folder) + "\\", end = lower(suffix);
    std::vector<std::string> names;
    for (const auto& [path, file] : files) {
        const std::string p = lower(path);
        if (p.size() <= prefix.size() || p.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string name = path.substr(prefix.size());
        if (name.find('\\') != std::string::npos || p.size() < end.size() ||
            p.compare(p.size() - end.size(), end.size(), end) != 0)
            continue;
        names.push_back(name);
    }
    return names;
}

}  // namespace vlm
