#include "core/sound/audio.h"

#include "base/errors.h"
#include "base/text_util.h"
#include "core/config/text_table.h"

namespace vlm {

std::string AliasName(SoundAlias alias) { return LoadText(Text::AliasBackWave + static_cast<int>(alias)); }

std::uint64_t Audio::EndedAfterMs(std::optional<std::uint64_t> lengthMs) {
    if (!lengthMs || *lengthMs == 0) return 60ull * 60 * 1000;
    return *lengthMs + *lengthMs / 4 + 5000;
}

std::optional<std::uint64_t> Audio::lengthOf(const std::string& alias) {
    std::string reply;
    if (sound_.SendMci("set " + alias + " time format milliseconds") != 0) return std::nullopt;
    if (sound_.SendMci("status " + alias + " length", &reply) != 0) return std::nullopt;
    auto ms = ParseWholeInt(reply);
    if (!ms || *ms <= 0) return std::nullopt;
    return static_cast<std::uint64_t>(*ms);
}

bool Audio::PlaySoundFile(const std::string& path, SoundAlias alias) {
    const std::string name = AliasName(alias);
    auto& endedBy = endedBy_[static_cast<size_t>(alias)];
    endedBy.reset();
    // The short path keeps blanks out of the command; the quotes keep them out where a
    // volume has no short names.
    const std::string shortPath = sound_.ShortPath(path);
    sound_.SendMci("close " + name);
    // No device type: MCI chooses it by the file's extension.
    if (const unsigned error = sound_.SendMci("open \"" + shortPath + "\" alias " + name)) {
        const std::string text = sound_.MciErrorText(error);
        sound_.SendMci("close " + name);
        ReportError(text);
        return false;
    }
    endedBy = clock_.TickCount64() + EndedAfterMs(lengthOf(name));
    sound_.SendMci("play " + name);
    return true;
}

void Audio::CloseSound(SoundAlias alias) {
    endedBy_[static_cast<size_t>(alias)].reset();
    sound_.SendMci("close " + AliasName(alias));
}

bool Audio::IsSoundStopped(SoundAlias alias) {
    const std::string name = AliasName(alias);
    auto& endedBy = endedBy_[static_cast<size_t>(alias)];
    std::string reply;
    sound_.SendMci("status " + name + " mode", &reply);
    if (reply.empty()) {
        endedBy.reset();
        return true;
    }
    const bool stopped = reply.compare(0, 7, "stopped") == 0;
    if (!stopped && !(endedBy && clock_.TickCount64() > *endedBy)) return false;
    CloseSound(alias);
    return true;
}

void Audio::CloseAll() {
    for (int a = 0; a < kSoundAliasCount; ++a) CloseSound(static_cast<SoundAlias>(a));
}

}  // namespace vlm
