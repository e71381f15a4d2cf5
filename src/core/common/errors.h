// Error reporting for the whole program.
//
// Every step that can fail reports its own failure and lets the next step run: the
// description goes to one handler (the main window shows it in an information box) and
// the caller carries on. Core code never shows anything itself.
#pragma once

#include <functional>
#include <string>

namespace vlm {

using ErrorHandler = std::function<void(const std::string& description)>;

// Installs the handler and returns the previous one (tests swap in a recorder).
ErrorHandler SetErrorHandler(ErrorHandler handler);

// Hands the description to the installed handler; without one it is dropped.
void ReportError(const std::string& description);

// Runs one step; an exception it throws is reported and swallowed, so the caller's next
// step still runs.
template <class Step>
void RunStep(Step&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        ReportError(e.what());
    } catch (...) {
        ReportError("Unknown error");
    }
}

}  // namespace vlm
