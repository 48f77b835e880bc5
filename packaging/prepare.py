#!/usr/bin/env python3
"""Writes the texts of the release zip, as a Windows administrator opens them.

CRLF line ends (Notepad of older Windows shows a LF file as one line), the example settings file
with a UTF-8 BOM (Notepad then saves a copy of it back as UTF-8) and under a name the program never
reads, so that a new version unpacked over a configured folder leaves its bdadmin81.ini alone; the guide
also as HTML through Python-Markdown (Debian's python3-markdown, installed by
scripts/setup.sh). Fails when the guide or the changelog names another version than the build.
"""
import argparse
import html
import re
import sys
from pathlib import Path

import markdown

GUIDE = "руководство.md"
EXAMPLE = "bdadmin81.ini.пример"


def fail(message):
    print(f"prepare.py: {message}", file=sys.stderr)
    sys.exit(1)


# ---- The guide as HTML ------------------------------------------------------------------------

def slug(text, separator="-"):
    """The anchor GitHub gives a heading, so that the guide's own links work in both copies:
    lower case, punctuation dropped, each blank a hyphen."""
    text = re.sub(r"<[^>]+>", "", text).lower()
    text = "".join(c for c in text if c.isalnum() or c in " -_")
    return text.replace(" ", separator)


STYLE = """
body { font-family: "Segoe UI", Tahoma, Arial, sans-serif; font-size: 15px; line-height: 1.5;
       max-width: 60em; margin: 2em auto; padding: 0 1em; color: #222; }
h1, h2, h3 { line-height: 1.25; }
h2 { border-bottom: 1px solid #ccc; padding-bottom: .2em; margin-top: 2em; }
code { font-family: Consolas, "Courier New", monospace; background: #f3f3f3; padding: 0 .2em; }
pre { background: #f3f3f3; padding: .6em .8em; overflow-x: auto; }
pre code { padding: 0; }
table { border-collapse: collapse; margin: 1em 0; }
th, td { border: 1px solid #bbb; padding: .25em .6em; vertical-align: top; text-align: left; }
th { background: #eee; }
blockquote { border-left: 4px solid #e0a000; margin: 1em 0; padding: .2em 1em; background: #fff8e0; }
img { max-width: 100%; border: 1px solid #ccc; }
"""


def to_html(markdown_text):
    converter = markdown.Markdown(extensions=["tables", "fenced_code", "sane_lists", "toc"],
                                  extension_configs={"toc": {"slugify": slug}})
    body = converter.convert(markdown_text)
    title = next((re.sub(r"^#+ *", "", x) for x in markdown_text.split("\n") if x.startswith("# ")), "bdadmin81")
    return ("<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n<title>"
            + html.escape(title) + "</title>\n<style>" + STYLE + "</style>\n</head>\n<body>\n"
            + body + "\n</body>\n</html>\n")


# ---- The texts --------------------------------------------------------------------------------

def read(path):
    try:
        text = path.read_text(encoding="utf-8")
    except (OSError, UnicodeDecodeError) as e:
        fail(f"cannot read {path}: {e}")
    return text.lstrip("\ufeff").replace("\r\n", "\n")


def write(path, text, bom=False):
    data = text.replace("\n", "\r\n").encode("utf-8")
    path.write_bytes((b"\xef\xbb\xbf" if bom else b"") + data)


def check_versions(guide, changelog, version):
    m = re.search(r"[Вв]ерсия\s+(\d+(?:\.\d+)+)", guide)
    if not m:
        fail(f"{GUIDE} does not say its version (\"версия {version}\")")
    if m[1] != version:
        fail(f"{GUIDE} speaks of version {m[1]}, the build is {version}")
    m = re.search(r"^## +(\S+)", changelog, re.M)
    if not m or m[1] != version:
        fail(f"CHANGELOG.md has no section for {version} at its top")


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--version", required=True)
    p.add_argument("--source", required=True, type=Path)
    p.add_argument("--out", required=True, type=Path)
    a = p.parse_args()
    guide = read(a.source / "docs" / GUIDE)
    changelog = read(a.source / "CHANGELOG.md")
    check_versions(guide, changelog, a.version)
    a.out.mkdir(parents=True, exist_ok=True)
    write(a.out / EXAMPLE, read(a.source / "packaging" / EXAMPLE), bom=True)
    write(a.out / GUIDE, guide)
    write(a.out / "руководство.html", to_html(guide))
    write(a.out / "CHANGELOG.md", changelog)
    write(a.out / "LICENSE", read(a.source / "LICENSE"))


if __name__ == "__main__":
    main()
