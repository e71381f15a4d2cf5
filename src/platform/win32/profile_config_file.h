// The configuration file on disk. Values are read through the platform's profile functions;
// every change rewrites the whole file through the file store's safe write (a temporary file
// renamed over the old one), once per Save, so that a crash or power cut never leaves a torn
// or empty file. Lines the program does not know stay as they are.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/win32/win_file_store.h"

#include "platform/config_file.h"

namespace vlm {

class ProfileConfigFile : public ConfigFile {
public:
    // path must be absolute: a bare file name would land in the Windows folder.
    // writeFailure: the program's words before the path in the report of a failed write,
    // which is made once: the first write that fails is told, later ones are not.
    explicit ProfileConfigFile(std::string path, std::string writeFailure = {})
        : path_(std::move(path)), writeFailure_(std::move(writeFailure)) {}
    const std::string& path() const { return path_; }

protected:
    std::optional<std::string> Lookup(std::string_view section, std::string_view key) override;
    void Store(std::string_view section, std::string_view key, std::string_view value) override;
    void EraseSection(std::string_view section) override;
    void BeginSave() override;
    void EndSave() override;

private:
    // Applies one change to the file's text: kept while a save is open, else written.
    void change(const std::function<std::string(const std::string&)>& edit);
    void write(const std::string& text);
    // Reports the first failed write; later ones add nothing.
    void reportWriteFailure(const std::string& reason);

    std::string path_;
    std::string writeFailure_;
    bool toldWriteFailure_ = false;
    WinFileStore store_;
    int saves_ = 0;                       // open saves
    std::optional<std::string> pending_;  // the text of an open save, once it changed something
};

}  // namespace vlm
