#!/usr/bin/env python3
"""packaging/make-deb.sh on a small tree, with a stub dpkg-buildpackage
first on PATH: the tree built is the tree as it stands (changes not yet
committed included, ignored files left out), the results land in build/
and nowhere else, two builds in a row work, and a failed build shows the
tool's own message and leaves no package."""

import os
import shutil
import stat
import subprocess
import tempfile
import textwrap
import unittest

PACKAGING = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(PACKAGING)

# The stub: records what the tree it is given holds, makes a mess in it as a
# build does, and writes its results into the parent directory as
# dpkg-buildpackage does; with STUB_FAIL it writes half a package and fails.
DPKG_BUILDPACKAGE = textwrap.dedent("""\
    #!/usr/bin/env bash
    set -e
    find . -type f ! -path './debian/*' | sort >"$STUB_DIR/seen"
    cat game.txt >"$STUB_DIR/game"
    mkdir -p obj && echo x >obj/out
    arch=$(dpkg-architecture -q DEB_HOST_ARCH)
    echo "dpkg-buildpackage: info: building in $PWD"
    if [ -n "${STUB_FAIL:-}" ]; then
      echo half >"../zkp_1.0_${arch}.deb"
      echo "dpkg-buildpackage: error: $STUB_FAIL" >&2
      exit 2
    fi
    files=(zkp_1.0.dsc zkp_1.0.tar.xz zkp-dbgsym_1.0_${arch}.deb
           zkp_1.0_${arch}.buildinfo zkp_1.0_${arch}.deb)
    {
      echo "Format: 1.8"
      echo "Files:"
      for f in "${files[@]}"; do
        echo "package $f" >"../$f"
        echo " 0123456789abcdef0123456789abcdef 8 games optional $f"
      done
    } >"../zkp_1.0_${arch}.changes"
    """)

CHANGELOG = "zkp (1.0) unstable; urgency=medium\n\n  * New.\n\n -- A <a@example.org>  " \
            "Wed, 23 Dec 2026 12:00:00 +0000\n"


def arch():
    return subprocess.run(["dpkg-architecture", "-q", "DEB_HOST_ARCH"], capture_output=True,
                          text=True, check=True).stdout.strip()


@unittest.skipUnless(shutil.which("git"), "git is not installed")
class MakeDebTest(unittest.TestCase):

    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.stubs = os.path.join(self.scratch.name, "stubs")
        self.tree = os.path.join(self.scratch.name, "tree")
        os.makedirs(self.stubs)
        path = os.path.join(self.stubs, "dpkg-buildpackage")
        with open(path, "w") as f:
            f.write(DPKG_BUILDPACKAGE)
        os.chmod(path, stat.S_IRWXU)
        for d in ("packaging", "scripts", "debian"):
            os.makedirs(os.path.join(self.tree, d))
        shutil.copy(os.path.join(PACKAGING, "make-deb.sh"), os.path.join(self.tree, "packaging"))
        shutil.copy(os.path.join(ROOT, "scripts", "quietly.sh"), os.path.join(self.tree, "scripts"))
        self.write("scripts/install-deps.sh", "exit 0\n")  # everything is installed
        self.write("debian/changelog", CHANGELOG)
        self.write(".gitignore", "/build/\n*.log\n")
        self.write("game.txt", "committed\n")
        self.write("gone.txt", "committed, then deleted\n")

    def tearDown(self):
        self.scratch.cleanup()

    def write(self, name, text):
        with open(os.path.join(self.tree, name), "w") as f:
            f.write(text)

    def git(self, *args):
        return subprocess.run(["git", "-C", self.tree, "-c", "user.name=t",
                               "-c", "user.email=t@example.org"] + list(args),
                              capture_output=True, text=True, check=True).stdout

    def commit(self):
        self.git("init", "-q")
        self.git("add", "-A")
        self.git("commit", "-q", "-m", "tree")

    def make_deb(self, **env):
        full_env = dict(os.environ, PATH=self.stubs + ":" + os.environ["PATH"],
                        STUB_DIR=self.stubs, JOBS="1")
        full_env.update(env)
        return subprocess.run(["bash", "packaging/make-deb.sh"], cwd=self.tree, env=full_env,
                              capture_output=True, text=True, timeout=60)

    def built(self):
        build = os.path.join(self.tree, "build")
        return sorted(os.listdir(build)) if os.path.isdir(build) else []

    def seen(self):
        with open(os.path.join(self.stubs, "seen")) as f:
            return f.read().split()

    def test_builds_the_tree_as_it_stands_and_leaves_it_so(self):
        self.commit()
        self.write("game.txt", "changed, not committed\n")
        os.remove(os.path.join(self.tree, "gone.txt"))
        self.write("new.txt", "not yet added\n")
        self.write("notes.log", "ignored\n")
        os.makedirs(os.path.join(self.tree, "build"))
        self.write("build/old-build-output", "ignored\n")
        status = self.git("status", "--porcelain")
        r = self.make_deb()
        self.assertEqual(r.returncode, 0, r.stderr)
        a = arch()
        self.assertEqual(r.stdout, f"Built build/zkp_1.0_{a}.deb "
                                   f"(and its source package, build/zkp_1.0_{a}.changes)\n")
        self.assertEqual(r.stderr, "")
        with open(os.path.join(self.stubs, "game")) as f:
            self.assertEqual(f.read(), "changed, not committed\n")
        self.assertIn("./new.txt", self.seen())
        for left_out in ("./gone.txt", "./notes.log", "./build/old-build-output"):
            self.assertNotIn(left_out, self.seen())
        self.assertEqual(self.built(), sorted([
            "old-build-output", "zkp_1.0.dsc", "zkp_1.0.tar.xz", f"zkp-dbgsym_1.0_{a}.deb",
            f"zkp_1.0_{a}.buildinfo", f"zkp_1.0_{a}.deb", f"zkp_1.0_{a}.changes"]))
        self.assertEqual(self.git("status", "--porcelain"), status)
        self.assertFalse(os.path.exists(os.path.join(self.tree, "obj")))

    def test_twice_in_a_row(self):
        self.commit()
        for attempt in ("first", "second"):
            r = self.make_deb()
            self.assertEqual(r.returncode, 0, f"{attempt}: {r.stderr}")
        self.assertIn(f"zkp_1.0_{arch()}.deb", self.built())
        self.assertEqual(self.git("status", "--porcelain"), "")

    def test_a_failed_build_shows_why_and_leaves_no_package(self):
        self.commit()
        self.assertEqual(self.make_deb().returncode, 0)
        r = self.make_deb(STUB_FAIL="the stub's own message")
        self.assertNotEqual(r.returncode, 0)
        self.assertIn("dpkg-buildpackage: error: the stub's own message", r.stderr)
        self.assertIn("dpkg-buildpackage: info: building in", r.stderr)  # the whole output
        self.assertEqual(r.stdout, "")
        self.assertEqual([f for f in self.built() if f != "deb-work"], [])

    def test_a_tree_outside_git_builds_all_but_build(self):
        os.makedirs(os.path.join(self.tree, "build"))
        self.write("build/old-build-output", "left out\n")
        r = self.make_deb()
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("./game.txt", self.seen())
        self.assertNotIn("./build/old-build-output", self.seen())


if __name__ == "__main__":
    unittest.main()
