#!/usr/bin/env bash
# The MSI under Wine: installs for the current user without a question, the installed
# program starts and shows its main window, a newer version replaces the older one, and
# uninstalling removes the program files and the Start menu shortcut (vlm.ini stays).
# Usage: install_test.sh; runs under scripts/test (WINEPREFIX, DISPLAY and VLM_SCRATCH_UNIX
# set, S: mapped to that folder). It packages with scripts/package first (quick once the
# release preset is built).
set -u
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
main_window_shown() { xdotool search --name '^Velmora$' >/dev/null 2>&1; }
unix_path() { winepath -u "$(wine cmd /c echo "$1" 2>/dev/null | tr -d '\r')" 2>/dev/null; }
# The "Apps & features" entries named Velmora, as "DisplayVersion" values, one per line.
installed_versions() {
  local root
  for root in HKCU HKLM; do
    wine 'C:\windows\system32\reg.exe' query "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" /s 2>/dev/null
  done | tr -d '\r' | awk '/^HKEY/ {name=""; ver=""} /DisplayName/ && /Velmora/ {name=1}
                           /DisplayVersion/ {ver=$NF} name && ver {print ver; name=""; ver=""}'
}

work="$VLM_SCRATCH_UNIX/install"
packages="$work/dist"
rm -rf "$work"; mkdir -p "$work"
if ! bash "$ROOT/scripts/package" "$packages" >"$work/package.log" 2>&1; then
  cat "$work/package.log"; echo "FAIL scripts/package"; exit 1
fi
msi=$(ls "$packages"/velmora-*-win64.msi)
name=$(basename "$msi")
version=${name#velmora-}; version=${version%-win64.msi}
cp "$msi" "$work/"

dir="$(unix_path '%LOCALAPPDATA%')/Programs/Velmora"
shortcut="$(unix_path '%APPDATA%')/Microsoft/Windows/Start Menu/Programs/Velmora.lnk"
files=(vlm.exe vlm.dll help.chm README.txt LICENSE.txt)
all_present() { local f; for f in "${files[@]}"; do [ -f "$dir/$f" ] || return 1; done; }
none_present() { local f; for f in "${files[@]}"; do [ ! -e "$dir/$f" ] || return 1; done; }

check "install: msiexec /i /qn succeeds" wine msiexec /i "S:\\install\\$name" /qn
check "install: the five files in %LOCALAPPDATA%\\Programs\\Velmora" all_present
check "install: the Start menu shortcut to vlm.exe" grep -qa 'Programs\\Velmora\\vlm.exe' "$shortcut"
check "install: one entry in Apps & features, version $version" test "$(installed_versions)" = "$version"

wine "$dir/vlm.exe" >/dev/null 2>&1 &
app=$!
check "run: the installed vlm.exe shows its main window" wait_for 20 main_window_shown
check "run: its settings are written beside it" wait_for 5 test -f "$dir/vlm.ini"
wine taskkill /im vlm.exe >/dev/null 2>&1
check "run: the program closed" wait_for 20 bash -c "! kill -0 $app 2>/dev/null"

# A newer version with the same upgrade code replaces this one.
IFS=. read -r major minor patch <<<"$version"
newer="$major.$minor.$((patch + 1))"
stage="$work/stage"
mkdir -p "$stage"
python3 -m zipfile -e "$packages/velmora-$version-win64.zip" "$stage"
bash "$ROOT/packaging/build_msi.sh" "$stage" "$newer" "$work/velmora-$newer-win64.msi" >/dev/null 2>&1
check "upgrade: msiexec /i of $newer succeeds" wine msiexec /i "S:\\install\\velmora-$newer-win64.msi" /qn
check "upgrade: one entry in Apps & features, version $newer" test "$(installed_versions)" = "$newer"
check "upgrade: the files are still there" all_present
check "upgrade: vlm.ini is kept" test -f "$dir/vlm.ini"

check "uninstall: msiexec /x /qn succeeds" wine msiexec /x "S:\\install\\velmora-$newer-win64.msi" /qn
check "uninstall: the program files are gone" none_present
check "uninstall: the shortcut is gone" test ! -e "$shortcut"
check "uninstall: no entry in Apps & features" test -z "$(installed_versions)"
check "uninstall: vlm.ini is left" test -f "$dir/vlm.ini"
exit $fail
