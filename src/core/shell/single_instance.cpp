#include "core/shell/single_instance.h"

#include "base/text_util.h"

namespace vlm {

namespace {

constexpr char kBlockMark[] = {'V', 'L', 'M', '\x01'};
constexpr std::size_t kHeaderSize = sizeof kBlockMark + 4;

std::string normalisedPath(std::string_view program) {
    std::string path(program);
    for (char& c : path)
        if (c == '/') c = '\\';
    // The long-path forms name the same file as the plain ones.
    if (path.rfind("\\\\?\\UNC\\", 0) == 0)
        path = "\\\\" + path.substr(8);
    else if (path.rfind("\\\\?\\", 0) == 0)
        path = path.substr(4);
    std::string even;
    for (std::size_t i = 0; i < path.size(); ++i) {
        // A doubled separator is one, except the two that begin a network path.
        if (path[i] == '\\' && i > 1 && path[i - 1] == '\\') continue;
        even += path[i];
    }
    while (even.size() > 1 && even.back() == '\\' && !(even.size() == 2 && even[0] == '\\')) even.pop_back();
    return ToUpperAscii(even);
}

// 64-bit FNV-1a: a name, not a secret; the object is per user and session anyway.
std::uint64_t hash(std::string_view bytes, std::uint64_t h = 0xcbf29ce484222325ULL) {
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return h;
}

}  // namespace

std::string InstanceObjectName(std::string_view program, std::string_view user) {
    std::uint64_t h = hash(normalisedPath(program));
    h = hash(std::string_view("\0", 1), h);
    h = hash(user, h);
    static const char kDigits[] = "0123456789abcdef";
    std::string name = "Local\\Velmora-";
    for (int shift = 60; shift >= 0; shift -= 4) name += kDigits[(h >> shift) & 0xF];
    return name;
}

std::string EncodeHandOver(std::string_view commandLine) {
    std::string block(kBlockMark, sizeof kBlockMark);
    const auto n = static_cast<std::uint32_t>(commandLine.size());
    for (int i = 0; i < 4; ++i) block += static_cast<char>((n >> (8 * i)) & 0xFF);
    block += commandLine;
    return block;
}

std::optional<std::string> DecodeHandOver(std::uint64_t tag, std::string_view block) {
    if (tag != kHandOverTag) return std::nullopt;
    if (block.size() < kHeaderSize || block.size() > kHeaderSize + kHandOverMaxText) return std::nullopt;
    if (block.substr(0, sizeof kBlockMark) != std::string_view(kBlockMark, sizeof kBlockMark)) return std::nullopt;
    std::uint32_t n = 0;
    for (int i = 0; i < 4; ++i) n |= static_cast<std::uint32_t>(static_cast<unsigned char>(block[4 + i])) << (8 * i);
    if (n != block.size() - kHeaderSize) return std::nullopt;
    const std::string_view text = block.substr(kHeaderSize);
    if (!IsValidUtf8(text)) return std::nullopt;
    for (unsigned char c : text)
        if ((c < 0x20 && c != '\t') || c == 0x7F) return std::nullopt;
    return std::string(text);
}

HandOverAction DecideHandOver(const std::string& commandLine, bool locked, std::size_t waiting) {
    const bool show = Trim(commandLine).empty();
    if (!locked) return show ? HandOverAction::Show : HandOverAction::Run;
    // Nothing of the program comes in front of the lock screen, and no command gets past it:
    // a command waits for the unlock, as the exit after a task does.
    if (show || waiting >= kHandOverMaxWaiting) return HandOverAction::Drop;
    return HandOverAction::WaitForUnlock;
}

}  // namespace vlm
