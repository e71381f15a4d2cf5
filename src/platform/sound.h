// The sound seam: MCI command strings, the short form of a file's path, the speaker.
#pragma once

#include <string>

namespace vlm {

class Sound {
public:
    virtual ~Sound() = default;
    // Sends one MCI command string, with no callback window and without waiting for the
    // sound; returns MCI's error code (0: success). The reply, when asked for, is the text
    // MCI returned (at most 255 characters; empty when none).
    virtual unsigned SendMci(const std::string& command, std::string* reply = nullptr) = 0;
    // MCI's description of an error code (at most 255 characters).
    virtual std::string MciErrorText(unsigned error) = 0;
    // The short (8.3) form of an existing file's path; empty when there is no such file.
    virtual std::string ShortPath(const std::string& path) = 0;
    // Sounds the speaker; returns when the tone has ended.
    virtual void Beep(unsigned frequency, unsigned durationMs) = 0;
};

}  // namespace vlm
