#!/usr/bin/env bash
# The file store's safe replace, from outside Wine: a program rewriting a list file is killed
# (kill -9) at random moments, and a write into a full disk fails. After each, the file holds
# exactly its old or its new content.
# Usage: writes_test.sh <build folder>; runs under scripts/test (WINEPREFIX, VLM_SCRATCH and
# VLM_SCRATCH_UNIX set, S: mapped to that folder). VLM_WRITE_KILLS sets the kills (200).
# The full disk needs root, to mount a small tmpfs under the build folder.
set -u
BUILD=$1
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
helper="$BUILD/tests/rewrite_list.exe"
dir="$VLM_SCRATCH_UNIX/writes"
rm -rf "$dir"; mkdir -p "$dir/refs"

# The two contents, as the helper writes them: a list file, and a settings file saved as
# the program saves its settings.
wine "$helper" "${VLM_SCRATCH}writes\\refs\\old" old >/dev/null 2>&1
wine "$helper" "${VLM_SCRATCH}writes\\refs\\new" new >/dev/null 2>&1
check "the helper writes both contents" test -s "$dir/refs/old" -a -s "$dir/refs/new"
wine "$helper" "${VLM_SCRATCH}writes\\refs\\ini-old" old settings >/dev/null 2>&1
wine "$helper" "${VLM_SCRATCH}writes\\refs\\ini-new" new settings >/dev/null 2>&1
check "the helper saves both settings" test -s "$dir/refs/ini-old" -a -s "$dir/refs/ini-new"

# Killed at random moments while it writes old and new in turn. Four writers, each on a
# file of its own, are killed one after the other in parallel lanes to keep the test short.
kills=${VLM_WRITE_KILLS:-200}
lanes=4
lane() {  # lane <n> <kills> [settings]: prints one word per kill: old, new, torn or missing
  local kind=${3:-} prefix=cp ref=""
  if [ -n "$kind" ]; then prefix=vlm ref=ini-; fi
  local list="$dir/$prefix$1.txt" winlist="${VLM_SCRATCH}writes\\$prefix$1.txt" pid i
  local try started
  for i in $(seq 1 "$2"); do
    # A start that hangs (Wine after a run of kills, on a loaded machine) is tried again;
    # three that fail in a row end the lane.
    started=""
    for try in 1 2 3; do
      rm -f "$list.running"
      wine "$helper" "$winlist" loop $kind >/dev/null 2>&1 &
      pid=$!
      if wait_for 30 test -e "$list.running"; then started=1; break; fi
      kill -9 "$pid" 2>/dev/null
      wait "$pid" 2>/dev/null
      echo "restart"
    done
    if [ -z "$started" ]; then echo "nostart"; return; fi
    sleep "0.$(printf '%03d' $((RANDOM % 250)))"
    kill -9 "$pid"
    wait "$pid" 2>/dev/null
    if [ ! -e "$list" ]; then echo missing
    elif cmp -s "$list" "$dir/refs/${ref}old"; then echo old
    elif cmp -s "$list" "$dir/refs/${ref}new"; then echo new
    else echo torn; cp "$list" "$dir/torn-$prefix$1-$i"
    fi
  done
}
kill_lanes() {  # kill_lanes <what> [settings]
  local n what=$1
  rm -f "$dir"/lane*
  for n in $(seq 1 $lanes); do
    lane "$n" $(( kills / lanes + (n <= kills % lanes ? 1 : 0) )) ${2:-} >"$dir/lane$n" &
  done
  wait
  count() { cat "$dir"/lane* | grep -cx "$1"; }
  old=$(count old) new=$(count new) torn=$(count torn) missing=$(count missing)
  echo "$what: kills: $((old + new + torn + missing)) of $kills; the file held the old content $old times," \
    "the new $new, torn $torn, missing $missing; writers started again after a hung start: $(count restart)"
  check "$what: every writer started" test "$(count nostart)" = 0
  check "$what: no kill left a torn file" test "$torn" = 0
  check "$what: no kill left the file missing" test "$missing" = 0
  check "$what: the kills landed on both contents" test "$old" -gt 0 -a "$new" -gt 0
}
kill_lanes "settings saves" settings
kill_lanes "list writes"
# A killed writer may leave its temporary file (named after its process). The next write of
# the same file, once those writers are gone, removes them.
leftovers() { find "$dir" -maxdepth 1 -name 'cp?.txt.*.tmp' | wc -l; }
left=$(leftovers)
for n in $(seq 1 $lanes); do wine "$helper" "${VLM_SCRATCH}writes\\cp$n.txt" new >/dev/null 2>&1; done
echo "temporary files left by $kills killed writers: $left; after one more write of each file: $(leftovers)"
check "the next write removes the temporary files of killed writers" test "$(leftovers)" = 0

# A full disk: a small tmpfs under the build folder holds the old file and nothing more fits.
disk="$BUILD/full-disk"
mkdir -p "$disk"
if ! mount -t tmpfs -o size=1m tmpfs "$disk"; then
  echo "FAIL cannot mount a tmpfs on $disk (the test must run as root)"; exit 1
fi
readonly="$BUILD/read-only"
trap 'umount "$disk" "$readonly" 2>/dev/null; rmdir "$disk" "$readonly" 2>/dev/null' EXIT
winfull=$(winepath -w "$disk/cp.txt" 2>/dev/null | tr -d '\r')
check "the old content written" test "$(wine "$helper" "$winfull" old 2>/dev/null | tr -d '\r')" = ok
dd if=/dev/zero of="$disk/filler" bs=4k >/dev/null 2>&1
out=$(wine "$helper" "$winfull" new 2>/dev/null | tr -d '\r')
echo "the write into the full disk said: $out"
check "the write into the full disk reports its failure" grep -q '^failed: .' <<<"$out"
check "the old file is whole" cmp -s "$disk/cp.txt" "$dir/refs/old"
check "no temporary file is left on the full disk" test "$(ls "$disk" | grep -cv '^cp.txt$\|^filler$')" = 0
rm -f "$disk/filler"
check "with room again the new content is written" test "$(wine "$helper" "$winfull" new 2>/dev/null | tr -d '\r')" = ok
check "the new file is whole" cmp -s "$disk/cp.txt" "$dir/refs/new"

# Settings in a folder that nobody may write to, the administrator included: a tmpfs mounted
# read-only. The end-to-end test there counts what the user is told.
mkdir -p "$readonly"
mount -t tmpfs -o size=64m tmpfs "$readonly"
cp "$BUILD/vlm.exe" "$BUILD/vlm.dll" "$readonly/"
# Its show/hide hotkey, Ctrl+Alt+F12, is one that the second test holds in its own process.
printf '[Main]\r\nComboBox=0000010000010000000000\r\n[Settings]\r\nHotkey=110123%072d\r\n' 0 >"$readonly/vlm.ini"
mount -o remount,ro "$readonly"
check "a read-only folder: told once, started and exited" env VLM_READ_ONLY_FOLDER="$(winepath -w "$readonly" | tr -d '\r')" \
  wine "$BUILD/tests/e2e_tests.exe" --gtest_brief=1 --gtest_filter=HostileSettings.SettingsThatCannotBeWrittenAreToldOnce
check "a read-only folder and a hotkey held elsewhere do not hold back the command line" \
  env VLM_READ_ONLY_FOLDER="$(winepath -w "$readonly" | tr -d '\r')" \
  wine "$BUILD/tests/e2e_tests.exe" --gtest_brief=1 --gtest_filter=Unattended.StartUpErrorsDoNotHoldBackTheCommandLine
exit $fail
