#!/usr/bin/env bash
# One Velmora per folder: a second start hands its command line to the running copy and
# ends; without one it shows the running copy's window; a copy in another folder runs
# beside it; blocks from other programs that are not ours do nothing.
# Usage: single_instance_test.sh <build folder>; runs under scripts/test (WINEPREFIX, DISPLAY
# and VLM_SCRATCH_UNIX set, S: mapped to that folder).
set -u
BUILD=$1
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
probe() { wine "$BUILD/tests/instance_probe.exe" "$@" 2>/dev/null | tr -d '\r'; }
mains_are() { test "$(probe mains)" = "$1"; }
running() { kill -0 "$1" 2>/dev/null; }
gone() { ! kill -0 "$1" 2>/dev/null; }
logged() { grep -q " $2" "$1/dry.log" 2>/dev/null; }
not_logged() { ! grep -q " $2" "$1/dry.log" 2>/dev/null; }
# A second start in the foreground: it must end by itself, with its exit code.
second() { timeout 60 wine "$@" >/dev/null 2>&1; }

# The first copy, hidden at start-up (the tray icon on, "Hide on startup" on).
dir=$(install single)
printf '[Settings]\r\nCheckBox=00000000010001000000000\r\n' >"$dir/vlm.ini"
VLM_DRY_RUN='S:\single\dry.log' wine "$dir/vlm.exe" >/dev/null 2>&1 &
first=$!
check "the first copy runs, hidden" wait_for 30 mains_are "mains=1 visible=0"

second "$dir/vlm.exe"
check "a second start without a command line ends at once, exit code 0 (was $?)" test $? -eq 0
check "it shows the first copy's window" wait_for 10 mains_are "mains=1 visible=1"

# A copy in another folder is another Velmora: it runs beside the first.
other=$(install single-other)
VLM_DRY_RUN='S:\single-other\dry.log' wine "$other/vlm.exe" >/dev/null 2>&1 &
beside=$!
check "a copy in another folder runs beside it" wait_for 30 mains_are "mains=2 visible=2"

# So is a copy renamed beside the first: it has a settings file of its own.
cp "$dir/vlm.exe" "$dir/timer.exe"
VLM_DRY_RUN='S:\single\timer.log' wine "$dir/timer.exe" >/dev/null 2>&1 &
renamed=$!
check "a copy renamed in the same folder runs beside them" wait_for 30 mains_are "mains=3 visible=3"
kill -9 "$renamed"
check "the renamed copy ended" wait_for 10 gone "$renamed"
check "two main windows again" wait_for 10 mains_are "mains=2 visible=2"

# Blocks that are not ours: "sd" would shut down at once if any were taken. Then a real
# second start with "cm": it runs after them (posted in order), so once its line is there,
# a block taken before it would have left its line too.
for kind in foreign damaged control empty; do
  answers=$(probe send "$kind" sd)
  check "a block ($kind) is not taken ($answers)" test "$answers" = "answers=0 0 "
done
# Ours, asking to show the windows (they show already): taken, so 0 above means refused.
answers=$(probe send good "")
check "a block of ours is taken ($answers)" test "$answers" = "answers=$((0x564C4D41)) $((0x564C4D41)) "
second "$dir/vlm.exe" cm
check "a second start with 'cm' ends at once, exit code 0 (was $?)" test $? -eq 0
check "cm: the running copy closed the monitor" wait_for 20 logged "$dir" monitor-off
check "no block from another program shut down the first copy" not_logged "$dir" shutdown
check "nor the copy in the other folder" not_logged "$other" shutdown
check "the copy in the other folder did not take the first one's command" not_logged "$other" monitor-off

# The command line of the issue: the running copy fires, one process is left in the folder.
second "$dir/vlm.exe" "SD 0 0,0,5"
check "a second start with 'SD 0 0,0,5' ends at once, exit code 0 (was $?)" test $? -eq 0
check "one main window per folder after it" mains_are "mains=2 visible=2"
check "the first copy still runs" running "$first"
check "SD 0 0,0,5: the running copy shuts down (dry run)" wait_for 30 logged "$dir" "shutdown flags="
check "SD 0 0,0,5: the first copy ended itself before the shutdown" wait_for 20 gone "$first"
check "the copy in the other folder still runs" running "$beside"
check "and performed nothing" test ! -s "$other/dry.log"

# An argument the running copy cannot carry out: it says so in its one box, and the box
# (modal on its own thread) holds back neither the second start nor the countdown that runs.
busy=$(install single-busy)
VLM_DRY_RUN='S:\single-busy\dry.log' wine "$busy/vlm.exe" "CM 0 0,0,10" >/dev/null 2>&1 &
counting=$!
check "a countdown runs in another folder" wait_for 30 mains_are "mains=2 visible=2"
second "$busy/vlm.exe" "R0 1,0,0"
check "a second start with 'R0 1,0,0' ends at once, exit code 0 (was $?)" test $? -eq 0
box_is() { test "$(probe box)" = "box=$1"; }
check "R0 1,0,0: the running copy says it cannot" wait_for 10 box_is "You didn't select the task will be performed!"
check "while the box is up, the countdown fires" wait_for 20 logged "$busy" monitor-off
check "the box waits for its answer" box_is "You didn't select the task will be performed!"
probe dismiss
check "answered, the box is gone" wait_for 10 box_is none
kill -9 "$counting"
wait_for 10 gone "$counting"

# Two copies started at once in a third folder: one runs, the other hands over and ends.
race=$(install single-race)
VLM_DRY_RUN='S:\single-race\dry.log' wine "$race/vlm.exe" >/dev/null 2>&1 &
a=$!
VLM_DRY_RUN='S:\single-race\dry.log' wine "$race/vlm.exe" >/dev/null 2>&1 &
b=$!
one_gone() { gone "$a" || gone "$b"; }
check "started at once: one of the two ends" wait_for 40 one_gone
check "started at once: one runs, beside the other folder's copy" wait_for 10 mains_are "mains=2 visible=2"
check "started at once: the other still runs" bash -c "kill -0 $a 2>/dev/null || kill -0 $b 2>/dev/null"

wine taskkill /im vlm.exe >/dev/null 2>&1
wait_for 20 bash -c "! kill -0 $beside 2>/dev/null && ! kill -0 $a 2>/dev/null && ! kill -0 $b 2>/dev/null"
exit $fail
