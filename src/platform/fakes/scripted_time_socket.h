// The time client's socket for tests: the test sets how the socket layer starts, which
// names resolve, and the bytes the server sends, then delivers the notifications itself.
#pragma once

#include <algorithm>
#include <deque>
#include <map>
#include <vector>

#include "platform/time_protocol.h"

namespace vlm {

class ScriptedTimeSocket : public TimeSocket {
public:
    SocketStartup startup;
    OpenResult openResult = OpenResult::Ok;
    std::map<std::string, std::uint32_t> addresses{{"127.0.0.1", 0x0100007f}};
    // What each Receive returns in turn: bytes, or 0 / kWouldBlock / kFailed as a chunk of
    // its own; once empty, kWouldBlock.
    std::deque<std::vector<std::uint8_t>> chunks;
    std::deque<int> results;  // a non-byte result ahead of the chunks, when set

    std::vector<std::string> calls;
    std::uintptr_t nextId = 100;
    std::uintptr_t current = 0;
    std::uint32_t connectedTo = 0;
    std::uint16_t port = 0;

    SocketStartup Start() override {
        calls.push_back("start");
        return startup;
    }
    void Stop() override { calls.push_back("stop"); }
    OpenResult Open(WindowHandle) override {
        Close();
        calls.push_back("open");
        if (openResult == OpenResult::Ok) current = nextId++;
        return openResult;
    }
    std::uintptr_t Current() override { return current; }
    std::optional<std::uint32_t> Resolve(const std::string& server) override {
        auto it = addresses.find(server);
        if (it == addresses.end()) return std::nullopt;
        return it->second;
    }
    void Connect(std::uint32_t address, std::uint16_t p) override {
        calls.push_back("connect");
        connectedTo = address;
        port = p;
    }
    int Receive(std::uint8_t* buffer, int size) override {
        if (!results.empty()) {
            const int r = results.front();
            results.pop_front();
            return r;
        }
        if (chunks.empty()) return kWouldBlock;
        auto& chunk = chunks.front();
        if (chunk.empty()) {
            chunks.pop_front();
            return 0;  // the server closed
        }
        const int n = std::min(size, static_cast<int>(chunk.size()));
        std::copy_n(chunk.begin(), n, buffer);
        chunk.erase(chunk.begin(), chunk.begin() + n);
        if (chunk.empty()) chunks.pop_front();
        return n;
    }
    void Close() override {
        if (current) calls.push_back("close");
        current = 0;
    }
};

// A zone of a fixed offset from UTC, in minutes.
class FakeTimeZone : public TimeZone {
public:
    int offsetMinutes = 0;
    std::optional<LocalTime> ToLocal(const LocalTime& utc) override {
        return FromLinearSeconds(LinearSeconds(utc) + offsetMinutes * 60);
    }
};

}  // namespace vlm
