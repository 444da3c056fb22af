#!/usr/bin/env python3
"""Runs the test preset's CTest quietly: one progress line on a terminal
(a line at each quarter when the output is not one), then one summary
line; a failing case's name and output, and where the full log is.

  scripts/run-tests.py [CTEST_ARG]...      (for example -j 4 -R Journal -L unit)

CTest runs the cases, keeps every case's output in LastTest.log and writes
a JUnit file, from which the failures' output is taken; its own console
output is kept in ctest-output.log beside them. CTest cannot be this quiet
alone: its --progress line pads each name with dots to the longest (past
80 columns here, so the line wraps and is not rewritten in place), prints
a line a case when the output is not a terminal, and ends with a summary
of a dozen lines. The status is CTest's: non-zero when a case fails or
CTest cannot run them.
"""

import os
import re
import shutil
import subprocess
import sys
import time
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join("build", "test")
TEMPORARY = os.path.join(BUILD, "Testing", "Temporary")
FULL_LOG = os.path.join(TEMPORARY, "LastTest.log")
CONSOLE_LOG = os.path.join(TEMPORARY, "ctest-output.log")
JUNIT = os.path.join(TEMPORARY, "junit.xml")

# "  12/419 Test  #40: Suite.Case .......   Passed    0.01 sec", and for a
# failure "***Failed", "***Timeout", "***Exception: SegFault" and so on.
RESULT = re.compile(r"^\s*(\d+)/(\d+) Test\s+#\d+: (.+?) \.*\s*(?:\*\*\*)?(\S.*?)\s+[\d.]+ sec$")


class Progress:
    """What the reader sees while the cases run."""

    def __init__(self, out, terminal):
        self.out = out
        self.terminal = terminal
        self.quarters_told = 0
        self.line_shown = False

    def _clear(self):
        if self.line_shown:
            self.out.write("\r\x1b[K")
            self.line_shown = False

    def finished(self, done, total, name):
        if self.terminal:
            width = shutil.get_terminal_size((80, 24)).columns - 1
            line = f"Testing {done}/{total}: {name}"
            self._clear()
            self.out.write(line[:width])
            self.line_shown = True
        else:
            quarter = 4 * done // total
            if quarter > self.quarters_told and done < total:
                self.quarters_told = quarter
                self.out.write(f"Testing: {done} of {total} done\n")
        self.out.flush()

    def failed(self, name, status):
        self._clear()
        self.out.write(f"FAILED: {name} ({status})\n")
        self.out.flush()

    def end(self):
        self._clear()
        self.out.flush()


def case_outputs(path):
    """Each case's output by its name, from CTest's JUnit file."""
    try:
        suite = ET.parse(path).getroot()
    except (OSError, ET.ParseError):
        return {}
    outputs = {}
    for case in suite.iter("testcase"):
        out = case.find("system-out")
        outputs[case.get("name")] = out.text if out is not None and out.text else ""
    return outputs


def tell_skipped(names, outputs):
    """A line for each skipped case, with the last line it printed: why."""
    for name in names:
        lines = [line for line in (outputs.get(name) or "").splitlines() if line.strip()]
        print(f"skipped: {name}: {lines[-1].strip() if lines else '(it said nothing)'}")


def seconds(t):
    return f"{t:.1f} s"


def main(argv):
    os.chdir(ROOT)
    os.makedirs(TEMPORARY, exist_ok=True)
    if os.path.exists(JUNIT):
        os.remove(JUNIT)
    command = ["ctest", "--preset", "test", "--output-junit", os.path.abspath(JUNIT)] + argv
    progress = Progress(sys.stdout, sys.stdout.isatty())
    started = time.monotonic()
    passed, skipped, failed = 0, [], []
    with open(CONSOLE_LOG, "w", encoding="utf-8") as console:
        ctest = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                 text=True, errors="replace", bufsize=1)
        try:
            for line in ctest.stdout:
                console.write(line)
                m = RESULT.match(line.rstrip("\n"))
                if not m:
                    continue
                done, total, name, status = int(m[1]), int(m[2]), m[3], m[4]
                if status == "Passed":
                    passed += 1
                elif status.startswith("Skipped") or status == "Not Run (Disabled)":
                    skipped.append(name)
                else:
                    failed.append((name, status))
                    progress.failed(name, status)
                progress.finished(done, total, name)
            status = ctest.wait()
        except KeyboardInterrupt:
            ctest.wait()
            progress.end()
            print(f"Interrupted; what ran is in {CONSOLE_LOG}", file=sys.stderr)
            return 130
    progress.end()
    took = seconds(time.monotonic() - started)
    ran = passed + len(skipped) + len(failed)

    if status != 0 and not failed:
        # CTest itself failed (no case matched, a listing that did not
        # run, a bad argument): all it said is the message.
        with open(CONSOLE_LOG, encoding="utf-8") as console:
            sys.stderr.write(console.read())
        print(f"ctest failed (status {status}); its output is above and in {CONSOLE_LOG}",
              file=sys.stderr)
        return status

    outputs = case_outputs(JUNIT) if failed or skipped else {}
    if failed:
        for name, why in failed:
            print(f"\n---- {name} ({why}) ----")
            output = outputs.get(name) or f"(no output kept; see {FULL_LOG})"
            sys.stdout.write(output if output.endswith("\n") else output + "\n")
        print()
        for name, _ in failed:
            print(f"FAILED: {name}")
        tell_skipped(skipped, outputs)
        print(f"{len(failed)} of {ran} tests failed in {took}; the full log is {FULL_LOG}")
        return status or 1

    tell_skipped(skipped, outputs)
    skips = f", {len(skipped)} skipped," if skipped else ""
    print(f"{passed} {'test' if passed == 1 else 'tests'} passed{skips} in {took}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
