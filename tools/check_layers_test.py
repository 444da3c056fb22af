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

# A tree laid out as the real one: one library a folder, linked by the
# layering, a test function as the root's, and one test binary in show/
# that links booking as well.
ROOT_CMAKE = """
function(zkp_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE zkp_testing)
endfunction()
add_subdirectory(console)
add_subdirectory(career)
add_subdirectory(booking)
add_subdirectory(show)
add_subdirectory(office)
add_subdirectory(screens)
add_subdirectory(platform)
add_subdirectory(app)
add_subdirectory(tests)
"""
LINKS = {
    "console": "",
    "career": "zkp_console",
    "booking": "zkp_career",
    "show": "zkp_career",
    "office": "zkp_career",
    "screens": "zkp_booking zkp_show zkp_office",
    "platform": "zkp_console",
    "app": "zkp_screens zkp_platform",
}


def base_tree():
    tree = {"CMakeLists.txt": ROOT_CMAKE}
    for folder, links in LINKS.items():
        tree[folder + "/CMakeLists.txt"] = (
            "add_library(zkp_%s STATIC a.cc)\ntarget_link_libraries(zkp_%s PUBLIC %s)\n"
            % (folder, folder, links))
        tree[folder + "/a.h"] = "#pragma once\n"
        tree[folder + "/a.cc"] = '#include "%s/a.h"\n' % folder
    tree["tests/CMakeLists.txt"] = (
        "add_library(zkp_testing STATIC fakes.cc)\ntarget_link_libraries(zkp_testing PUBLIC zkp_console)\n")
    tree["tests/fakes.h"] = "#pragma once\n"
    tree["tests/fakes.cc"] = '#include "tests/fakes.h"\n#include "app/a.h"\n'
    tree["show/CMakeLists.txt"] += (
        "# the test links booking too\n"
        "zkp_test(show_test show_test.cc)\n"
        "target_link_libraries(show_test PRIVATE zkp_show zkp_booking)\n")
    tree["show/show_test.cc"] = '#include "show/a.h"\n'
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
            ("show/b.cc", '#include "screens/a.h"\n', "screens/a.h"),
            ("screens/b.cc", '#include "app/a.h"\n', "app/a.h"),
            ("screens/b.cc", '#include "platform/a.h"\n', "platform/a.h"),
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
            ("screens/b.cc", '#include "booking/a.h"\n#include "show/a.h"\n#include "office/a.h"\n'),
            ("app/b.cc", '#include "screens/a.h"\n#include "platform/a.h"\n'),
            ("tests/b.cc", '#include "app/a.h"\n'),  # tests/ is free
            ("tools/b.cc", '#include "show/a.h"\n'),
            # A test beside the code: what its binary links.
            ("show/show_test.cc", '#include "booking/a.h"\n#include "tests/fakes.h"\n'),
        ]
        for path, text in cases:
            with self.subTest(path=path):
                self.assertEqual(findings({path: text}), [])

    def test_a_test_may_include_only_what_its_binary_links(self):
        found = findings({"show/show_test.cc": '#include "office/a.h"\n'})
        self.assertEqual(len(found), 1, found)
        self.assertTrue(found[0].startswith('show/show_test.cc:1: "office/a.h" crosses'), found)

    def test_a_header_only_tests_include_is_allowed_what_they_link(self):
        rig = {"show/rig.h": '#pragma once\n#include "booking/a.h"\n',
               "show/show_test.cc": '#include "show/rig.h"\n'}
        self.assertEqual(findings(rig), [])
        # Once library code includes it too, it is held to the library's layer.
        found = findings({**rig, "show/a.cc": '#include "show/rig.h"\n'})
        self.assertEqual(len(found), 1, found)
        self.assertTrue(found[0].startswith('show/rig.h:2: "booking/a.h" crosses'), found)

    def test_a_source_in_a_library_and_a_test_keeps_the_library_rule(self):
        extra = {"show/CMakeLists.txt": base_tree()["show/CMakeLists.txt"] +
                 "target_sources(show_test PRIVATE a.cc)\n",
                 "show/a.cc": '#include "booking/a.h"\n'}
        self.assertEqual(len(findings(extra)), 1)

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
