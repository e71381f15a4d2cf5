// Shared helpers of the core tests.
#pragma once

#include <string>
#include <vector>

#include "base/errors.h"

namespace vlm {

// Collects reported errors for the lifetime of the object.
class ErrorRecorder {
public:
    ErrorRecorder() {
        previous_ = SetErrorHandler([this](const std::string& d) { errors.push_back(d); });
    }
    ~ErrorRecorder() { SetErrorHandler(previous_); }
    std::vector<std::string> errors;

private:
    ErrorHandler previous_;
};

}  // namespace vlm
