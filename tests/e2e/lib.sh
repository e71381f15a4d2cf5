# Helpers of the end-to-end shell tests; sourced. A test exits with $fail.
fail=0
check() {  # check <description> <command...>
  local what=$1; shift
  if "$@"; then echo "ok   $what"; else echo "FAIL $what"; fail=1; fi
}
wait_for() {  # wait_for <seconds> <command...>
  local n=$(( $1 * 10 )); shift
  for _ in $(seq 1 "$n"); do "$@" && return 0; sleep 0.1; done
  return 1
}
install() {  # install <name>: a copy of the program ($BUILD) in its own scratch folder
  local dir="$VLM_SCRATCH_UNIX/$1"
  rm -rf "$dir"; mkdir -p "$dir"
  cp "$BUILD/vlm.exe" "$BUILD/vlm.dll" "$dir/"
  echo "$dir"
}
