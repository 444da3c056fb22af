#!/usr/bin/env python3
"""Holds the package's descriptions to one another and to the version.

The version is written once, as CMake's project version; the binary's
--version, the Debian changelog's newest entry, the changelog's newest
numbered heading and the AppStream metainfo's newest release must all give
it, and the metainfo's releases must be the changelog's versions. The
desktop entry and the metainfo must agree on the name, the icon and the
categories, and the metainfo must launch that desktop entry.

  check_metadata.py --version V --desktop FILE --metainfo FILE
                    --debian-changelog FILE --changelog FILE [--binary ZKP]

Prints one line for each disagreement and exits 1 if there is any.
"""

import argparse
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET


def desktop_entry(text):
    """The keys of the [Desktop Entry] group, as a dict."""
    entry, group = {}, None
    for line in text.splitlines():
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        if line.startswith("["):
            group = line
        elif group == "[Desktop Entry]" and "=" in line:
            key, value = line.split("=", 1)
            entry[key.strip()] = value.strip()
    return entry


def categories_of(value):
    return [c for c in value.split(";") if c]


def metainfo(text):
    """The fields of a metainfo file that the others must agree with."""
    root = ET.fromstring(text)
    icon = root.find("icon[@type='stock']")
    launchable = root.find("launchable[@type='desktop-id']")
    return {
        "name": root.findtext("name"),
        "icon": None if icon is None else icon.text,
        "categories": [c.text for c in root.findall("categories/category")],
        "launchable": None if launchable is None else launchable.text,
        "releases": [r.get("version") for r in root.findall("releases/release")],
    }


def debian_version(text):
    """The version of a Debian changelog's newest entry, or None."""
    match = re.match(r"\S+ \(([^)]+)\)", text)
    return match.group(1) if match else None


def changelog_versions(text):
    """The numbered '## X.Y.Z' headings of CHANGELOG.md, newest first."""
    return re.findall(r"^## (\d+(?:\.\d+)*)\s*$", text, re.MULTILINE)


def problems(version, desktop_name, desktop_text, metainfo_text, debian_text, changelog_text,
             said_version=None):
    """Every disagreement, one line each; empty when all agree."""
    found = []
    entry = desktop_entry(desktop_text)
    meta = metainfo(metainfo_text)
    for field, key in (("name", "Name"), ("icon", "Icon")):
        if meta[field] != entry.get(key):
            found.append(f"the metainfo's {field} is {meta[field]!r}, "
                         f"the desktop entry's {key} is {entry.get(key)!r}")
    if sorted(meta["categories"]) != sorted(categories_of(entry.get("Categories", ""))):
        found.append(f"the metainfo's categories are {meta['categories']}, the desktop "
                     f"entry's are {categories_of(entry.get('Categories', ''))}")
    if meta["launchable"] != desktop_name:
        found.append(f"the metainfo launches {meta['launchable']!r}, "
                     f"the desktop entry is {desktop_name!r}")
    newest = meta["releases"][0] if meta["releases"] else None
    if newest != version:
        found.append(f"the metainfo's newest release is {newest!r}, the version is {version!r}")
    listed = changelog_versions(changelog_text)
    if meta["releases"] != listed:
        found.append(f"the metainfo's releases are {meta['releases']}, "
                     f"the changelog's are {listed}")
    if (listed[0] if listed else None) != version:
        found.append(f"the changelog's newest version is {listed[0] if listed else None!r}, "
                     f"the version is {version!r}")
    debian = debian_version(debian_text)
    if debian != version:
        found.append(f"debian/changelog's newest entry is {debian!r}, the version is {version!r}")
    if said_version is not None and said_version != f"zkp {version}":
        found.append(f"the binary says {said_version!r}, the version is {version!r}")
    return found


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--version", required=True)
    parser.add_argument("--desktop", required=True)
    parser.add_argument("--metainfo", required=True)
    parser.add_argument("--debian-changelog", required=True)
    parser.add_argument("--changelog", required=True)
    parser.add_argument("--binary")
    args = parser.parse_args()
    said = None
    if args.binary:
        said = subprocess.run([args.binary, "--version"], capture_output=True, text=True,
                              check=True).stdout.strip()
    found = problems(args.version, os.path.basename(args.desktop), read(args.desktop),
                     read(args.metainfo), read(args.debian_changelog), read(args.changelog), said)
    for line in found:
        print(f"check_metadata.py: {line}", file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
