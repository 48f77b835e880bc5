#!/usr/bin/env python3
"""Writes the event log's message file for windmc from the exit codes' table (ops/Exits.def).

events_mc.py <Exits.def> <Events.mc>

Every ID 1000-1099 gets a text: its row's, else the text for other codes. The table is read as the
compiler reads it, but only in the plain form it keeps (names, numbers, L"..." literals that follow
each other); anything else stops the build rather than give an event a wrong text.
"""
import re
import sys

TOKEN = re.compile(r'\s+|//[^\n]*|L"(?P<text>(?:[^"\\\n]|\\["\\])*)"|(?P<name>[A-Za-z_]\w*)|(?P<number>\d+)|(?P<punct>[(),])')
FIRST_ID, LAST_ID = 1000, 1099


def fail(path, line, why):
    sys.exit(f"{path}:{line}: {why}")


def tokens(path, source):
    at = 0
    while at < len(source):
        m = TOKEN.match(source, at)
        if not m:
            fail(path, source.count("\n", 0, at) + 1, f"cannot read {source[at:at + 20]!r}")
        line = source.count("\n", 0, at) + 1
        at = m.end()
        if m.group("name"):
            yield line, "name", m.group("name")
        elif m.group("number"):
            yield line, "number", int(m.group("number"))
        elif m.group("text") is not None:
            yield line, "text", re.sub(r'\\(["\\])', r"\1", m.group("text"))
        elif m.group("punct"):
            yield line, m.group("punct"), None


def calls(path, source):
    """Each macro call as (line, macro, arguments); adjacent literals joined, as the compiler does."""
    stream = list(tokens(path, source))
    i = 0
    while i < len(stream):
        line, kind, macro = stream[i]
        if kind != "name" or i + 1 >= len(stream) or stream[i + 1][1] != "(":
            fail(path, line, "a macro call expected")
        i += 2
        args, current = [], None
        while True:
            if i >= len(stream):
                fail(path, line, f"{macro} not closed")
            _, kind, value = stream[i]
            i += 1
            if kind in (",", ")"):
                if current is None:
                    fail(path, line, f"an empty argument of {macro}")
                args.append(current)
                current = None
                if kind == ")":
                    break
            elif kind == "text" and isinstance(current, str) and current_is_text:
                current += value
            elif current is None:
                current, current_is_text = value, kind == "text"
            else:
                fail(path, line, f"two values in one argument of {macro}")
        yield line, macro, args


def messages(path, source):
    texts, other = {}, None
    for line, macro, args in calls(path, source):
        if macro == "BD_EXIT":
            if len(args) != 7:
                fail(path, line, "BD_EXIT takes 7 arguments")
            code, event = args[1], args[6]
            if not isinstance(code, int) or not FIRST_ID + code <= LAST_ID:
                fail(path, line, f"exit code {code} has no event ID")
            if FIRST_ID + code in texts:
                fail(path, line, f"exit code {code} twice")
            texts[FIRST_ID + code] = event
        elif macro == "BD_OTHER_EXIT_EVENT":
            other = args[0]
        elif macro == "BD_EVENT":
            if len(args) != 4 or not isinstance(args[1], int) or FIRST_ID <= args[1] <= LAST_ID:
                fail(path, line, "BD_EVENT takes a name, an ID outside 1000-1099, a type and a text")
            texts[args[1]] = args[3]
        else:
            fail(path, line, f"unknown macro {macro}")
    if other is None or "{code}" not in other:
        fail(path, 1, "BD_OTHER_EXIT_EVENT with {code} is missing")
    for id in range(FIRST_ID, LAST_ID + 1):
        if not texts.get(id):
            texts[id] = other.replace("{code}", str(id - FIRST_ID))
    for id, text in texts.items():
        # windmc ends a message at a line of a lone dot, and keeps a bare line feed from the file.
        if "\n" in text or not text.strip():
            fail(path, 1, f"the text of {id} is empty or breaks its line (%n breaks it)")
    return dict(sorted(texts.items()))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    table, out = sys.argv[1], sys.argv[2]
    with open(table, encoding="utf-8") as f:
        texts = messages(table, f.read())
    lines = [
        "; Written by app/res/events_mc.py from ops/Exits.def at build time: change the table, not this file.",
        "; Event ID 1000 + the /backup run's exit code; insertion strings %1 base, %2 its folder, %3 the run's",
        "; last journal line, %4 the log file; 1100, a letter not sent: %1 why, %2 the log.",
        "",
        "LanguageNames=(Russian=0x0419:MSG00419)",
        "",
    ]
    for id, text in texts.items():
        lines += [f"MessageId={id}", "Language=Russian", text, ".", ""]
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
