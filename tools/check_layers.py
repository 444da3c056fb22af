#!/usr/bin/env python3
"""Holds every #include "..." of the tree to the layering of its libraries.

    tools/check_layers.py [ROOT]

Reads every .cc and .h under ROOT (the source root by default) outside
build/ and hidden folders, and names each quoted include that crosses the
layering, one line each (FILE:LINE: ...). Exit status 0 when none crosses,
1 when one does, 2 when the tree cannot be read.

LAYERS below is the layering, the one place it is written: each folder
of the tree that is held to it, with the folders it may include besides its
own. FREE folders may include any folder.

Test code may also include tests/ (the fakes and rigs the tests share): a
source named *_test.cc or *_benchmark.cc, a header that only test code
includes (its own .cc aside), and the .cc of such a header. Every include,
FREE folders' too, must name a file from the source root
("career/game_state.h").
"""

import os
import re
import sys

# The layering, lowest first: a folder may include its own headers and
# those of the folders listed for it.
GAME = ("console", "roster", "career", "booking", "show", "office", "scenes", "almanac")
LAYERS = {
    # The console the game talks to, and its seams to the world.
    "console": set(),
    # The wrestlers: the game's own roster and the roster file, shared by
    # the game and the journal that keeps a game's roster.
    "roster": {"console"},
    # The game: the career's state at the bottom, then booking, the show and
    # the office (which do not include one another), then the scene loop
    # over every screen; the almanac listens to the career.
    "career": {"console", "roster"},
    "booking": {"console", "roster", "career"},
    "show": {"console", "roster", "career"},
    "office": {"console", "roster", "career"},
    "scenes": {"console", "roster", "career", "booking", "show", "office"},
    "almanac": {"console", "roster", "career"},
    # The operating system's side of the seams: files, the local clock,
    # the card file on disk, signals, diagnostics.
    "platform": {"console"},
    # What a run records and plays back: journals, key scripts and the
    # script clock, casts and frames, paces.
    "replay": {"console", "roster", "platform"},
    # The front ends: the curses terminal, plain mode's lines, the browser's
    # terminals.
    "terminal": {"console"},
    "plain": {"console"},
    "web": {"console", "terminal", "replay"},
    # Bots that play the game on the script clock and null seams.
    "sim": set(GAME) | {"platform", "replay"},
    # The program, which wires the game to the front ends and the platform.
    "app": set(GAME) | {"platform", "replay", "plain", "terminal", "sim"},
}
FREE = {"tests", "fuzz", "bench", "tools", "packaging"}
# What test code may include besides its folder's layer.
TEST_SUPPORT = "tests"

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def top(path):
    return path.split("/", 1)[0]


def sources(root):
    """Every .cc and .h outside build/ and hidden folders, relative to root."""
    found = []
    for folder, dirs, files in os.walk(root):
        rel = os.path.relpath(folder, root)
        dirs[:] = sorted(d for d in dirs
                         if not d.startswith(".") and not (rel == "." and d == "build"))
        for name in sorted(files):
            if name.endswith((".cc", ".h")):
                found.append(os.path.normpath(os.path.join(rel, name)))
    return found


def stem(path):
    return os.path.splitext(path)[0]


def is_test_source(path):
    return path.endswith(("_test.cc", "_benchmark.cc"))


def test_code(files, includes):
    """The files of test code: test sources, the headers that only test code
    includes (a header's own .cc aside), and the .cc of such a header."""
    included_by = {}
    for path, incs in includes.items():
        for _, inc in incs:
            included_by.setdefault(os.path.normpath(inc), set()).add(path)
    tests = {p for p in files if is_test_source(p)}
    changed = True
    while changed:
        changed = False
        for path in files:
            if not path.endswith(".h") or path in tests:
                continue
            users = {u for u in included_by.get(path, set()) - {path}
                     if not (u.endswith(".cc") and stem(u) == stem(path))}
            if users & tests and users <= tests | {u for u in users if top(u) in FREE}:
                tests.add(path)
                own = stem(path) + ".cc"
                if own in files:
                    tests.add(own)
                changed = True
    return tests


def check(root):
    root = os.path.abspath(root)
    files = sources(root)
    known = set(files)
    includes = {}
    for path in files:
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            includes[path] = [(n, m.group(1)) for n, line in enumerate(f, 1)
                              for m in [INCLUDE.match(line)] if m]

    tests = test_code(files, includes)

    findings = []
    for path in files:
        folder = top(path)
        for line, inc in includes[path]:
            if os.path.normpath(inc) not in known:
                findings.append('%s:%d: "%s" is not a file named from the source root'
                                % (path, line, inc))
                continue
            if folder in FREE:
                continue
            if folder not in LAYERS:
                findings.append('%s:%d: "%s": the folder %s/ has no place in the layering '
                                "(tools/check_layers.py)" % (path, line, inc, folder))
                continue
            target = top(inc)
            allowed = LAYERS[folder] | {folder}
            if path in tests:
                allowed = allowed | {TEST_SUPPORT}
            if target not in allowed:
                findings.append('%s:%d: "%s" crosses the layering: %s/ may include only %s'
                                % (path, line, inc, folder,
                                   ", ".join(sorted(x + "/" for x in allowed))))
    return files, findings


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    if not os.path.isfile(os.path.join(root, "CMakeLists.txt")):
        print("check_layers: no CMakeLists.txt in %s" % root, file=sys.stderr)
        return 2
    files, findings = check(root)
    for f in findings:
        print(f)
    if findings:
        print("layers: %d includes refused" % len(findings))
        return 1
    print("layers: %d files, no include crosses the layering" % len(files))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
