#!/usr/bin/env python3
"""check_metadata.py on a small set of files that agree, and on each way
they can come apart."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_metadata  # noqa: E402

DESKTOP = """[Desktop Entry]
Type=Application
Name=Game
Icon=game
Categories=Game;StrategyGame;

[Desktop Action Other]
Name=Not the entry's name
"""

METAINFO = """<?xml version="1.0" encoding="UTF-8"?>
<component type="desktop-application">
  <id>org.example.game</id>
  <name>Game</name>
  <launchable type="desktop-id">game.desktop</launchable>
  <icon type="stock">game</icon>
  <categories><category>StrategyGame</category><category>Game</category></categories>
  <releases>
    <release version="2.0.0" date="2026-01-02"/>
    <release version="1.0.0" date="2026-01-01"/>
  </releases>
</component>
"""

DEBIAN = "game (2.0.0) unstable; urgency=medium\n\n  * New.\n\n -- A <a@example.org>  date\n"
CHANGELOG = "# Changes\n\n## Unreleased\n\n- x\n\n## 2.0.0\n\n- y\n\n## 1.0.0\n\n- z\n"


def check(version="2.0.0", desktop=DESKTOP, metainfo=METAINFO, debian=DEBIAN,
          changelog=CHANGELOG, said="zkp 2.0.0"):
    return check_metadata.problems(version, "game.desktop", desktop, metainfo, debian,
                                   changelog, said)


class CheckMetadataTest(unittest.TestCase):
    def test_files_that_agree_pass(self):
        self.assertEqual(check(), [])

    def test_each_disagreement_is_named(self):
        cases = [
            ("name", dict(desktop=DESKTOP.replace("Name=Game", "Name=Other")), "name"),
            ("icon", dict(metainfo=METAINFO.replace(">game</icon>", ">other</icon>")), "icon"),
            ("category missing",
             dict(desktop=DESKTOP.replace("StrategyGame;", "")), "categories"),
            ("category extra",
             dict(metainfo=METAINFO.replace("<category>Game</category>",
                                            "<category>Game</category><category>X</category>")),
             "categories"),
            ("launchable", dict(metainfo=METAINFO.replace(">game.desktop<", ">other.desktop<")),
             "launches"),
            ("version bumped alone", dict(version="2.1.0"), "newest release"),
            ("debian changelog", dict(debian=DEBIAN.replace("(2.0.0)", "(2.0.0-1)")),
             "debian/changelog"),
            ("release not in the changelog",
             dict(changelog=CHANGELOG.replace("## 1.0.0", "## 0.9.0")), "releases"),
            ("binary", dict(said="zkp 1.0.0"), "binary says"),
        ]
        for label, change, word in cases:
            with self.subTest(label):
                found = check(**change)
                self.assertTrue(found, label)
                self.assertTrue(any(word in line for line in found), found)

    def test_a_version_bump_everywhere_but_the_metainfo_is_caught(self):
        found = check(version="3.0.0", debian=DEBIAN.replace("2.0.0", "3.0.0"),
                      changelog=CHANGELOG.replace("## Unreleased", "## 3.0.0"),
                      said="zkp 3.0.0")
        self.assertEqual(len(found), 2, found)  # the newest release, and the list

    def test_no_binary_given_checks_the_files_alone(self):
        self.assertEqual(check(said=None), [])


if __name__ == "__main__":
    unittest.main()
