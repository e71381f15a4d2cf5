#!/usr/bin/env bash
# The layers depend one way: base under everything; platform (the seams and their
# implementations) never includes core or ui; core includes no Windows header and no test
# double; inside core, config is the floor, shell the roof, and no two folders include each
# other (directly or around a circle).
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
python3 - <<'PY'
import os, re, sys
inc = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
faults = []
edges = {}
for root, _, files in os.walk('src'):
    for name in files:
        if not name.endswith(('.h', '.cpp', '.inc')):
            continue
        path = os.path.join(root, name)
        layer = path.split(os.sep)[1]
        text = open(path, encoding='utf-8').read()
        for kind, target in inc.findall(text):
            top = target.split('/')[0]
            if kind == '"' and '/' not in target and layer not in ('resources', 'hooklib'):
                faults.append(f'{path}: "{target}" is not named from the include root')
            if layer in ('base', 'platform', 'hooklib') and kind == '"' and top in ('core', 'ui'):
                if not path.startswith('src/platform/fakes/') or top == 'ui':
                    faults.append(f'{path}: {layer} includes {target}')
            if layer == 'base' and kind == '"' and top == 'platform':
                faults.append(f'{path}: base includes {target}')
            if layer == 'core':
                if kind == '<' and target.endswith('.h'):
                    faults.append(f'{path}: core includes the platform header <{target}>')
                if kind == '"' and (target.startswith('platform/win32/') or target.startswith('platform/fakes/') or top == 'ui'):
                    faults.append(f'{path}: core includes {target}')
                if kind == '"' and top == 'core':
                    a, b = path.split(os.sep)[2], target.split('/')[1]
                    if a != b:
                        edges.setdefault(a, set()).add(b)
            if layer not in ('platform',) and '/fakes/' in target and kind == '"':
                faults.append(f'{path}: product code includes the test double {target}')
for a, targets in edges.items():
    if a == 'config':
        faults.append(f'core/config (the floor) includes core/{", core/".join(sorted(targets))}')
    if 'shell' in targets:
        faults.append(f'core/{a} includes core/shell (the roof)')
# circles among core folders
def reach(start):
    seen, todo = set(), [start]
    while todo:
        for b in edges.get(todo.pop(), ()):
            if b not in seen:
                seen.add(b); todo.append(b)
    return seen
for a in sorted(edges):
    if a in reach(a):
        faults.append(f'core/{a} depends on itself through {sorted(b for b in edges[a] if a in reach(b))}')
for f in faults:
    print('FAIL:', f)
print('include graph:', 'ok' if not faults else f'{len(faults)} faults')
sys.exit(1 if faults else 0)
PY
