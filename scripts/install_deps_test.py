#!/usr/bin/env python3
"""scripts/install-deps.sh and scripts/apt-get.sh with a stub apt-get,
dpkg-query and sudo first on PATH: a lock held by another run is waited
for with one notice, a lock never let go ends in apt's own status, any
other failure is shown at once, and a success prints one line."""

import os
import stat
import subprocess
import tempfile
import textwrap
import unittest

SCRIPTS = os.path.dirname(os.path.abspath(__file__))

# The stub apt-get: its first LOCKED_<COMMAND> calls of a command find the
# lock held, as apt says it; STUB_FAIL makes it fail otherwise; else it
# chatters and succeeds. Every call is logged with the environment apt
# would need.
APT_GET = textwrap.dedent("""\
    #!/usr/bin/env bash
    command=$1
    echo "$* LC_ALL=${LC_ALL:-} DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-}" >>"$STUB_DIR/calls"
    count_file="$STUB_DIR/count-$command"
    count=$(( $(cat "$count_file" 2>/dev/null || echo 0) + 1 ))
    echo "$count" >"$count_file"
    locked_var="LOCKED_${command^^}"
    locked_var=${locked_var//-/_}
    if [ "$count" -le "${!locked_var:-0}" ]; then
      echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)"
      echo "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?"
      exit 100
    fi
    if [ -n "${STUB_FAIL:-}" ]; then echo "$STUB_FAIL" >&2; exit 100; fi
    echo "Reading package lists..."
    echo "Setting up $command ..."
    """)

# Every package is installed but those named in STUB_MISSING.
DPKG_QUERY = textwrap.dedent("""\
    #!/usr/bin/env bash
    package=${!#}
    for m in ${STUB_MISSING:-}; do
      if [ "$m" = "$package" ]; then exit 1; fi
    done
    printf 'install ok installed'
    """)

SUDO = '#!/usr/bin/env bash\nexec "$@"\n'


def lock_notice(seconds):
    return (f"Waiting up to {seconds} seconds for another package manager to finish: "
            "/var/lib/dpkg/lock-frontend is held by process 4242 (apt-get)\n")


class InstallerTest(unittest.TestCase):

    def setUp(self):
        self.stubs = tempfile.TemporaryDirectory()
        for name, text in [("apt-get", APT_GET), ("dpkg-query", DPKG_QUERY), ("sudo", SUDO)]:
            path = os.path.join(self.stubs.name, name)
            with open(path, "w") as f:
                f.write(text)
            os.chmod(path, stat.S_IRWXU)

    def tearDown(self):
        self.stubs.cleanup()

    def run_script(self, argv, **env):
        full_env = dict(os.environ, PATH=self.stubs.name + ":" + os.environ["PATH"],
                        STUB_DIR=self.stubs.name, ZKP_APT_LOCK_WAIT="20",
                        ZKP_APT_LOCK_POLL="0.1")
        full_env.update(env)
        full_env.pop("LC_ALL", None)
        return subprocess.run(["bash"] + argv, env=full_env, capture_output=True, text=True,
                              timeout=60)

    def calls(self):
        try:
            with open(os.path.join(self.stubs.name, "calls")) as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return []

    def test_installer(self):
        installer = os.path.join(SCRIPTS, "install-deps.sh")
        heading = "Installing missing build dependencies: cmake ninja-build\n"
        cases = [
            # name, environment, status, stdout, what stderr holds, calls
            ("NothingMissingRunsNoApt", {}, 0, "", [], 0),
            ("MissingPackagesAreInstalledQuietly", {"STUB_MISSING": "cmake ninja-build"},
             0, heading, [], 2),
            # The lists' lock at the update, then dpkg's at the install:
            # one notice for both waits.
            ("AHeldLockIsWaitedForWithOneNotice",
             {"STUB_MISSING": "cmake ninja-build", "LOCKED_UPDATE": "2", "LOCKED_INSTALL": "3"},
             0, heading, [lock_notice(20)], 7),
            ("ALockNeverLetGoEndsWithAptsStatus",
             {"STUB_MISSING": "cmake ninja-build", "LOCKED_UPDATE": "1000", "ZKP_APT_LOCK_WAIT": "1"},
             100, heading,
             [lock_notice(1), "E: Could not get lock", "the lock was still held after 1 seconds"],
             None),
            ("AnotherFailureIsShownAtOnce",
             {"STUB_MISSING": "cmake ninja-build", "STUB_FAIL": "E: Unable to fetch some archives"},
             100, heading, ["E: Unable to fetch some archives\n"], 1),
        ]
        for name, env, status, out, err_parts, calls in cases:
            with self.subTest(name):
                for f in os.listdir(self.stubs.name):
                    if f == "calls" or f.startswith("count-"):
                        os.remove(os.path.join(self.stubs.name, f))
                r = self.run_script([installer], **env)
                self.assertEqual(r.returncode, status, r.stderr)
                self.assertEqual(r.stdout, out)
                for part in err_parts:
                    self.assertIn(part, r.stderr)
                self.assertEqual(r.stderr.count("Waiting up to"),
                                 1 if err_parts and err_parts[0].startswith("Waiting") else 0)
                if not err_parts:
                    self.assertEqual(r.stderr, "")
                if calls is not None:
                    self.assertEqual(len(self.calls()), calls, self.calls())
                for call in self.calls():
                    self.assertTrue(call.endswith("LC_ALL=C DEBIAN_FRONTEND=noninteractive"), call)
                if status == 0 and calls:
                    self.assertEqual(self.calls()[-1].split(" LC_ALL")[0],
                                     "install -y -qq cmake ninja-build")
                self.assertNotIn("Setting up", r.stdout + r.stderr)

    def test_run_on_its_own_waits_and_passes_the_arguments(self):
        r = self.run_script([os.path.join(SCRIPTS, "apt-get.sh"), "build-dep", "-y", "./"],
                            LOCKED_BUILD_DEP="2")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual((r.stdout, r.stderr), ("", lock_notice(20)))
        self.assertEqual(len(self.calls()), 3)
        self.assertTrue(self.calls()[-1].startswith("build-dep -y ./ "))

    def test_no_wait_at_all_fails_at_the_first_lock(self):
        r = self.run_script([os.path.join(SCRIPTS, "apt-get.sh"), "update"],
                            LOCKED_UPDATE="1", ZKP_APT_LOCK_WAIT="0")
        self.assertEqual(r.returncode, 100)
        self.assertEqual(len(self.calls()), 1)
        self.assertIn("E: Could not get lock /var/lib/dpkg/lock-frontend", r.stderr)


if __name__ == "__main__":
    unittest.main()
