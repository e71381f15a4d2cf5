#!/usr/bin/env bash
# scripts/package into a scratch folder, and what a user takes home checked: the zip's five
# files, a small vlm.exe, one version everywhere, the MSI's per-user folder and shortcut, and
# a help file that holds every topic with no link to a missing page. Also: a help project that chmcmd cannot
# compile stops the build.
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
out="$work/dist"
trap 'rm -rf "$work"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=1; }

if ! bash "$ROOT/scripts/package" "$out" >"$work/package.log" 2>&1; then
  cat "$work/package.log"
  echo "FAIL: scripts/package"
  exit 1
fi

version=$(sed -n 's/^project(Velmora VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")
zip="$out/velmora-$version-win64.zip"
msi="$out/velmora-$version-win64.msi"
[ -f "$zip" ] || fail "no $(basename "$zip") (the project version is $version): $(ls "$out")"
[ -f "$msi" ] || fail "no $(basename "$msi")"
[ $fails -eq 0 ] || exit 1

# The zip: exactly the five files, vlm.exe at most 1.5 MB and carrying the version.
mkdir "$work/zip"
python3 - "$zip" "$work/zip" <<'PY' || fails=1
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    names = sorted(z.namelist())
    want = sorted(['vlm.exe', 'vlm.dll', 'help.chm', 'README.txt', 'LICENSE.txt'])
    if names != want:
        print(f'FAIL: the zip holds {names}, not {want}')
    size = z.getinfo('vlm.exe').file_size if 'vlm.exe' in names else 0
    if not 0 < size <= 1.5 * 1024 * 1024:
        print(f'FAIL: vlm.exe is {size} bytes, more than 1.5 MB')
    z.extractall(sys.argv[2])
    sys.exit(names != want or not 0 < size <= 1.5 * 1024 * 1024)
PY
for key in FileVersion ProductVersion; do
  got=$(strings -el "$work/zip/vlm.exe" | grep -A1 -x "$key" | tail -n1)
  [ "$got" = "$version" ] || fail "vlm.exe $key is '$got', not $version"
done
grep -q "MIT License" "$work/zip/LICENSE.txt" || fail "LICENSE.txt is not the MIT licence"
grep -q "Velmora $version" "$work/zip/README.txt" || fail "README.txt does not name version $version"

# The MSI: installs per user into %LOCALAPPDATA%\Programs\Velmora, with a Start menu shortcut.
for t in Directory Shortcut Property Upgrade; do msiinfo export "$msi" $t >"$work/$t.idt" 2>/dev/null || fail "msiinfo export $t"; done
msiinfo suminfo "$msi" >"$work/suminfo.txt" 2>/dev/null || fail "msiinfo suminfo"
python3 - "$work" "$version" <<'PY' || fails=1
import os, sys
work, version = sys.argv[1:]
def rows(table):
    lines = open(os.path.join(work, table + '.idt'), encoding='utf-8').read().splitlines()
    head = lines[0].split('\t')
    return [dict(zip(head, l.split('\t'))) for l in lines[3:]]
faults = []
dirs = {r['Directory']: r for r in rows('Directory')}
def path(d):  # up to the first of Windows' own folders (those have the name ".")
    parts = []
    while d in dirs and dirs[d]['DefaultDir'] != '.':
        parts.insert(0, dirs[d]['DefaultDir'].split('|')[-1])
        d = dirs[d]['Directory_Parent']
    return [d] + parts
if path('INSTALLDIR') != ['LocalAppDataFolder', 'Programs', 'Velmora']:
    faults.append(f'INSTALLDIR is {path("INSTALLDIR")}, not LocalAppDataFolder\\Programs\\Velmora')
links = [r for r in rows('Shortcut') if r['Directory_'] == 'ProgramMenuFolder']
if [(r['Name'], r['Target']) for r in links] != [('Velmora', '[INSTALLDIR]vlm.exe')]:
    faults.append(f'Start menu shortcuts: {[(r["Name"], r["Target"]) for r in links]}')
props = {r['Property']: r['Value'] for r in rows('Property')}
if props.get('ProductVersion') != version:
    faults.append(f'ProductVersion {props.get("ProductVersion")}, not {version}')
if 'ALLUSERS' in props:
    faults.append(f'ALLUSERS={props["ALLUSERS"]}: not a per-user package')
codes = {r['UpgradeCode'] for r in rows('Upgrade')}
if codes != {props.get('UpgradeCode')}:
    faults.append(f'Upgrade table {codes} against UpgradeCode {props.get("UpgradeCode")}')
# The word count's bit 8: no administrator rights needed (msiinfo calls the property Source).
words = [l.split(':')[1].split()[0] for l in open(os.path.join(work, 'suminfo.txt')) if l.startswith('Source:')]
if not words or not int(words[0]) & 8:
    faults.append(f'the summary does not say "no elevation needed" (word count {words})')
for f in faults:
    print('FAIL: MSI:', f)
sys.exit(1 if faults else 0)
PY

# The help: a CHM with every topic of the contents and of the project, no broken link.
chm="$work/zip/help.chm"
[ "$(head -c 4 "$chm")" = ITSF ] || fail "help.chm does not start with ITSF"
mkdir "$work/chm"
extract_chmLib "$chm" "$work/chm" >/dev/null 2>&1 || fail "extract_chmLib"
python3 - "$work/chm" "$ROOT/docs/help/velmora.hhp" <<'PY' || fails=1
import html.parser, os, re, sys, urllib.parse
root, hhp = sys.argv[1:]
faults = []
class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(); self.links = []; self.ids = set(); self.locals = []
    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        for k in ('id', 'name'):
            if tag != 'param' and a.get(k): self.ids.add(a[k])
        for k in ('href', 'src'):
            if a.get(k): self.links.append(a[k])
        if tag == 'param' and (a.get('name') or '').lower() == 'local':
            self.locals.append(a.get('value', ''))
pages = {}
for d, _, files in os.walk(root):
    for f in files:
        rel = os.path.relpath(os.path.join(d, f), root).replace(os.sep, '/')
        if rel.endswith(('.html', '.hhc', '.hhk')):
            p = Page(); p.feed(open(os.path.join(d, f), encoding='utf-8', errors='replace').read()); pages[rel] = p
def target(base, link):
    url = urllib.parse.urlsplit(link)
    if url.scheme or url.netloc: return None
    name = url.path and os.path.normpath(os.path.join(os.path.dirname(base), url.path)).replace(os.sep, '/')
    return name or base, url.fragment
def check(base, link, what):
    t = target(base, link)
    if t is None: return
    name, frag = t
    if not os.path.isfile(os.path.join(root, name)):
        faults.append(f'{base}: {what} {link}: no such page')
    elif frag and name in pages and frag not in pages[name].ids:
        faults.append(f'{base}: {what} {link}: no anchor {frag}')
listed = re.search(r'\[FILES\]\s*(.*?)(\n\[|\Z)', open(hhp).read(), re.S).group(1).split()
for name in listed:
    if not os.path.isfile(os.path.join(root, name)): faults.append(f'[FILES] {name} is not in help.chm')
topics = [l for name in ('toc.hhc', 'index.hhk') if name in pages for l in pages[name].locals]
if 'toc.hhc' not in pages or len(pages['toc.hhc'].locals) < 10: faults.append('help.chm has no table of contents')
if 'index.hhk' not in pages or not pages['index.hhk'].locals: faults.append('help.chm has no index')
for t in topics: check('toc.hhc', t, 'topic')
for base, p in pages.items():
    for l in p.links: check(base, l, 'link')
html_pages = [n for n in pages if n.endswith('.html')]
for f in faults: print('FAIL: help:', f)
print(f'help: {len(html_pages)} pages, {len(topics)} contents and index entries, {sum(len(p.links) for p in pages.values())} links')
sys.exit(1 if faults else 0)
PY

# A project naming a file that is not there makes chmcmd crash: the build must stop, not
# ship an empty help file.
cp -r "$ROOT/docs/help" "$work/broken"
printf 'missing-page.html\n' >>"$work/broken/velmora.hhp"
if bash "$ROOT/docs/build_help.sh" "$work/broken.chm" "$work/broken" >/dev/null 2>&1; then
  fail "build_help.sh succeeded on a project with a missing file"
fi
[ -e "$work/broken.chm" ] && fail "build_help.sh left a help file from a failed compile"

[ $fails -eq 0 ] && echo "package: ok ($(basename "$zip"), $(basename "$msi"))"
exit $fails
