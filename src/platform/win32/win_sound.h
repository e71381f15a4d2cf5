// The sound seam on Windows: winmm's MCI command strings, GetShortPathNameA, Beep.
#pragma once

#include "platform/sound.h"

namespace vlm {

class WinSound : public Sound {
public:
    unsigned SendMci(const std::string& command, std::string* reply = nullptr) override;
    std::string MciErrorText(unsigned error) override;
    std::string ShortPath(const std::string& path) override;
    void Beep(unsigned frequency, unsigned durationMs) override;
};

}  // namespace vlm
