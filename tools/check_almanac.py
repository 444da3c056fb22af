#!/usr/bin/env python3
"""Checks the almanac's pages with nothing but Python's standard library.

    tools/check_almanac.py schema SCHEMA.json FILE.json
        FILE.json against the JSON Schema: the keywords the almanac's schema
        uses (type, const, enum, required, properties, additionalProperties,
        items, minItems, maxItems, minimum, maximum, $ref to #/$defs/...).
    tools/check_almanac.py html FILE.html
        every element closed, in order; nothing loaded from elsewhere (no
        src, href, url() or @import, no script).

Exit status 0 when the file passes, 1 with one line a finding when not.
"""

import html.parser
import json
import re
import sys

TYPES = {
    "object": lambda v: isinstance(v, dict),
    "array": lambda v: isinstance(v, list),
    "string": lambda v: isinstance(v, str),
    "integer": lambda v: isinstance(v, int) and not isinstance(v, bool),
    "number": lambda v: isinstance(v, (int, float)) and not isinstance(v, bool),
    "boolean": lambda v: isinstance(v, bool),
    "null": lambda v: v is None,
}
KNOWN = {"$schema", "title", "type", "const", "enum", "required", "properties",
         "additionalProperties", "items", "minItems", "maxItems", "minimum", "maximum",
         "$ref", "$defs"}


def validate(value, schema, root, where, findings):
    unknown = set(schema) - KNOWN
    if unknown:
        raise SystemExit(f"schema keyword not understood: {sorted(unknown)}")
    if "$ref" in schema:
        node = root
        for part in schema["$ref"].lstrip("#/").split("/"):
            node = node[part]
        validate(value, node, root, where, findings)
    if "type" in schema:
        types = schema["type"] if isinstance(schema["type"], list) else [schema["type"]]
        if not any(TYPES[t](value) for t in types):
            findings.append(f"{where}: {value!r} is not {'/'.join(types)}")
            return
    if "const" in schema and value != schema["const"]:
        findings.append(f"{where}: {value!r} is not {schema['const']!r}")
    if "enum" in schema and value not in schema["enum"]:
        findings.append(f"{where}: {value!r} is not one of {schema['enum']}")
    if TYPES["number"](value):
        if "minimum" in schema and value < schema["minimum"]:
            findings.append(f"{where}: {value} is below {schema['minimum']}")
        if "maximum" in schema and value > schema["maximum"]:
            findings.append(f"{where}: {value} is above {schema['maximum']}")
    if isinstance(value, dict):
        for key in schema.get("required", []):
            if key not in value:
                findings.append(f"{where}: {key!r} is missing")
        props = schema.get("properties", {})
        for key, item in value.items():
            if key in props:
                validate(item, props[key], root, f"{where}.{key}", findings)
            elif isinstance(schema.get("additionalProperties"), dict):
                validate(item, schema["additionalProperties"], root, f"{where}.{key}", findings)
    if isinstance(value, list):
        if len(value) < schema.get("minItems", 0):
            findings.append(f"{where}: fewer than {schema['minItems']} items")
        if "maxItems" in schema and len(value) > schema["maxItems"]:
            findings.append(f"{where}: more than {schema['maxItems']} items")
        if "items" in schema:
            for i, item in enumerate(value):
                validate(item, schema["items"], root, f"{where}[{i}]", findings)


VOID = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source",
        "track", "wbr"}


class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.open = []
        self.findings = []
        self.in_style = False

    def place(self):
        return f"line {self.getpos()[0]}"

    def handle_starttag(self, tag, attrs):
        if tag == "script":
            self.findings.append(f"{self.place()}: a script")
        for name, value in attrs:
            if name in ("src", "href", "srcset", "action", "xlink:href") or \
                    (value and re.search(r"url\s*\(", value)):
                self.findings.append(f"{self.place()}: <{tag} {name}={value!r}> loads from elsewhere")
        if tag not in VOID:
            self.open.append(tag)
        self.in_style = tag == "style"

    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)
        if tag not in VOID:
            self.open.pop()

    def handle_endtag(self, tag):
        self.in_style = False
        if tag in VOID:
            return
        if not self.open or self.open[-1] != tag:
            self.findings.append(f"{self.place()}: </{tag}> closes {self.open[-1:] or 'nothing'}")
            return
        self.open.pop()

    def handle_data(self, data):
        if self.in_style and re.search(r"url\s*\(|@import", data):
            self.findings.append(f"{self.place()}: the style loads from elsewhere")


def main(argv):
    if len(argv) == 4 and argv[1] == "schema":
        with open(argv[2], encoding="utf-8") as f:
            schema = json.load(f)
        with open(argv[3], encoding="utf-8") as f:
            value = json.load(f)
        findings = []
        validate(value, schema, schema, "$", findings)
    elif len(argv) == 3 and argv[1] == "html":
        page = Page()
        with open(argv[2], encoding="utf-8") as f:
            page.feed(f.read())
        page.close()
        findings = page.findings + [f"<{t}> never closed" for t in page.open]
    else:
        print(__doc__, file=sys.stderr)
        return 2
    for finding in findings[:20]:
        print(finding)
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
