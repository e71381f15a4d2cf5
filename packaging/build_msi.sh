#!/usr/bin/env bash
# Builds the per-user MSI from a folder of staged files (vlm.exe, vlm.dll, help.chm,
# README.txt, LICENSE.txt). Used by scripts/package and by the installer's Wine test.
# Usage: build_msi.sh <staged folder> <version major.minor.patch> <output .msi>
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
stage=$(cd "$1" && pwd)
version=$2
out=$(realpath -m "$3")
# The icon of the "Apps & features" entry; wixl finds every file by its name in the stage.
cp "$here/../src/resources/icons/vlm.ico" "$stage/vlm.ico"
trap 'rm -f "$stage/vlm.ico"' EXIT
(cd "$stage" && wixl --arch x64 -D Version="$version" -o "$out" "$here/velmora.wxs")
