// Playing, closing and watching sounds under the program's fixed MCI aliases, one alias per
// source, so that a new start of a source replaces its old sound; and the speaker tones.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/sound.h"

namespace vlm {

// The aliases, in the order of their texts.
enum class SoundAlias { BackWave = 0, TaskTip, BaoShi, BaoShi1, WenZiTiShi, WenZiTiShi1 };
inline constexpr int kSoundAliasCount = 6;
std::string AliasName(SoundAlias alias);

class Audio {
public:
    Audio(Sound& sound, Clock& clock) : sound_(sound), clock_(clock) {}

    // Plays the file once under the alias, stopping what the alias played before. A file
    // that MCI cannot open is reported with MCI's own words; the result says whether it
    // plays.
    bool PlaySoundFile(const std::string& path, SoundAlias alias);
    // Stops and closes the alias; one that is not open is no error.
    void CloseSound(SoundAlias alias);
    // True when the alias is not open, or its sound has ended (then it is closed); false
    // while it plays.
    bool IsSoundStopped(SoundAlias alias);
    // The speaker; returns when the tone has ended.
    void Beep(unsigned frequency, unsigned durationMs) { sound_.Beep(frequency, durationMs); }
    // Exit: every alias closed.
    void CloseAll();

    // Some devices never report that their sound has ended (a MIDI device without a
    // synthesizer reports "playing" for ever). A sound still playing this long after its
    // start is taken as ended: its length and a quarter more and five seconds when MCI
    // knows the length, an hour when it does not. A real file never gets there.
    static std::uint64_t EndedAfterMs(std::optional<std::uint64_t> lengthMs);

private:
    std::optional<std::uint64_t> lengthOf(const std::string& alias);

    Sound& sound_;
    Clock& clock_;
    // The tick count past which each alias's sound counts as ended.
    std::array<std::optional<std::uint64_t>, kSoundAliasCount> endedBy_{};
};

}  // namespace vlm
