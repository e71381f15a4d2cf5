// One end-to-end run: vlm.exe copied into a scratch folder of its own (with a vlm.ini when
// the test gives one) and started with a command line, by default as a dry run whose log
// lies beside it.
#pragma once

#include <string>
#include <vector>

#include "support/process.h"
#include "support/scratch.h"
#include "support/wait.h"

namespace vlm::test {

struct RunOptions {
    std::string ini;  // the content of vlm.ini before the start; none when empty
    // Further files beside vlm.exe before the start: name and content.
    std::vector<std::pair<std::string, std::string>> files;
    bool dryRun = true;  // VLM_DRY_RUN names dry.log in the folder
    std::string exe = "vlm.exe";

    static RunOptions WithIni(std::string text) {
        RunOptions o;
        o.ini = std::move(text);
        return o;
    }
    // Without VLM_DRY_RUN: for runs that perform nothing.
    static RunOptions NoDryRun() {
        RunOptions o;
        o.dryRun = false;
        return o;
    }
};

class ProgramRun {
public:
    ProgramRun(const std::string& name, const std::string& argument, const RunOptions& options = {})
        : folder(prepare(name, options)),
          log(folder + "dry.log"),
          ini(folder + "vlm.ini"),
          process(InstallProgram(folder, options.exe), argument,
                  options.dryRun ? std::vector<std::string>{"VLM_DRY_RUN=" + folder + "dry.log"}
                                 : std::vector<std::string>{}) {}

    // The main window, once it shows.
    HWND MainWindow(DWORD timeoutMs = 20000) { return process.WaitForWindow("Velmora", timeoutMs); }
    // A message box or question of the program.
    HWND MessageBox(DWORD timeoutMs = 20000) { return process.WaitForWindow("Velmora", timeoutMs, "#32770"); }
    // The dry-run log once it holds text.
    std::string WaitForLog(const std::string& text, DWORD timeoutMs = 20000) const {
        return WaitForFileText(log, text, timeoutMs);
    }
    std::string Ini(const char* section, const char* key) const { return ReadIni(ini, section, key); }

    const std::string folder, log, ini;
    Process process;

private:
    static std::string prepare(const std::string& name, const RunOptions& options) {
        std::string folder = NewScratchFolder(name);
        if (!options.ini.empty()) WriteWholeFile(folder + "vlm.ini", options.ini);
        for (const auto& [file, content] : options.files) WriteWholeFile(folder + file, content);
        return folder;
    }
};

}  // namespace vlm::test
