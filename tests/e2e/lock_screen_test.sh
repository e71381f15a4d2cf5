#!/usr/bin/env bash
# The lock screen driven from the X display: keys that would reveal the desktop, the
# password typed on the keyboard, and a program killed while locked.
# Usage: lock_screen_test.sh <build folder>; runs under scripts/test (WINEPREFIX, DISPLAY and
# VLM_SCRATCH_UNIX set, S: mapped to that folder).
set -u
BUILD=$1
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
dir=$(install lock-screen)

KEY='HKCU\Software\Classes\velmoraprivatepasswordkeyq'
POLICY='HKCU\Software\Microsoft\Windows\CurrentVersion\Policies\System'
probe() { wine "$BUILD/tests/lock_probe.exe" 2>/dev/null | tr -d '\r'; }
locked() { probe | grep -q '^lock=1 foreground=1 top=1$'; }
unlocked() { probe | grep -q '^lock=0'; }
policy() { wine reg query "$POLICY" /v DisableTaskMgr 2>/dev/null | tr -d '\r' | awk '/DisableTaskMgr/ {print $3}'; }
policy_is() { test "$(policy)" = "$1"; }

# The lock password "letmein", stored as the program stores it (1000 iterations keep the
# test quick; the stored form names its own count).
hash=$(python3 -c 'import base64, hashlib, os
salt = os.urandom(16)
key = hashlib.pbkdf2_hmac("sha256", b"letmein", salt, 1000)
print("pbkdf2-sha256$1000$" + base64.b64encode(salt).decode() + "$" + base64.b64encode(key).decode())')
wine reg add "$KEY" /v lockscreenpasswordpbkdfsaltedx /d "$hash" /f >/dev/null 2>&1
# A Task Manager policy the user had before: it must come back as it was.
wine reg add "$POLICY" /v DisableTaskMgr /t REG_DWORD /d 0 /f >/dev/null 2>&1

desktop=$(xdotool search --name 'Wine desktop' | head -n1)
VLM_DRY_RUN='S:\lock-screen\dry.log' wine "$dir/vlm.exe" L >/dev/null 2>&1 &
app=$!
check "L: the lock screen covers the desktop" wait_for 20 locked
check "L: the Task Manager is disabled" policy_is 0x1
xdotool mousemove --window "$desktop" 20 20
for keys in alt+Tab super Escape ctrl+Escape alt+F4; do
  xdotool key --window "$desktop" "$keys"
  sleep 0.5
  check "$keys: the lock screen stays in front" locked
done
# The password box shows where the pointer passes; the password and Enter unlock.
xdotool mousemove --window "$desktop" 640 512 click 1
xdotool key --window "$desktop" w r o n g Return
sleep 0.5
check "a wrong password: still locked" locked
# The wrong text is in the box, yet another program that asks for it gets nothing.
check "another program reads nothing from the password box" \
  test "$(wine "$BUILD/tests/lock_probe.exe" text 2>/dev/null | tr -d '\r')" = "gettext= getline="
# A second start from the same folder while locked: without a command line it shows
# nothing, with one the command waits for the unlock.
timeout 60 wine "$dir/vlm.exe" >/dev/null 2>&1
check "locked, a second start without a command line ends at once (exit code $?)" test $? -eq 0
check "locked, a second start: the lock screen stays in front" locked
timeout 60 wine "$dir/vlm.exe" cm >/dev/null 2>&1
check "locked, a second start with 'cm' ends at once (exit code $?)" test $? -eq 0
check "locked, the handed-over command has not run" bash -c "! grep -q ' monitor-off' '$dir/dry.log' 2>/dev/null"
check "locked, still one main window" \
  test "$(wine "$BUILD/tests/lock_probe.exe" mains 2>/dev/null | tr -d '\r')" = "mains=1"
# The wrong text stays in the box. Ctrl cannot start a combination while locked: Ctrl+M
# types an m.
xdotool key --window "$desktop" BackSpace BackSpace BackSpace BackSpace BackSpace l e t ctrl+m e i n Return
check "the right password: unlocked" wait_for 10 unlocked
check "unlocked: the command that waited runs" wait_for 10 grep -q ' monitor-off' "$dir/dry.log"
check "unlocked: the Task Manager policy is back to 0" policy_is 0x0
wine taskkill /im vlm.exe >/dev/null 2>&1
wait_for 10 bash -c "! kill -0 $app 2>/dev/null"

# Killed while locked: the next start puts the desktop back.
VLM_DRY_RUN='S:\lock-screen\dry.log' wine "$dir/vlm.exe" L >/dev/null 2>&1 &
app=$!
check "again: locked" wait_for 20 locked
kill -9 "$app"
wait_for 10 bash -c "! kill -0 $app 2>/dev/null"
check "killed while locked: the policy stays set" policy_is 0x1
VLM_DRY_RUN='S:\lock-screen\dry.log' wine "$dir/vlm.exe" >/dev/null 2>&1 &
app=$!
check "the next start puts the Task Manager policy back" wait_for 20 policy_is 0x0
wine taskkill /im vlm.exe >/dev/null 2>&1
wait_for 10 bash -c "! kill -0 $app 2>/dev/null"

running() { kill -0 "$1" 2>/dev/null; }
gone() { ! kill -0 "$1" 2>/dev/null; }
# Types the password on the lock screen: the pointer over the box, the keys, Enter.
type_password() {
  xdotool mousemove --window "$desktop" 640 512 click 1
  xdotool key --window "$desktop" "$@" Return
}

# "Shutdown Velmora after task" on: L locks, and the program's own exit after the task
# waits for the unlock. Nothing that is posted to its windows ends the lock; a copy in
# another folder started meanwhile leaves the first one's lock and the policy as they are.
printf '[Settings]\r\nCheckBox=00000001011000000000000\r\nHotkey=001075000066000067000068000069000070000071000072000073000074000075000076000077\r\n' \
  >"$dir/vlm.ini"
VLM_DRY_RUN='S:\lock-screen\dry.log' wine "$dir/vlm.exe" L >/dev/null 2>&1 &
app=$!
check "exit after task: locked" wait_for 20 locked
# The exit after the task has been asked for by now: the task ran before the lock showed.
check "exit after task: the program still runs while locked" running "$app"
check "posted messages: $(wine "$BUILD/tests/lock_probe.exe" post 2>/dev/null | tr -d '\r')" true
# The lock answers once it has had the messages; what they did is seen below, seconds later.
check "posted messages: the lock answers" \
  test "$(wine "$BUILD/tests/lock_probe.exe" responds 2>/dev/null | tr -d '\r')" = "responds=1"
other=$(install lock-screen-other)
VLM_DRY_RUN='S:\lock-screen-other\dry.log' wine "$other/vlm.exe" >/dev/null 2>&1 &
second=$!
check "a copy in another folder starts" wait_for 30 bash -c "wine '$BUILD/tests/lock_probe.exe' mains 2>/dev/null | grep -q mains=2"
kill -9 "$second"
wait_for 10 gone "$second"
check "another folder's copy (and the posted messages): the lock stays up" locked
check "another folder's copy (and the posted messages): the program still runs" running "$app"
check "another folder's copy: the Task Manager policy stays set" policy_is 0x1
# The show/hide hotkey is Shift+K, which the keyboard filter lets through; pressed twice it
# must not bring the main window up, so that "x" cannot press its Exit.
xdotool mousemove --window "$desktop" 20 20
xdotool key --window "$desktop" shift+k shift+k x
check "Shift+K twice and x: the lock stays up" wait_for 2 locked
check "Shift+K twice and x: the program still runs" running "$app"
type_password l e t m e i n
check "the right password: unlocked" wait_for 10 unlocked
check "the exit that waited happens after the unlock" wait_for 20 gone "$app"
check "the policy the user had is back" policy_is 0x0

# A slow password check (as many rounds as a slow machine takes seconds for): the keyboard
# filter is on a thread of its own, so Alt+Tab and the Windows key pressed meanwhile still
# do nothing.
rm -f "$dir/vlm.ini"
slow=$(python3 -c 'import base64, hashlib, os
salt = os.urandom(16)
key = hashlib.pbkdf2_hmac("sha256", b"slow", salt, 3000000)
print("pbkdf2-sha256$3000000$" + base64.b64encode(salt).decode() + "$" + base64.b64encode(key).decode())')
wine reg add "$KEY" /v lockscreenpasswordpbkdfsaltedx /d "$slow" /f >/dev/null 2>&1
VLM_DRY_RUN='S:\lock-screen\dry.log' wine "$dir/vlm.exe" L >/dev/null 2>&1 &
app=$!
check "slow check: locked" wait_for 20 locked
type_password w r o n g
check "during the check, the lock screen answers at once" \
  test "$(wine "$BUILD/tests/lock_probe.exe" responds 2>/dev/null | tr -d '\r')" = "responds=1"
for keys in alt+Tab super ctrl+Escape; do
  xdotool key --window "$desktop" "$keys"
  check "during the check, $keys: the lock screen stays in front" locked
done
# Enter while a check is under way is not a second check: Enter again until it is taken.
xdotool key --window "$desktop" BackSpace BackSpace BackSpace BackSpace BackSpace s l o w
enter_until_unlocked() {
  for _ in $(seq 1 15); do
    xdotool key --window "$desktop" Return
    wait_for 2 unlocked && return 0
  done
  return 1
}
check "slow check: the right password unlocks" enter_until_unlocked
wine taskkill /im vlm.exe >/dev/null 2>&1
wait_for 10 gone "$app"

wine reg delete "$KEY" /f >/dev/null 2>&1
wine reg delete "$POLICY" /v DisableTaskMgr /f >/dev/null 2>&1
exit $fail
