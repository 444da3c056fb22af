#!/usr/bin/env python3
"""Holds every #include "..." of the tree to the layering of its libraries.

    tools/check_layers.py [ROOT]

Reads every .cc and .h under ROOT (the source root by default) outside
build/ and hidden folders, and names each quoted include that crosses the
layering, one line each (FILE:LINE: ...). Exit status 0 when none crosses,
1 when one does, 2 when the tree cannot be read.

The layers, lowest first; a folder may include its own headers and those of
the folders listed for it:

    console
    career                  console
    booking, show, office   console, career (not one another)
    screens                 console, career, booking, show, office
    almanac                 console, career (it listens to the career)
    platform                console
    app                     all of the above
    web                     console, platform (the browser edition's terminals)

A test beside the code (any source of an executable that no library also
builds, and a header that only such files include) may also include the
folders of every library its executable links, as the CMakeLists files say.
tests/, fuzz/, bench/, tools/ and packaging/ are free to include any folder. Every
include, theirs too, must name a file from the source root
("career/game_state.h").
"""

import os
import re
import sys

GAME = ("console", "career", "booking", "show", "office", "screens", "almanac")
LAYERS = {
    "console": set(),
    "career": {"console"},
    "booking": {"console", "career"},
    "show": {"console", "career"},
    "office": {"console", "career"},
    "screens": {"console", "career", "booking", "show", "office"},
    "almanac": {"console", "career"},
    "platform": {"console"},
    "app": set(GAME) | {"platform"},
    "web": {"console", "platform"},
}
FREE = {"tests", "fuzz", "bench", "tools", "packaging"}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
COMMAND = re.compile(r"([A-Za-z_][A-Za-z0-9_]*)\s*\(([^()]*)\)", re.S)
KEYWORDS = {"STATIC", "SHARED", "MODULE", "OBJECT", "INTERFACE", "PUBLIC", "PRIVATE",
            "EXCLUDE_FROM_ALL", "WIN32", "MACOSX_BUNDLE"}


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


def commands(text):
    """The commands of a CMakeLists text: (name, arguments), in order."""
    text = re.sub(r"#[^\n]*", "", text)
    return [(m.group(1).lower(), m.group(2).split()) for m in COMMAND.finditer(text)]


class Targets:
    """The libraries and executables the CMakeLists files declare: their
    sources and what each links. Conditions are not weighed: every target
    any configuration may build counts."""

    def __init__(self, root):
        self.root = root
        self.libraries = {}    # name -> set of sources
        self.executables = {}  # name -> set of sources
        self.links = {}        # name -> set of names
        self.functions = {}    # name -> (parameters, body commands)
        self.read(root, set())

    def resolve(self, word, folder):
        word = word.replace("${PROJECT_SOURCE_DIR}", self.root)
        word = word.replace("${CMAKE_SOURCE_DIR}", self.root)
        word = word.replace("${CMAKE_CURRENT_SOURCE_DIR}", folder)
        return os.path.normpath(os.path.join(folder, word))

    def files(self, words, folder):
        out = set()
        for w in words:
            if w in KEYWORDS or "$<" in w or not w.endswith((".cc", ".h")):
                continue
            path = os.path.relpath(self.resolve(w, folder), self.root)
            out.add(path)
        return out

    def read(self, folder, seen):
        path = os.path.join(folder, "CMakeLists.txt")
        if path in seen or not os.path.isfile(path):
            return
        seen.add(path)
        with open(path, encoding="utf-8") as f:
            body = commands(f.read())
        self.run(body, folder, seen)

    def run(self, body, folder, seen):
        i = 0
        while i < len(body):
            name, args = body[i]
            if name == "function" and args:
                end = i + 1
                while end < len(body) and body[end][0] != "endfunction":
                    end += 1
                self.functions[args[0].lower()] = (args[1:], body[i + 1:end])
                i = end + 1
                continue
            if name in self.functions and args:
                params, inner = self.functions[name]
                values = {p: a for p, a in zip(params, args)}
                rest = " ".join(args[len(params):])

                # The arguments after the parameters, also as
                # cmake_parse_arguments leaves them (PREFIX_UNPARSED_ARGUMENTS);
                # keywords among them are no source files and drop out later.
                def expand(w):
                    w = w.replace("${ARGN}", rest)
                    w = re.sub(r"\$\{\w+_UNPARSED_ARGUMENTS\}", rest, w)
                    for p, a in values.items():
                        w = w.replace("${%s}" % p, a)
                    return w.split()

                self.run([(n, [x for w in a for x in expand(w)]) for n, a in inner], folder, seen)
            elif name == "add_library" and args:
                self.libraries.setdefault(args[0], set()).update(self.files(args[1:], folder))
            elif name == "add_executable" and args:
                self.executables.setdefault(args[0], set()).update(self.files(args[1:], folder))
            elif name == "target_sources" and args:
                table = self.libraries if args[0] in self.libraries else self.executables
                table.setdefault(args[0], set()).update(self.files(args[1:], folder))
            elif name == "target_link_libraries" and args:
                self.links.setdefault(args[0], set()).update(
                    a for a in args[1:] if a not in KEYWORDS)
            elif name == "add_subdirectory" and args:
                self.read(self.resolve(args[0], folder), seen)
            i += 1

    def linked(self, target):
        """Every library target links, directly or through others."""
        out, todo = set(), [target]
        while todo:
            for lib in self.links.get(todo.pop(), ()):
                if lib in self.libraries and lib not in out:
                    out.add(lib)
                    todo.append(lib)
        return out


def check(root):
    root = os.path.abspath(root)
    targets = Targets(root)
    files = sources(root)
    known = set(files)
    includes = {}
    for path in files:
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            includes[path] = [(n, m.group(1)) for n, line in enumerate(f, 1)
                              for m in [INCLUDE.match(line)] if m]

    # What a test beside the code may include besides its layer: the folders
    # of the libraries its executables link, and their own.
    in_library = set().union(*targets.libraries.values()) if targets.libraries else set()
    extra = {}
    for exe, srcs in targets.executables.items():
        reach = {top(s) for lib in targets.linked(exe) for s in targets.libraries[lib]}
        reach |= {top(s) for s in srcs}
        for s in srcs - in_library:
            extra[s] = extra.get(s, set()) | reach
    # A header that only test files include is a test file too, allowed what
    # all of its includers are.
    included_by = {}
    for path, incs in includes.items():
        for _, inc in incs:
            included_by.setdefault(os.path.normpath(inc), set()).add(path)
    changed = True
    while changed:
        changed = False
        for path in files:
            if not path.endswith(".h") or path in extra or path in in_library:
                continue
            users = included_by.get(path, set()) - {path}
            if users and all(u in extra or top(u) in FREE for u in users):
                allowed = [extra[u] for u in users if u in extra]
                if allowed:
                    extra[path] = set.intersection(*allowed)
                    changed = True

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
            allowed = LAYERS[folder] | {folder} | extra.get(path, set())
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
