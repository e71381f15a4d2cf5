// One Velmora per folder: the rules of the hand-over from a second start to the running
// copy that need no Windows. The name of the per-folder object, the data block that carries
// the command line, and what the running copy does with a block that arrives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vlm {

// The tag of our data block (WM_COPYDATA's dwData): "VLMC".
inline constexpr std::uint64_t kHandOverTag = 0x564C4D43;
// A command line is short; the bound keeps a hostile block from costing memory or time.
inline constexpr std::size_t kHandOverMaxText = 4096;
// The running copy's answer to a block it took (any other answer: not taken).
inline constexpr long kHandOverAccepted = 0x564C4D41;
// Blocks taken and not yet carried out, at most; a flood beyond it is not taken.
inline constexpr std::size_t kHandOverMaxQueued = 32;

// The object name for one program file: a copy in another folder, or a copy renamed beside
// it (which has a settings file of its own), is another Velmora. `program` is the full path
// of the executable, already case-folded by the platform beyond ASCII; separators and the
// long-path prefix are evened out here, ASCII letters folded, and the result hashed, as an
// object name cannot hold a backslash. `user` (the account's SID) keeps two accounts that
// share a session apart.
std::string InstanceObjectName(std::string_view program, std::string_view user);

// The block: "VLM" 0x01, the text's length as four bytes (little-endian), the text (UTF-8,
// no terminator). An empty text asks the running copy to show its main window.
std::string EncodeHandOver(std::string_view commandLine);
// The command line of a block, or nothing when the tag is not ours or the block is damaged
// (wrong size or header, too long, not UTF-8, a control character other than a tab).
std::optional<std::string> DecodeHandOver(std::uint64_t tag, std::string_view block);

// What the running copy does with a command line it accepted.
enum class HandOverAction {
    Run,            // carry it out now, as at start-up
    Show,           // show the main window and bring it to the front
    WaitForUnlock,  // kept and carried out once the lock screen has gone
    Drop,           // nothing (a show request behind the lock screen; too many waiting)
};
inline constexpr std::size_t kHandOverMaxWaiting = 8;
HandOverAction DecideHandOver(const std::string& commandLine, bool locked, std::size_t waiting);

}  // namespace vlm
