#!/usr/bin/env python3
"""Tests of tools/check_layers.py: small trees with one include each, then
the real tree."""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import check_layers  # noqa: E402

FOLDERS = ("console", "career", "booking", "show", "office", "scenes", "platform", "app")


def base_tree():
    """A tree laid out as the real one: each folder a header and a source,
    a test in show/ on the shared fakes."""
    tree = {"CMakeLists.txt": "project(x)\n"}
    for folder in FOLDERS:
        tree[folder + "/a.h"] = "#pragma once\n"
        tree[folder + "/a.cc"] = '#include "%s/a.h"\n' % folder
    tree["tests/fakes.h"] = "#pragma once\n"
    tree["tests/fakes.cc"] = '#include "tests/fakes.h"\n#include "app/a.h"\n'
    tree["show/show_test.cc"] = '#include "show/a.h"\n#include "tests/fakes.h"\n'
    return tree


def findings(extra):
    """The checker's findings for the base tree with `extra` files added."""
    with tempfile.TemporaryDirectory() as root:
        for path, text in {**base_tree(), **extra}.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        return check_layers.check(root)[1]


class LayersTest(unittest.TestCase):
    def test_the_base_tree_passes(self):
        self.assertEqual(findings({}), [])

    def test_crossing_includes_are_named_with_file_and_line(self):
        # (file, its text, the include named); each crosses one rule.
        cases = [
            ("career/b.h", '#pragma once\n#include "booking/a.h"\n', "booking/a.h"),  # upward
            ("console/b.cc", '#include "career/a.h"\n', "career/a.h"),
            ("booking/b.cc", '#include "show/a.h"\n', "show/a.h"),  # siblings
            ("office/b.cc", '#include "booking/a.h"\n', "booking/a.h"),
            ("show/b.cc", '#include "scenes/a.h"\n', "scenes/a.h"),
            ("scenes/b.cc", '#include "app/a.h"\n', "app/a.h"),
            ("scenes/b.cc", '#include "platform/a.h"\n', "platform/a.h"),
            ("career/b.cc", '#include "platform/a.h"\n', "platform/a.h"),  # platform serves app
            ("platform/b.cc", '#include "career/a.h"\n', "career/a.h"),
            ("career/b.cc", '#include "tests/fakes.h"\n', "tests/fakes.h"),  # not a test
        ]
        for path, text, inc in cases:
            with self.subTest(path=path, include=inc):
                found = findings({path: text})
                self.assertEqual(len(found), 1, found)
                line = text.count("\n", 0, text.index(inc)) + 1
                self.assertTrue(found[0].startswith('%s:%d: "%s" crosses' % (path, line, inc)),
                                found[0])

    def test_allowed_includes_pass(self):
        cases = [
            ("booking/b.cc", '#include "career/a.h"\n#include "console/a.h"\n'),
            ("scenes/b.cc", '#include "booking/a.h"\n#include "show/a.h"\n#include "office/a.h"\n'),
            ("app/b.cc", '#include "scenes/a.h"\n#include "platform/a.h"\n'),
            ("tests/b.cc", '#include "app/a.h"\n'),  # tests/ is free
            ("tools/b.cc", '#include "show/a.h"\n'),
            # Test code may include tests/ besides its layer.
            ("career/b_test.cc", '#include "career/a.h"\n#include "tests/fakes.h"\n'),
            ("platform/b_benchmark.cc", '#include "tests/fakes.h"\n'),
        ]
        for path, text in cases:
            with self.subTest(path=path):
                self.assertEqual(findings({path: text}), [])

    def test_a_test_is_held_to_its_folders_layer(self):
        for inc in ("scenes/a.h", "office/a.h", "platform/a.h"):
            with self.subTest(include=inc):
                found = findings({"show/show_test.cc": '#include "%s"\n' % inc})
                self.assertEqual(len(found), 1, found)
                self.assertTrue(found[0].startswith('show/show_test.cc:1: "%s" crosses' % inc),
                                found)

    def test_a_header_only_tests_include_is_test_code(self):
        rig = {"show/rig.h": '#pragma once\n#include "tests/fakes.h"\n',
               "show/show_test.cc": '#include "show/rig.h"\n'}
        self.assertEqual(findings(rig), [])
        # Once library code includes it too, it is held to the library's layer.
        found = findings({**rig, "show/a.cc": '#include "show/rig.h"\n'})
        self.assertEqual(len(found), 1, found)
        self.assertTrue(found[0].startswith('show/rig.h:2: "tests/fakes.h" crosses'), found)
        # So is a header that only the free folders include.
        found = findings({"show/rig.h": rig["show/rig.h"], "tests/b.cc": '#include "show/rig.h"\n'})
        self.assertEqual(len(found), 1, found)

    def test_a_test_headers_own_source_is_test_code_too(self):
        # The rig's .cc does not make its header library code, and is a
        # test's itself; a rig that tests reach through another rig counts.
        rigs = {"platform/pty.h": '#pragma once\n#include "tests/fakes.h"\n',
                "platform/pty.cc": '#include "platform/pty.h"\n#include "tests/fakes.h"\n',
                "platform/e2e.h": '#pragma once\n#include "platform/pty.h"\n',
                "platform/e2e.cc": '#include "platform/e2e.h"\n',
                "platform/game_e2e_test.cc": '#include "platform/e2e.h"\n'}
        self.assertEqual(findings(rigs), [])
        # Without the test, nothing makes them test code.
        del rigs["platform/game_e2e_test.cc"]
        self.assertEqual(len(findings(rigs)), 2)

    def test_includes_must_name_a_file_from_the_root(self):
        found = findings({"career/b.cc": '#include "a.h"\n#include "career/none.h"\n',
                          "fuzz/b.cc": '#include "app/gone.h"\n'})  # free folders too
        self.assertEqual(len(found), 3, found)
        self.assertTrue(all("not a file named from the source root" in f for f in found), found)

    def test_a_folder_outside_the_layering_is_named(self):
        found = findings({"extra/b.cc": '#include "console/a.h"\n'})
        self.assertEqual(len(found), 1, found)
        self.assertIn("extra/ has no place in the layering", found[0])

    def test_build_is_not_read(self):
        self.assertEqual(findings({"build/x/b.cc": '#include "app/a.h"\n'}), [])

    def test_the_real_tree_passes(self):
        run = subprocess.run([sys.executable, os.path.join(HERE, "check_layers.py")],
                             capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertIn("no include crosses the layering", run.stdout)


if __name__ == "__main__":
    unittest.main()
