#include "platform/win32/win_file_store.h"

#include <windows.h>

#include "platform/win32/win_error.h"

namespace vlm {

static_assert(kAttrReadOnly == FILE_ATTRIBUTE_READONLY && kAttrHidden == FILE_ATTRIBUTE_HIDDEN &&
              kAttrSystem == FILE_ATTRIBUTE_SYSTEM && kAttrDirectory == FILE_ATTRIBUTE_DIRECTORY &&
              kAttrArchive == FILE_ATTRIBUTE_ARCHIVE && kAttrNormal == FILE_ATTRIBUTE_NORMAL);

namespace {

FileStatus lastError() { return FileStatus::Failed(ErrorDescription(GetLastError())); }

class FileHandle {
public:
    explicit FileHandle(HANDLE h) : h_(h) {}
    ~FileHandle() { close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return h_; }
    bool close() {
        if (!valid()) return true;
        BOOL ok = CloseHandle(h_);
        h_ = INVALID_HANDLE_VALUE;
        return ok;
    }

private:
    HANDLE h_;
};

// Writes bytes into a new file, flushed to the disk.
FileStatus writeNewFile(const std::string& path, std::string_view bytes) {
    FileHandle f(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f.valid()) return lastError();
    while (!bytes.empty()) {
        DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
        DWORD put = 0;
        if (!WriteFile(f.get(), bytes.data(), chunk, &put, nullptr) || put == 0) return lastError();
        bytes.remove_prefix(put);
    }
    if (!FlushFileBuffers(f.get())) return lastError();
    if (!f.close()) return lastError();
    return FileStatus::Ok();
}

}  // namespace

bool WinFileStore::Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

FileStatus WinFileStore::Read(const std::string& path, std::string& bytes) {
    FileHandle f(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f.valid()) return lastError();
    std::string data;
    char chunk[64 * 1024];
    DWORD got = 0;
    for (;;) {
        if (!ReadFile(f.get(), chunk, sizeof chunk, &got, nullptr)) return lastError();
        if (got == 0) break;
        data.append(chunk, got);
    }
    bytes = std::move(data);
    return FileStatus::Ok();
}

FileStatus WinFileStore::Write(const std::string& path, std::string_view bytes) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        return FileStatus::Failed(ErrorDescription(ERROR_ACCESS_DENIED));

    // The new content goes to a temporary file beside the old one; only a complete file is
    // renamed over it, so a full disk or a crash never leaves a truncated file behind.
    std::string temp = path + "." + std::to_string(GetCurrentProcessId()) + ".tmp";
    if (FileStatus written = writeNewFile(temp, bytes); !written) {
        DeleteFileA(temp.c_str());
        return written;
    }
    // ReplaceFile keeps the old file's identity (creation time, security); where the file
    // system cannot do it, a plain rename over the old file does the rest.
    bool replaced = exists && ReplaceFileA(path.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                                           nullptr, nullptr);
    if (!replaced && !MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        FileStatus failed = lastError();
        DeleteFileA(temp.c_str());
        return failed;
    }
    // Neither is documented to carry the attributes over: they are set back as they were.
    if (exists && !SetFileAttributesA(path.c_str(), attributes)) return lastError();
    return FileStatus::Ok();
}

std::optional<FileAttributes> WinFileStore::Attributes(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
    return attributes;
}

FileStatus WinFileStore::SetAttributes(const std::string& path, FileAttributes attributes) {
    return SetFileAttributesA(path.c_str(), attributes) ? FileStatus::Ok() : lastError();
}

FileStatus WinFileStore::Delete(const std::string& path) {
    return DeleteFileA(path.c_str()) ? FileStatus::Ok() : lastError();
}

}  // namespace vlm
