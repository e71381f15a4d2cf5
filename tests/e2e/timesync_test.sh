#!/usr/bin/env bash
# The time client against real servers on 127.0.0.1:37 (port 37 is fixed, so this needs
# root): xinetd's built-in RFC 868 "time" service, then servers that misbehave, each started
# here with xinetd, one at a time, and stopped by its PID.
# Usage: timesync_test.sh <build folder>; runs under scripts/test (WINEPREFIX, DISPLAY set).
set -u
BUILD=$1
TESTS="$BUILD/tests/time_server_tests.exe"
work=$(mktemp -d)
server=""
fail=0

stop_server() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; fi
  server=""
}
trap 'stop_server; rm -rf "$work"' EXIT

# Whether something listens on 127.0.0.1:37 (hexadecimal 0025; state 0A is LISTEN).
listening() { grep -q ' 0100007F:0025 00000000:0000 0A ' /proc/net/tcp; }

# start_server <name> <service lines>: xinetd in the foreground with that one service.
start_server() {
  local conf="$work/$1.conf"
  printf 'service time\n{\n\tsocket_type = stream\n\tprotocol = tcp\n\twait = no\n\tuser = root\n\tbind = 127.0.0.1\n\tport = 37\n%s\n}\n' \
    "$2" > "$conf"
  xinetd -dontfork -f "$conf" >/dev/null 2>&1 &
  server=$!
  for _ in $(seq 1 50); do
    listening && return 0
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
  done
  echo "FAIL $1: xinetd did not listen on 127.0.0.1:37"
  stop_server
  fail=1
  return 1
}

# run <server kind> <filter> [VAR=value...]
# A test program that printed nothing at all never reached its first test (Wine did not
# start it): that says nothing about the time client, so it is said and tried once more.
run() {
  local kind=$1 filter=$2 out status attempt; shift 2
  for attempt in 1 2; do
    out=$(env "$@" VLM_TIME_SERVER="$kind" WINEDEBUG=-all wine "$TESTS" --gtest_brief=1 --gtest_filter="$filter" 2>&1)
    status=$?
    [ -n "$out" ] && printf '%s\n' "$out"
    [ -n "$out" ] || [ "$status" = 0 ] && break
    echo "the test program for $kind ended with $status before its first test (attempt $attempt)"
  done
  if [ "$status" = 0 ]; then
    echo "ok   $kind"
  else
    echo "FAIL $kind (exit status $status)"; fail=1
  fi
}

# The real service, in a zone half an hour off the whole hours (UTC+5:30, no daylight saving).
if start_server time $'\ttype = INTERNAL\n\tid = time-stream'; then
  run time 'TimeServer.AtOnce*:TimeServer.TheWindow*' TZ=Asia/Kolkata VLM_UTC_OFFSET_MINUTES=330
  stop_server
fi

hostile() {  # hostile <kind> <program> [arguments]
  local kind=$1 lines
  lines=$(printf '\ttype = UNLISTED\n\tserver = %s' "$2"); shift 2
  [ $# -gt 0 ] && lines+=$(printf '\n\tserver_args = %s' "$*")
  if start_server "$kind" "$lines"; then
    run "$kind" 'TimeServer.AMisbehaving*'
    stop_server
  fi
}
if listening; then
  echo "FAIL none: something else listens on 127.0.0.1:37"; fail=1
else
  run none 'TimeServer.AMisbehaving*'  # nothing listens: the connection is refused
fi
hostile close /bin/true
hostile short /usr/bin/printf '\354\341\072'
hostile zero /usr/bin/printf '\0\0\0\0'
hostile silent /bin/sleep 15
exit $fail
