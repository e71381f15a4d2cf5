// The sound seam for tests: an MCI that knows the files the test gives it, keeps its open
// aliases with their modes, and records every command and tone.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/sound.h"

namespace vlm {

class FakeSound : public Sound {
public:
    static constexpr unsigned kInvalidDevice = 263, kUnsupported = 274, kFileNotFound = 275;

    struct File {
        std::string shortPath;
        std::optional<unsigned> lengthMs;  // what "status ... length" reports
    };
    struct Device {
        std::string shortPath;
        std::string mode = "stopped";
    };
    std::map<std::string, File> files;                 // long path -> file
    std::map<std::string, Device> open;                // alias -> device
    std::vector<std::string> commands;                 // every command, in order
    std::vector<std::pair<unsigned, unsigned>> beeps;  // frequency, duration

    void AddFile(const std::string& path, const std::string& shortPath, std::optional<unsigned> lengthMs = 3000) {
        files[path] = {shortPath, lengthMs};
    }
    // The sound of the alias has ended.
    void Finish(const std::string& alias) {
        if (open.count(alias)) open[alias].mode = "stopped";
    }
    bool IsOpen(const std::string& alias) const { return open.count(alias) != 0; }
    std::string Playing(const std::string& alias) const {
        auto it = open.find(alias);
        return it != open.end() && it->second.mode == "playing" ? it->second.shortPath : std::string();
    }

    unsigned SendMci(const std::string& command, std::string* reply = nullptr) override {
        commands.push_back(command);
        if (reply) reply->clear();
        const auto words = split(command);
        if (words.empty()) return kUnsupported;
        const std::string& verb = words[0];
        if (verb == "open") {
            const size_t aliasAt = command.rfind(" alias ");
            if (aliasAt == std::string::npos) return kUnsupported;
            std::string path = command.substr(5, aliasAt - 5);
            if (path.size() >= 2 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
            bool known = false;
            for (const auto& [name, file] : files) known = known || (!path.empty() && file.shortPath == path);
            if (!known) return kFileNotFound;
            open[command.substr(aliasAt + 7)] = {path, "stopped"};
            return 0;
        }
        if (words.size() < 2) return kUnsupported;
        auto device = open.find(words[1]);
        if (device == open.end()) return kInvalidDevice;
        if (verb == "close") {
            open.erase(device);
            return 0;
        }
        if (verb == "play") {
            device->second.mode = "playing";
            return 0;
        }
        if (verb == "set") return 0;
        if (verb == "status" && words.size() == 3 && words[2] == "mode") {
            if (reply) *reply = device->second.mode;
            return 0;
        }
        if (verb == "status" && words.size() == 3 && words[2] == "length") {
            for (const auto& [name, file] : files)
                if (file.shortPath == device->second.shortPath && file.lengthMs) {
                    if (reply) *reply = std::to_string(*file.lengthMs);
                    return 0;
                }
            return kUnsupported;
        }
        return kUnsupported;
    }
    std::string MciErrorText(unsigned error) override { return "MCI error " + std::to_string(error); }
    std::string ShortPath(const std::string& path) override {
        auto it = files.find(path);
        return it == files.end() ? std::string() : it->second.shortPath;
    }
    void Beep(unsigned frequency, unsigned durationMs) override { beeps.emplace_back(frequency, durationMs); }

private:
    static std::vector<std::string> split(const std::string& s) {
        std::vector<std::string> words;
        std::string word;
        for (char c : s) {
            if (c == ' ') {
                if (!word.empty()) words.push_back(word);
                word.clear();
            } else {
                word += c;
            }
        }
        if (!word.empty()) words.push_back(word);
        return words;
    }
};

}  // namespace vlm
