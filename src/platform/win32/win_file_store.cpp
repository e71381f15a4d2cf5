#include "platform/win32/win_file_store.h"

#include <windows.h>

#include "platform/win32/scoped.h"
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

// Whether a process of that id is running now. A process that cannot be opened for another
// reason (access denied) counts as running.
bool processRunning(DWORD pid) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) return GetLastError() != ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    const bool running = !GetExitCodeProcess(process, &code) || code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}

// A writer killed between writing its temporary file and renaming it leaves
// "<name>.<process id>.tmp" behind. Those of processes that no longer run are removed; a
// running one may be writing its own right now, and any other name is not ours to touch.
void removeLeftTemporaries(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string prefix = path.substr(folder.size()) + ".";
    const std::string suffix = ".tmp";
    WIN32_FIND_DATAA found;
    ScopedFind search(FindFirstFileA((path + ".*.tmp").c_str(), &found));
    if (!search) return;
    do {
        const std::string name = found.cFileName;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        if (name.size() <= prefix.size() + suffix.size() || _strnicmp(name.c_str(), prefix.c_str(), prefix.size()) != 0 ||
            _stricmp(name.c_str() + name.size() - suffix.size(), suffix.c_str()) != 0)
            continue;
        const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        if (digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        const unsigned long long pid = std::stoull(digits);
        if (pid > 0xFFFFFFFFull || pid == GetCurrentProcessId() || processRunning(static_cast<DWORD>(pid))) continue;
        DeleteFileA((folder + name).c_str());
    } while (FindNextFileA(search.get(), &found));
}

}  // namespace

FileReplaceCalls FileReplaceCalls::Real() {
    return {[](const std::string& replaced, const std::string& replacement, const std::string& backup) {
                return ReplaceFileA(replaced.c_str(), replacement.c_str(), backup.empty() ? nullptr : backup.c_str(),
                                    REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != FALSE;
            },
            [](const std::string& from, const std::string& to, unsigned flags) {
                return MoveFileExA(from.c_str(), to.c_str(), flags) != FALSE;
            }};
}

bool WinFileStore::Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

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
    if (FileStatus put = replaceWith(path, temp, exists); !put) return put;
    // Neither call is documented to carry the attributes over: they are set back as they were.
    if (exists && !SetFileAttributesA(path.c_str(), attributes)) return lastError();
    removeLeftTemporaries(path);
    return FileStatus::Ok();
}

FileStatus WinFileStore::replaceWith(const std::string& path, const std::string& temp, bool exists) {
    constexpr unsigned kReplace = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
    // One rename over the old name: the file system swaps the two in a single step, so a
    // program killed (or a machine losing power) at any moment leaves the old file or the
    // new one. ReplaceFile is no such step: it moves the old file away first and the new one
    // in after, and a kill between the two leaves no file of that name at all.
    if (calls_.move(temp, path, kReplace)) return FileStatus::Ok();
    if (!exists) {
        FileStatus failed = lastError();
        DeleteFileA(temp.c_str());
        return failed;
    }
    // Where the file system cannot rename over the old file, ReplaceFile may. It can fail
    // after it has moved the old file away; given a backup name, the old file is then found there.
    const std::string backup = path + "." + std::to_string(GetCurrentProcessId()) + ".bak";
    if (calls_.replace(path, temp, backup)) {
        DeleteFileA(backup.c_str());
        return FileStatus::Ok();
    }
    FileStatus failed = lastError();
    if (!Exists(path) && Exists(backup)) {
        // The old file has gone to the backup: a plain rename over the old name does the rest.
        if (calls_.move(temp, path, kReplace)) {
            DeleteFileA(backup.c_str());
            return FileStatus::Ok();
        }
        failed = lastError();
        // Neither file could be put in place: both stay, and the user is told where the old one is.
        if (!calls_.move(backup, path, MOVEFILE_WRITE_THROUGH))
            return FileStatus::Failed(failed.error + " The previous content is in " + backup + ".");
    }
    DeleteFileA(temp.c_str());  // the old file is in its place
    return failed;
}

std::optional<FileAttributes> WinFileStore::Attributes(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
    return attributes;
}

FileStatus WinFileStore::SetAttributes(const std::string& path, FileAttributes attributes) {
    return SetFileAttributesA(path.c_str(), attributes) ? FileStatus::Ok() : lastError();
}

FileStatus WinFileStore::Append(const std::string& path, std::string_view bytes) {
    // Append access only: each write goes to the end of the file as it is at that moment,
    // whoever else appends to it.
    FileHandle f(CreateFileA(path.c_str(), FILE_APPEND_DATA | SYNCHRONIZE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f.valid()) return lastError();
    if (bytes.size() > 0x7fffffff) return FileStatus::Failed(ErrorDescription(ERROR_INVALID_PARAMETER));
    DWORD put = 0;
    if (!WriteFile(f.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr)) return lastError();
    if (put != bytes.size()) return FileStatus::Failed(ErrorDescription(ERROR_HANDLE_DISK_FULL));
    if (!f.close()) return lastError();
    return FileStatus::Ok();
}

std::optional<std::uint64_t> WinFileStore::Size(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return std::nullopt;
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

FileStatus WinFileStore::Rename(const std::string& from, const std::string& to) {
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) ? FileStatus::Ok() : lastError();
}

FileStatus WinFileStore::Delete(const std::string& path) {
    return DeleteFileA(path.c_str()) ? FileStatus::Ok() : lastError();
}

std::vector<std::string> WinFileStore::FileNames(const std::string& folder, std::string_view suffix) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    // Every name, filtered here: a pattern such as "*.txt" also matches through the short
    // names, which would bring "a.txt1" along.
    ScopedFind search(FindFirstFileA((folder + "\\*").c_str(), &found));
    if (!search) return names;
    do {
        const std::string name = found.cFileName;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || name.size() < suffix.size()) continue;
        if (CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, name.c_str() + name.size() - suffix.size(),
                           static_cast<int>(suffix.size()), suffix.data(),
                           static_cast<int>(suffix.size())) == CSTR_EQUAL)
            names.push_back(name);
    } while (FindNextFileA(search.get(), &found));
    return names;
}

}  // namespace vlm
