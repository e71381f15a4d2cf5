#!/usr/bin/env bash
# End-to-end tests that need the X display from outside Wine: a global hotkey pressed with
# xdotool, and the end of the Windows session with wineboot -e.
# Usage: desktop_test.sh <build folder>; runs under scripts/test (WINEPREFIX, DISPLAY and
# VLM_SCRATCH_UNIX set, S: mapped to that folder).
set -u
BUILD=$1
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
main_window_shown() { xdotool search --name '^Velmora$' >/dev/null 2>&1; }
ini_value() { tr -d '\r' < "$1" | sed -n "/^\[$2\]/,/^\[/p" | sed -n "s/^$3=//p" | head -n1; }

# A hotkey from the configuration, pressed on the keyboard, performs its kind at once.
dir=$(install hotkey)
# Entry 4 (Standby) = Ctrl+Shift+F8, entry 10 (Close monitor) = Ctrl+Shift+F9; the others off.
printf '[Settings]\r\nHotkey=000065000066000067000068101119000070000071000072000073000074101120000076000077\r\n' > "$dir/vlm.ini"
VLM_DRY_RUN='S:\hotkey\dry.log' wine "$dir/vlm.exe" >/dev/null 2>&1 &
app=$!
check "hotkey: main window shown" wait_for 20 main_window_shown
sleep 1  # the hotkeys are registered just after the window shows
desktop=$(xdotool search --name 'Wine desktop' | head -n1)
xdotool key --window "$desktop" ctrl+shift+F9
check "hotkey: monitor-off logged after the keys were released" wait_for 10 grep -q ' monitor-off' "$dir/dry.log"
# Held for two seconds, the keyboard repeats the keys: Standby is still performed once.
xdotool mousemove --window "$desktop" 20 20
xdotool keydown ctrl+shift+F8
sleep 2
xdotool keyup ctrl+shift+F8
check "hotkey: standby logged" wait_for 5 grep -q ' standby' "$dir/dry.log"
sleep 0.5
check "hotkey: a held combination acts once" test "$(grep -c ' standby' "$dir/dry.log")" -eq 1
wine taskkill /im vlm.exe >/dev/null 2>&1
wait_for 10 bash -c "! kill -0 $app 2>/dev/null"

# The end of the session while a countdown runs: cancelled, [Main] saved, no question.
dir=$(install session)
VLM_DRY_RUN='S:\session\dry.log' wine "$dir/vlm.exe" "CM 0 0,5,0" >/dev/null 2>&1 &
app=$!
check "session: main window shown" wait_for 20 main_window_shown
sleep 1
wineboot -e >/dev/null 2>&1
check "session: the program ended" wait_for 20 bash -c "! kill -0 $app 2>/dev/null"
check "session: [Main] CheckBox saved" test "$(ini_value "$dir/vlm.ini" Main CheckBox)" = 000000000100
check "session: [Main] ComboBox saved" test "$(ini_value "$dir/vlm.ini" Main ComboBox)" = 0000050000005900000000
check "session: nothing was performed" test ! -s "$dir/dry.log"
exit $fail
