#!/usr/bin/env python3
"""Writes the texts of the release zip, as a Windows administrator opens them.

CRLF line ends (Notepad of older Windows shows a LF file as one line), the settings file with
a UTF-8 BOM (Notepad then saves it back as UTF-8, which the program requires), and the guide
also as HTML through the small Markdown converter below (standard library only: the build
fetches nothing). Fails when the guide or the changelog names another version than the build.
"""
import argparse
import html
import re
import sys
from pathlib import Path

GUIDE = "руководство.md"


def fail(message):
    print(f"prepare.py: {message}", file=sys.stderr)
    sys.exit(1)


# ---- Markdown: the part of it the guide and the changelog use ----------------------------------

def slug(text):
    """The anchor GitHub gives a heading: lower case, punctuation dropped, blanks as hyphens."""
    text = re.sub(r"<[^>]+>", "", text).lower()
    text = "".join(c for c in text if c.isalnum() or c in " -_")
    return text.replace(" ", "-")


def inline(text):
    out = []
    # Code spans first: nothing inside them is markup.
    for i, part in enumerate(re.split(r"(`[^`]*`)", text)):
        if i % 2:
            out.append("<code>" + html.escape(part[1:-1], quote=False) + "</code>")
            continue
        part = html.escape(part, quote=False)
        part = re.sub(r"!\[([^\]]*)\]\(([^)\s]+)\)",
                      lambda m: f'<img src="{html.escape(m[2])}" alt="{html.escape(m[1])}">', part)
        part = re.sub(r"\[([^\]]+)\]\(([^)\s]+)\)", lambda m: f'<a href="{html.escape(m[2])}">{m[1]}</a>', part)
        part = re.sub(r"\*\*(.+?)\*\*", r"<strong>\1</strong>", part)
        out.append(part)
    return "".join(out)


LIST_ITEM = re.compile(r"^( *)([-*]|\d+\.) +(.*)$")
TABLE_RULE = re.compile(r"^\s*\|?\s*:?-+:?\s*(\|\s*:?-+:?\s*)*\|?\s*$")


def indent_of(line):
    return len(line) - len(line.lstrip(" "))


def table_cells(line):
    line = line.strip()
    if line.startswith("|"):
        line = line[1:]
    if line.endswith("|"):
        line = line[:-1]
    return [c.strip() for c in re.split(r"(?<!\\)\|", line)]


def starts_block(lines, i):
    line = lines[i]
    return (line.startswith("```") or line.startswith("#") or line.startswith(">")
            or LIST_ITEM.match(line) is not None
            or (line.lstrip().startswith("|") and i + 1 < len(lines) and TABLE_RULE.match(lines[i + 1])))


def blocks(lines, tight=False):
    """HTML of a list of lines; tight: a lone paragraph without its <p> (a list item's text)."""
    out = []
    paragraphs = 0
    i = 0
    while i < len(lines):
        line = lines[i]
        if not line.strip():
            i += 1
            continue
        if line.startswith("```"):
            j = i + 1
            while j < len(lines) and not lines[j].startswith("```"):
                j += 1
            if j == len(lines):
                fail(f"a code block opened by line {i + 1} is never closed")
            out.append("<pre><code>" + html.escape("\n".join(lines[i + 1:j]), quote=False) + "</code></pre>")
            i = j + 1
            continue
        m = re.match(r"^(#{1,6}) +(.*?) *#*$", line)
        if m:
            level, text = len(m[1]), inline(m[2])
            out.append(f'<h{level} id="{html.escape(slug(text))}">{text}</h{level}>')
            i += 1
            continue
        if line.startswith(">"):
            j = i
            while j < len(lines) and lines[j].startswith(">"):
                j += 1
            quoted = [re.sub(r"^> ?", "", x) for x in lines[i:j]]
            out.append("<blockquote>" + blocks(quoted) + "</blockquote>")
            i = j
            continue
        if line.lstrip().startswith("|") and i + 1 < len(lines) and TABLE_RULE.match(lines[i + 1]):
            head = table_cells(line)
            j = i + 2
            rows = []
            while j < len(lines) and lines[j].lstrip().startswith("|"):
                rows.append(table_cells(lines[j]))
                j += 1
            cell = lambda tag, c: f"<{tag}>{inline(c.replace(chr(92) + '|', '|'))}</{tag}>"
            body = "".join("<tr>" + "".join(cell("td", c) for c in r) + "</tr>" for r in rows)
            out.append("<table><thead><tr>" + "".join(cell("th", c) for c in head) + "</tr></thead><tbody>"
                       + body + "</tbody></table>")
            i = j
            continue
        m = LIST_ITEM.match(line)
        if m:
            base = len(m[1])
            ordered = m[2][0].isdigit()
            items = []
            loose = False
            while i < len(lines):
                m = LIST_ITEM.match(lines[i])
                if not m or len(m[1]) != base or m[2][0].isdigit() != ordered:
                    break
                content_indent = len(m[1]) + len(m[2]) + 1
                item = [m[3]]
                i += 1
                # The item goes on while lines are indented past its marker (or blank within it).
                while i < len(lines):
                    nxt = lines[i]
                    if not nxt.strip():
                        if i + 1 < len(lines) and lines[i + 1].strip() and indent_of(lines[i + 1]) > base:
                            item.append("")
                            i += 1
                            continue
                        break
                    if indent_of(nxt) <= base:
                        break
                    item.append(nxt[min(indent_of(nxt), content_indent):])
                    i += 1
                items.append(item)
                # A blank line between items makes the list loose.
                if i < len(lines) and not lines[i].strip():
                    k = i
                    while k < len(lines) and not lines[k].strip():
                        k += 1
                    m2 = LIST_ITEM.match(lines[k]) if k < len(lines) else None
                    if m2 and len(m2[1]) == base and m2[2][0].isdigit() == ordered:
                        loose = True
                        i = k
            tag = "ol" if ordered else "ul"
            out.append(f"<{tag}>" + "".join("<li>" + blocks(it, tight=not loose) + "</li>" for it in items)
                       + f"</{tag}>")
            continue
        j = i + 1
        while j < len(lines) and lines[j].strip() and not starts_block(lines, j):
            j += 1
        text = inline(" ".join(x.strip() for x in lines[i:j]))
        out.append("<p>" + text + "</p>")
        paragraphs += 1
        i = j
    result = "\n".join(out)
    if tight and paragraphs >= 1 and result.startswith("<p>"):
        first_end = result.find("</p>")
        result = result[3:first_end] + result[first_end + 4:]
    return result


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
    lines = markdown_text.replace("\r\n", "\n").split("\n")
    title = next((re.sub(r"^#+ *", "", x) for x in lines if x.startswith("# ")), "bdadmin81")
    return ("<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n<title>"
            + html.escape(title) + "</title>\n<style>" + STYLE + "</style>\n</head>\n<body>\n"
            + blocks(lines) + "\n</body>\n</html>\n")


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
    write(a.out / "bdadmin81.ini", read(a.source / "packaging" / "bdadmin81.ini"), bom=True)
    write(a.out / GUIDE, guide)
    write(a.out / "руководство.html", to_html(guide))
    write(a.out / "CHANGELOG.md", changelog)
    write(a.out / "LICENSE", read(a.source / "LICENSE"))


if __name__ == "__main__":
    main()
