#include "core/desktop/desktop_rules.h"

#include "base/text_util.h"
#include "core/config/text_table.h"

namespace vlm {

std::optional<Hotkey> DecodeHotkey(const std::string& entry) {
    if (entry.size() != 6) return std::nullopt;
    const std::string modifiers = entry.substr(0, 3);
    bool known = false;
    for (int n = 0; n < 7; ++n) known = known || modifiers == LoadText(Text::ModifiersCtrl + n);
    if (!known) return std::nullopt;  // "000" and anything the settings never write
    const std::string code = entry.substr(3);
    if (code.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    const int key = std::stoi(code);
    if (key < 1 || key > 254) return std::nullopt;
    return Hotkey{modifiers[0] == '1', modifiers[1] == '1', modifiers[2] == '1', key};
}

HotkeyAction ActionForHotkey(int id) {
    if (id == 0) return HotkeyAction::ToggleMainWindow;
    if (id == 10) return HotkeyAction::WatchCloseMonitorKeys;
    return HotkeyAction::AtOnce;
}

std::string HotkeyName(const Hotkey& key) {
    std::string name;
    if (key.ctrl) name += LoadText(Text::KeyNameCtrl);
    if (key.alt) name += LoadText(Text::KeyNameAlt);
    if (key.shift) name += LoadText(Text::KeyNameShift);
    const int vk = key.virtualKey;
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        name += static_cast<char>(vk);
    else if (vk >= 112 && vk <= 135)
        name += "F" + std::to_string(vk - 111);
    else
        name += "#" + std::to_string(vk);
    return name;
}

bool HotkeyRepeatFilter::Press(int id, int virtualKey) { return held_.emplace(id, virtualKey).second; }

bool HotkeyRepeatFilter::Watch(const std::function<bool(int)>& isKeyDown) {
    std::erase_if(held_, [&](const auto& entry) { return !isKeyDown(entry.second); });
    return !held_.empty();
}

std::string HotkeyRefusals::Message(const std::vector<std::optional<Hotkey>>& refused) {
    std::string names;
    for (int id = 0; id < static_cast<int>(refused.size()); ++id) {
        const auto& key = refused[static_cast<size_t>(id)];
        if (!key) {
            told_.erase(id);
            continue;
        }
        auto it = told_.find(id);
        if (it != told_.end() && it->second == *key) continue;
        told_[id] = *key;
        names += (names.empty() ? "" : ", ") + HotkeyName(*key);
    }
    return names.empty() ? std::string() : LoadText(Text::HotkeysTaken) + names;
}

std::string TrayTip(const std::string& text) {
    if (text.size() <= kTrayTipLength) return text;
    // Never end inside a UTF-8 character: when the first byte left out continues one
    // (10xxxxxx), that whole character goes too.
    size_t cut = kTrayTipLength;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut);
}

std::string RunningTrayTip(const std::string& title, const std::string& timeLeftLine) {
    return TrayTip(title + LoadText(Text::ListSeparator) + timeLeftLine);
}

TrayTick DecideTrayTick(bool floatingEnabled, bool trafficLightMode, bool trayIcon, bool trayAnimation, int second,
                        const std::string& title, const std::string& timeLeftLine) {
    TrayTick t;
    if (floatingEnabled && trafficLightMode) t.trafficLight = TrafficLightIcon(second);
    if (!trayIcon) return t;
    t.tip = RunningTrayTip(title, timeLeftLine);
    if (trayAnimation) t.icon = AlternateTrayIcon(second) ? TrayTick::Icon::Alternate : TrayTick::Icon::Program;
    return t;
}

std::string UptimeLine(std::uint32_t tickCount) {
    const std::uint32_t t = tickCount / 1000;
    return LoadText(Text::UptimeLabel) + std::to_string(t / 3600) + ":" + std::to_string(t / 60 % 60) + ":" + std::to_string(t % 60);
}

Rect AutoHidePosition(Rect w, int px, int py, ScreenEdge edge, int sw, int sh) {
    // A pointer exactly on an edge of the window counts as inside.
    const bool outside = px < w.left || px > w.left + w.width || py < w.top || py > w.top + w.height;
    const bool vertical = edge == ScreenEdge::Top || edge == ScreenEdge::Bottom;
    if (outside) {
        switch (edge) {
            case ScreenEdge::Top: w.top = -(w.height - kAutoHideStrip); break;
            case ScreenEdge::Bottom: w.top = sh - kAutoHideStrip; break;
            case ScreenEdge::Left: w.left = -(w.width - kAutoHideStrip); break;
            case ScreenEdge::Right: w.left = sw - kAutoHideStrip; break;
        }
        if (vertical) {
            if (w.left <= 0)
                w.left = 0;
            else if (w.left >= sw - w.width)
                w.left = sw - w.width;
        } else {
            if (w.top <= 0)
                w.top = 0;
            else if (w.top >= sh - w.height)
                w.top = sh - w.height;
        }
        return w;
    }
    switch (edge) {
        case ScreenEdge::Top: w.top = 0; break;
        case ScreenEdge::Bottom: w.top = sh - w.height; break;
        case ScreenEdge::Left: w.left = 0; break;
        case ScreenEdge::Right: w.left = sw - w.width; break;
    }
    if (vertical) {
        if (w.left <= -w.width)
            w.left = 0;
        else if (w.left >= sw)
            w.left = sw - w.width;
    } else {
        if (w.top <= 0)
            w.top = 0;
        else if (w.top >= sh - w.height)
            w.top = sh - w.height;
    }
    return w;
}

AutoHideChange DecideAutoHide(bool wanted, bool running, bool floatingOnTop) {
    AutoHideChange c;
    if (wanted) {
        c.startTimer = true;
        c.topmost = true;
    } else if (running) {
        c.stopTimer = true;
        c.topmost = false;
        c.floatingTopmostAgain = floatingOnTop;
        c.pullOntoScreen = true;
    }
    return c;
}

}  // namespace vlm
