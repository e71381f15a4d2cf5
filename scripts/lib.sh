# Shared steps of scripts/test and scripts/run: packages, build, Wine prefix, X display.
# Sourced, not run.

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD="$ROOT/build"
PACKAGES=(cmake ninja-build g++ googletest g++-mingw-w64-x86-64 wine wine64 xvfb imagemagick xdotool
          x11-utils python3 fonts-wine
          # a sound sink nobody hears, so that sounds under Wine play for their real length
          pulseaudio pulseaudio-utils
          # the local RFC 868 time server of the time synchronization tests
          xinetd
          # help.chm (chmcmd) and the MSI (wixl); msiinfo and extract_chmLib read them back
          fp-utils wixl msitools libchm-bin
          # the fuzz targets of the parsers: clang with libFuzzer and its sanitizer runtimes
          clang libclang-rt-14-dev)

log() { printf '== %s\n' "$*" >&2; }

# Installs the Debian packages that are missing; silent when everything is there.
install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  log "installing ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq >/dev/null
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Configures (once) and builds one preset.
build_preset() {
  local preset=$1
  if [ ! -f "$BUILD/$preset/build.ninja" ]; then
    log "configuring $preset"
    cmake --preset "$preset" -S "$ROOT" >/dev/null
  fi
  log "building $preset"
  # Progress lines are dropped; the build's own status decides (a failed build stops here).
  local status=0
  cmake --build --preset "$preset" -- -j"$(nproc)" > >(grep --line-buffered -vE '^\[[0-9]+/[0-9]+\] ' >&2) || status=$?
  if [ "$status" -ne 0 ]; then
    log "building $preset failed (status $status)"
    return "$status"
  fi
}

# Environment shared by every Wine process we start.
wine_env() {
  export WINEPREFIX=$1
  export WINEDEBUG=-all
  export WINEARCH=win64
  # No desktop integration, no Mono or Gecko installers.
  export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
}

# Starts a private X server on a free display; sets DISPLAY and XVFB_PID.
start_xvfb() {
  local fifo
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  XVFB_PID=$!
  local n
  read -r -t 20 n <"$fifo" || { rm -f "$fifo"; log "Xvfb did not start"; return 1; }
  rm -f "$fifo"
  export DISPLAY=":$n"
}

# Starts a private PulseAudio server whose only sink plays into nothing, in folder $1, so that
# sounds under Wine take their real length; sets PULSE_SERVER, VLM_AUDIO_SINK (for the tests)
# and AUDIO_PIDS. A sink that does not come up is said and left out (VLM_AUDIO_SINK unset).
start_audio_sink() {
  local dir=$1
  mkdir -p "$dir/pulse"
  chmod 700 "$dir/pulse"
  export PULSE_SERVER="unix:$dir/pulse/native"
  PULSE_RUNTIME_PATH="$dir/pulse" PULSE_STATE_PATH="$dir/pulse" HOME="$dir" \
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --system=no \
    --realtime=no --high-priority=no --log-target="file:$dir/pulse.log" \
    -L "module-null-sink sink_name=snd rate=44100 channels=2" \
    -L "module-native-protocol-unix socket=$dir/pulse/native auth-anonymous=1" >/dev/null 2>&1 &
  AUDIO_PIDS=$!
  local i
  for i in $(seq 1 200); do pactl info >/dev/null 2>&1 && break; sleep 0.05; done
  # A silent stream keeps the sink running: without it a sound reports a few tenths of a
  # second too long.
  pacat -d snd --raw --format=s16le --rate=44100 --channels=2 --latency-msec=50 </dev/zero >/dev/null 2>&1 &
  AUDIO_PIDS="$AUDIO_PIDS $!"
  for i in $(seq 1 50); do
    if [ "$(timeout -s INT 0.2 parec -d snd.monitor --latency-msec=20 --raw 2>/dev/null | wc -c)" -gt 8820 ]; then
      export VLM_AUDIO_SINK=1
      return 0
    fi
  done
  log "the audio sink did not start: the tests that need real playback are skipped"
  unset PULSE_SERVER
}

# Creates a Wine prefix with a virtual desktop and no crash dialog.
# $1 prefix, $2 "sandbox" to remove drive Z: and map only the given folders (pairs of
# drive letter and folder follow).
make_prefix() {
  local prefix=$1 mode=${2:-}
  shift 2 || true
  wine_env "$prefix"
  local home
  home="$(dirname "$prefix")/wine-home"
  mkdir -p "$home"
  # A default prefix links its user folders to $HOME: keep them inside the build.
  HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    wineboot -i >/dev/null 2>&1
  # Wine's own TrueType fonts (Tahoma, Marlett for the title-bar buttons) in the prefix,
  # so that windows look the same on every machine.
  cp -n /usr/share/wine/fonts/*.ttf "$prefix/drive_c/windows/Fonts/" 2>/dev/null || true
  wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x1024 /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  if [ "$mode" = sandbox ]; then
    rm -f "$prefix/dosdevices/z:"
    while [ $# -ge 2 ]; do
      ln -sfn "$2" "$prefix/dosdevices/$1:"
      shift 2
    done
  fi
}

# Runs every fuzz target of build/fuzz for $1 seconds each over its inputs in
# tests/fuzz/corpus/<target>/ (read only; what a run learns goes to build/fuzz/corpus/). An
# input that crashes is saved into the target's folder under tests/fuzz/corpus/, where
# every later run replays it. Prints each target's executions; fails when any target found
# something.
run_fuzz_targets() {
  # run_fuzz_targets SECONDS [RUNS [NAME...]]: each target for SECONDS, or until it has run
  # RUNS inputs when RUNS is given (SECONDS then only bounds it); NAMEs pick targets.
  local seconds=$1 runs_limit=${2:-} status=0 target name seeds work logfile runs
  shift; [ $# -gt 0 ] && shift
  local limit=(-max_total_time="$seconds")
  [ -n "$runs_limit" ] && limit+=(-runs="$runs_limit")
  mkdir -p "$BUILD/fuzz/logs"
  for target in "$BUILD"/fuzz/fuzz/*_fuzz; do
    name=$(basename "$target")
    if [ $# -gt 0 ] && ! printf '%s\n' "$@" | grep -qx "$name"; then continue; fi
    seeds="$ROOT/tests/fuzz/corpus/$name"
    work="$BUILD/fuzz/corpus/$name"
    logfile="$BUILD/fuzz/logs/$name.log"
    mkdir -p "$seeds" "$work"
    local started=$SECONDS
    if "$target" "${limit[@]}" -timeout=10 -max_len=4096 -print_final_stats=1 \
        -artifact_prefix="$seeds/" "$work" "$seeds" >"$logfile" 2>&1; then
      runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$logfile" | tail -1)
      log "$name: ${runs:-?} executions in $((SECONDS - started)) s, no finding"
    else
      status=1
      log "$name: FOUND A FAULT (input saved in $seeds, log in $logfile)"
      grep -E 'check failed|ERROR:|SUMMARY|runtime error' "$logfile" | head -5 >&2 || true
    fi
  done
  return "$status"
}
