#!/usr/bin/env bash
# A failed build must stop scripts/test and scripts/run: build_preset returns the build's
# status, not that of the filter its output goes through.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
# A cmake that "configures" and then fails to build, printing a progress line and an error.
cat >"$fake/cmake" <<'SH'
#!/bin/sh
case "$1" in
  --preset) mkdir -p "$BUILD/$2"; : >"$BUILD/$2/build.ninja"; exit 0 ;;
  --build) echo "[1/2] Building CXX object x.o"; echo "x.cpp:1: error: boom" >&2; exit "${FAKE_STATUS:-1}" ;;
esac
SH
chmod +x "$fake/cmake"
fails=0
check() {  # $1 expected status class (ok|fail), $2 FAKE_STATUS
  local got
  ( PATH="$fake:$PATH"; source "$here/../../scripts/lib.sh"; BUILD="$fake/build"; export BUILD
    FAKE_STATUS=$2 build_preset native ) >/dev/null 2>&1
  got=$?
  if { [ "$1" = ok ] && [ $got -ne 0 ]; } || { [ "$1" = fail ] && [ $got -eq 0 ]; }; then
    echo "FAIL: build status $2 gave $got"; fails=1
  fi
}
check fail 1
check fail 2
check ok 0
# And scripts under set -e stop at a failed build.
out=$( PATH="$fake:$PATH"; set -e; source "$here/../../scripts/lib.sh"; BUILD="$fake/build"; export BUILD
       FAKE_STATUS=1 build_preset native 2>/dev/null; echo "went on" )
[ "$out" = "went on" ] && { echo "FAIL: a script went on after a failed build"; fails=1; }
[ $fails -eq 0 ] && echo "build status: ok"
exit $fails
