// Hotkey entries as stored (three modifier digits and a three-digit key code): any six
// characters decode or are off, and the settings dialog's edits of an entry keep what they do not
// change.
#include "core/desktop/desktop_rules.h"
#include "core/settings/settings_dialog.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vlm;
    FuzzInput in(data, size);
    const int key = in.Byte();
    const int modifiers = in.Byte();
    // An entry always has its six characters: a stored value of another length is replaced
    // by the defaults when it is read.
    std::string entry = in.Take(6);
    entry.resize(6, '0');

    const auto hotkey = DecodeHotkey(entry);
    if (hotkey) {
        FUZZ_CHECK(hotkey->virtualKey >= 1 && hotkey->virtualKey <= 254);
        FUZZ_CHECK(hotkey->ctrl || hotkey->alt || hotkey->shift);
        FUZZ_CHECK(!HotkeyName(*hotkey).empty());
        // Writing the same modifiers back gives the same combination.
        FUZZ_CHECK(DecodeHotkey(WithModifiers(entry, hotkey->ctrl, hotkey->alt, hotkey->shift)) == hotkey);
    }
    bool on[3];
    for (int m = 0; m < 3; ++m) on[m] = HotkeyModifier(entry, m);
    FUZZ_CHECK(HotkeyModifiersOn(entry) == (on[0] || on[1] || on[2]));
    (void)HotkeyKeyText(entry);

    const bool ctrl = modifiers & 1, alt = modifiers & 2, shift = modifiers & 4;
    const std::string changed = WithModifiers(entry, ctrl, alt, shift);
    FUZZ_CHECK(HotkeyModifier(changed, 0) == ctrl && HotkeyModifier(changed, 1) == alt &&
               HotkeyModifier(changed, 2) == shift);
    FUZZ_CHECK(HotkeyKeyText(changed) == HotkeyKeyText(entry));
    for (const auto& next : {EntryForKeyDown(entry, key), EntryForCharacter(entry, key)}) {
        if (!next) continue;
        for (int m = 0; m < 3; ++m) FUZZ_CHECK(HotkeyModifier(*next, m) == on[m]);
    }
    return 0;
}
