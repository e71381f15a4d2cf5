#!/usr/bin/env bash
# Compiles the help pages of docs/help into one help.chm with chmcmd (Debian package
# fp-utils). chmcmd reports a broken link only as a warning and, when a file listed in
# [FILES] is missing, crashes with an empty .chm: its status and the file's size both count.
# Usage: build_help.sh <output .chm> [<folder with velmora.hhp>, default docs/help]
set -euo pipefail
src=$(cd "${2:-$(dirname "${BASH_SOURCE[0]}")/help}" && pwd)
out=$(realpath -m "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# chmcmd writes next to its project: compile a copy, so the sources stay clean.
cp -r "$src/." "$work/"
log="$work/chmcmd.log"
if ! (cd "$work" && chmcmd --no-html-scan velmora.hhp) >"$log" 2>&1; then
  cat "$log" >&2
  echo "build_help.sh: chmcmd failed" >&2
  exit 1
fi
if [ ! -s "$work/help.chm" ]; then
  cat "$log" >&2
  echo "build_help.sh: chmcmd wrote no help.chm" >&2
  exit 1
fi
mkdir -p "$(dirname "$out")"
cp "$work/help.chm" "$out"
