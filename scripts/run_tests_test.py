#!/usr/bin/env python3
"""scripts/run-tests.py over a small CTest project of its own (a copy of
the script in a scratch tree with a test preset): the few lines when the
output is not a terminal, the one line rewritten in place on a terminal,
a failure's name and output with the log's path and CTest's status, and
CTest's own message when it cannot run the cases at all."""

import fcntl
import os
import pty
import re
import shutil
import struct
import subprocess
import tempfile
import termios
import textwrap
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "run-tests.py")

# Eight cases: six that pass, one skipped, and one that fails with its
# output when BREAK is set in the environment. A long name, to be cut on a
# narrow terminal.
PROJECT = textwrap.dedent("""\
    cmake_minimum_required(VERSION 3.20)
    project(fixture NONE)
    enable_testing()
    foreach(n 1 2 3 4 5)
      add_test(NAME Pass.Case${n} COMMAND true)
    endforeach()
    add_test(NAME Pass.ACaseWithANameMuchLongerThanTheNarrowTerminalIsWide COMMAND true)
    add_test(NAME Skip.Case COMMAND sh -c "echo '[  SKIPPED ]'")
    set_tests_properties(Skip.Case PROPERTIES SKIP_REGULAR_EXPRESSION "\\\\[  SKIPPED \\\\]")
    add_test(NAME Maybe.Breaks COMMAND sh -c "if [ -n \\"$BREAK\\" ]; then echo 'expected 3, got 4'; exit 1; fi")
    set_tests_properties(Maybe.Breaks PROPERTIES LABELS breakable)
    """)

PRESETS = textwrap.dedent("""\
    {
      "version": 6,
      "configurePresets": [
        {"name": "test", "generator": "Ninja", "binaryDir": "${sourceDir}/build/test"}
      ],
      "testPresets": [
        {"name": "test", "configurePreset": "test", "output": {"outputOnFailure": true},
         "execution": {"noTestsAction": "error"}}
      ]
    }
    """)

SKIPPED = r"skipped: Skip\.Case: \[  SKIPPED \]"
SUMMARY = re.compile(r"^7 tests passed, 1 skipped, in \d+\.\d s$")
LOG = "build/test/Testing/Temporary/LastTest.log"


class RunTestsTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.tree = tempfile.TemporaryDirectory()
        root = cls.tree.name
        os.mkdir(os.path.join(root, "scripts"))
        shutil.copy(SCRIPT, os.path.join(root, "scripts"))
        for name, text in [("CMakeLists.txt", PROJECT), ("CMakePresets.json", PRESETS)]:
            with open(os.path.join(root, name), "w") as f:
                f.write(text)
        subprocess.run(["cmake", "--preset", "test"], cwd=root, check=True,
                       capture_output=True)

    @classmethod
    def tearDownClass(cls):
        cls.tree.cleanup()

    def env(self, **extra):
        env = {k: v for k, v in os.environ.items() if k not in ("BREAK", "COLUMNS")}
        env.update(extra)
        return env

    def run_piped(self, *args, **env):
        return subprocess.run(["python3", os.path.join(self.tree.name, "scripts", "run-tests.py")]
                              + list(args), env=self.env(**env), capture_output=True, text=True,
                              timeout=120)

    def test_not_a_terminal(self):
        cases = [
            # name, arguments, environment, status, whether the eight
            # cases' quarters are told, stdout's other lines (a regex for
            # each), what stderr holds
            ("AllPassAQuarterALine", [], {}, 0, True, [SKIPPED, SUMMARY.pattern], ""),
            ("AFailureShowsItsOutputAndTheLog", ["-j", "2"], {"BREAK": "1"}, 8, True,
             [r"FAILED: Maybe\.Breaks \(Failed\)",
              r"", r"---- Maybe\.Breaks \(Failed\) ----", r"expected 3, got 4", r"",
              r"FAILED: Maybe\.Breaks", SKIPPED,
              r"1 of 8 tests failed in \d+\.\d s; the full log is " + re.escape(LOG)], ""),
            # One case is too few for a quarter.
            ("ArgumentsReachCTest", ["-L", "breakable"], {"BREAK": "1"}, 8, False,
             [r"FAILED: Maybe\.Breaks \(Failed\)", r"", r"---- Maybe\.Breaks \(Failed\) ----",
              r"expected 3, got 4", r"", r"FAILED: Maybe\.Breaks",
              r"1 of 1 tests failed in .*"], ""),
            ("OnePassIsOneTest", ["-R", "Case1"], {}, 0, False,
             [r"1 test passed in \d+\.\d s"], ""),
            ("CTestsOwnErrorIsShownWithItsStatus", ["-R", "NoSuchCase"], {}, 8, False, [],
             "No tests were found!!!"),
        ]
        for name, args, env, status, quartered, lines, err in cases:
            with self.subTest(name):
                r = self.run_piped(*args, **env)
                self.assertEqual(r.returncode, status, r.stdout + r.stderr)
                out = r.stdout.splitlines()
                quarters = [line for line in out if line.startswith("Testing: ")]
                self.assertEqual(quarters, ["Testing: 2 of 8 done", "Testing: 4 of 8 done",
                                            "Testing: 6 of 8 done"] if quartered else [], r.stdout)
                rest = [line for line in out if not line.startswith("Testing: ")]
                self.assertEqual(len(rest), len(lines), r.stdout)
                for line, pattern in zip(rest, lines):
                    self.assertRegex(line, "^" + pattern + "$")
                self.assertIn(err, r.stderr)
                if not err:
                    self.assertEqual(r.stderr, "")

    def test_a_terminal_sees_one_line_rewritten_in_place(self):
        leader, follower = pty.openpty()
        fcntl.ioctl(follower, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 40, 0, 0))
        proc = subprocess.Popen(["python3", os.path.join(self.tree.name, "scripts", "run-tests.py")],
                                stdout=follower, stderr=follower, env=self.env())
        os.close(follower)
        seen = b""
        while True:
            try:
                chunk = os.read(leader, 4096)
            except OSError:  # the terminal's far end has closed
                break
            if not chunk:
                break
            seen += chunk
        os.close(leader)
        self.assertEqual(proc.wait(timeout=120), 0)
        text = seen.decode()
        self.assertEqual(text.count("\r\x1b[K"), 8, text)
        lines = text.split("\r\n")
        self.assertEqual(len(lines), 3, text)
        self.assertRegex(lines[0].rsplit("\r\x1b[K", 1)[1], SKIPPED)
        self.assertRegex(lines[1], SUMMARY)
        self.assertEqual(lines[2], "")
        for shown in lines[0].split("\r\x1b[K"):
            self.assertLessEqual(len(shown), 39, shown)
        self.assertIn("Testing 8/8: ", text)


if __name__ == "__main__":
    unittest.main()
