// Error reporting for the whole program.
//
// Every step that can fail reports its own failure and lets the next step run: the
// description goes to one handler (the main window shows it in an information box) and
// the caller carries on. Core code never shows anything itself.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vlm {

using ErrorHandler = std::function<void(const std::string& description)>;

// Installs the handler and returns the previous one (tests swap in a recorder).
ErrorHandler SetErrorHandler(ErrorHandler handler);

// Hands the description to the installed handler; without one it is dropped. While an
// ErrorCollector is alive, the description is collected instead.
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

// A task sequence may run while nobody is there to click a box, and a box shown in the
// middle of it would hold back every later action (a shutdown included). While a collector
// is alive, reported errors are gathered, each description once; when it ends they are
// handed on together as one report through the deferred handler, which must not wait for
// the user (without one, through the usual handler). A collector created while another is
// alive adds to the outer one.
class ErrorCollector {
public:
    ErrorCollector();
    ~ErrorCollector();
    ErrorCollector(const ErrorCollector&) = delete;
    ErrorCollector& operator=(const ErrorCollector&) = delete;

private:
    std::vector<std::string> collected_;
    bool outermost_ = false;
};

// Sees every description reported while it is alive, whether it is collected or shown, so
// that a step can tell which of its parts failed and with what words. Witnesses nest: each
// sees what is reported during its own life.
class ErrorWitness {
public:
    ErrorWitness();
    ~ErrorWitness();
    ErrorWitness(const ErrorWitness&) = delete;
    ErrorWitness& operator=(const ErrorWitness&) = delete;
    const std::vector<std::string>& Seen() const { return seen_; }

private:
    friend void ReportError(const std::string& description);
    std::vector<std::string> seen_;
    ErrorWitness* outer_;
};

// Installs the handler for the reports of ErrorCollector; returns the previous one.
ErrorHandler SetDeferredErrorHandler(ErrorHandler handler);

// Makes one report of the descriptions a collector gathered; without one they are joined
// as paragraphs. Returns the previous one.
using ErrorJoiner = std::function<std::string(const std::vector<std::string>& descriptions)>;
ErrorJoiner SetErrorJoiner(ErrorJoiner joiner);

}  // namespace vlm
