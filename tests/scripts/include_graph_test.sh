#!/usr/bin/env bash
# The layers depend one way: base under everything; platform (the seams and their
# implementations) never includes core or ui; core includes no Windows header and no test
# double; inside core, config is the floor, shell the roof, and no two folders include each
# other (directly or around a circle); nor do two folders of ui. Prints the order of the
# folders that the includes allow, bottom first, and checks that the README's Layout section
# names the folders of core and of ui in such an order.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
python3 - <<'PY'
import os, re, sys
inc = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
faults = []
edges = {}     # core folder -> the core folders it includes
ui_edges = {}  # the same for ui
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
            if layer == 'ui' and kind == '"' and top == 'ui' and len(path.split(os.sep)) > 3:
                a, b = path.split(os.sep)[2], target.split('/')[1]
                if a != b:
                    ui_edges.setdefault(a, set()).add(b)
            if layer not in ('platform',) and '/fakes/' in target and kind == '"':
                faults.append(f'{path}: product code includes the test double {target}')
for a, targets in edges.items():
    if a == 'config':
        faults.append(f'core/config (the floor) includes core/{", core/".join(sorted(targets))}')
    if 'shell' in targets:
        faults.append(f'core/{a} includes core/shell (the roof)')
# circles among the folders of core and of ui
def reach(graph, start):
    seen, todo = set(), [start]
    while todo:
        for b in graph.get(todo.pop(), ()):
            if b not in seen:
                seen.add(b); todo.append(b)
    return seen
def folders(layer):
    return sorted(d for d in os.listdir(os.path.join('src', layer)) if os.path.isdir(os.path.join('src', layer, d)))
def levels(graph, names):
    # Each folder one level above the highest folder it includes.
    level = {}
    def of(a, path=()):
        if a not in level:
            below = [b for b in graph.get(a, ()) if b not in path]
            level[a] = 1 + max((of(b, path + (a,)) for b in below), default=-1)
        return level[a]
    for a in names: of(a)
    return [sorted(a for a in names if level[a] == n) for n in range(max(level.values(), default=-1) + 1)]
for layer, graph in (('core', edges), ('ui', ui_edges)):
    for a in sorted(graph):
        if a in reach(graph, a):
            faults.append(f'{layer}/{a} depends on itself through {sorted(b for b in graph[a] if a in reach(graph, b))}')
    print(f'{layer} folders, bottom first (a folder includes only folders before its group):')
    for n, group in enumerate(levels(graph, folders(layer))):
        print(f'  {n}: {" ".join(group)}')

# The main window is a view: the program's logic (the executor, the scheduler, the main
# window's model) is built by Program, never by the window's own code. Any mention of one of
# those classes that is not a reference, a pointer or a scope (a member by value, a
# unique_ptr, a constructor call) counts.
for path in ('src/ui/shell/main_window.h', 'src/ui/shell/main_window.cpp'):
    code = open(path, encoding='utf-8').read()
    code = re.sub(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\])*"', '', code, flags=re.S)
    for m in re.finditer(r'\b(Executor|Scheduler|MainModel)\b(?!\s*[&*:])', code):
        line = code.count('\n', 0, m.start()) + 1
        faults.append(f'{path}:{line}: the main window constructs or owns {m.group(1)}')

# The README's Layout section names the folders of core and of ui ("name/") bottom first.
readme = open('README.md', encoding='utf-8').read()
layout = readme[readme.find('## Layout'):]
for layer, graph, end in (('core', edges, 'src/platform/'), ('ui', ui_edges, 'src/resources/')):
    text = layout[layout.find(f'src/{layer}/') + len(f'src/{layer}/'):layout.find(end)]
    names = folders(layer)
    order = list(dict.fromkeys(w for w in re.findall(r'([a-z]+)/', text) if w in names))
    missing = [a for a in names if a not in order]
    if missing:
        faults.append(f'README Layout does not name {layer}/{f", {layer}/".join(missing)}')
    for a, targets in sorted(graph.items()):
        for b in sorted(targets):
            if a in order and b in order and order.index(b) > order.index(a):
                faults.append(f'README Layout names {layer}/{a} before {layer}/{b}, which it includes')
for f in faults:
    print('FAIL:', f)
print('include graph:', 'ok' if not faults else f'{len(faults)} faults')
sys.exit(1 if faults else 0)
PY
