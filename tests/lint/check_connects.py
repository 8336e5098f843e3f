#!/usr/bin/env python3
"""Finds connections without a context object: QObject::connect(sender, signal,
functor) with three arguments. Such a connection lives as long as its sender,
so a lambda that uses another object runs after that object is gone. Prints
each as file:line.

    tests/lint/check_connects.py [TOP]     (TOP: the source tree, default: this checkout)

Qt 6.7 and later refuse these under QT_NO_CONTEXTLESS_CONNECT, which the build
defines; the Qt that Debian 12 ships ignores it, so this check stands in.
"""
import re
import sys
from pathlib import Path

SOURCE_SUFFIXES = {".h", ".hpp", ".cc", ".cpp"}
CHECKED_FOLDERS = ("src", "tests", "tools", "bench")
RULE = "connects without a context object: name the object the slot works on (connect(sender, signal, context, slot))"

CONNECT = re.compile(r"\b(QObject\s*::\s*)?connect\s*\(")
IDENTIFIER_BEFORE = re.compile(r"([A-Za-z_][A-Za-z_0-9]*)\s*$")
OPENERS = {"(": ")", "[": "]", "{": "}"}
CLOSERS = set(OPENERS.values())


def blank_comments_and_literals(text):
    """text with comments, string and character literals replaced by spaces; lines stay where they were."""
    out = []
    i = 0
    n = len(text)

    def blank(chunk):
        return re.sub(r"[^\n]", " ", chunk)

    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            out.append(blank(text[i:end]))
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(blank(text[i:end]))
            i = end
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            open_paren = text.find("(", i + 2)
            delimiter = text[i + 2:open_paren]
            end = text.find(")" + delimiter + '"', open_paren)
            end = n if end < 0 else end + len(delimiter) + 2
            out.append('""' + blank(text[i + 2:end]))
            i = end
        elif c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum():
                # A digit separator (1'000'000), not a character literal.
                out.append(c)
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + blank(text[i + 1:j]) + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def template_end(code, start):
    """Where the template argument list opened at code[start] ('<') closes, or None when it is no such list."""
    depth = 0
    for j in range(start, len(code)):
        c = code[j]
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
            if depth == 0:
                return j
        elif c in ";{}":
            return None
    return None


def call_arguments(code, open_paren):
    """The top-level arguments of the call whose '(' is at code[open_paren], and where it ends."""
    arguments = []
    stack = []
    start = open_paren + 1
    j = start
    while j < len(code):
        c = code[j]
        if c in OPENERS:
            stack.append(OPENERS[c])
        elif c in CLOSERS:
            if not stack:
                arguments.append(code[start:j].strip())
                return arguments, j
            stack.pop()
        elif c == "<" and not stack and IDENTIFIER_BEFORE.search(code[:j]):
            end = template_end(code, j)
            if end is not None:
                j = end
        elif c == "," and not stack:
            arguments.append(code[start:j].strip())
            start = j + 1
        j += 1
    return None, len(code)


def is_call(code, match):
    """Whether the connect at match is a call of QObject's connect (not a declaration, nor another class's connect)."""
    if match.group(1):
        return True
    before = code[:match.start()].rstrip()
    if before.endswith((".", "->", "::")):
        return False
    if before.endswith((">", "*", "&")) and not before.endswith("&&"):
        return False  # the end of a return type: a declaration
    word = IDENTIFIER_BEFORE.search(before)
    # A type before the name declares a function called connect.
    return word is None or word.group(1) in ("return", "co_return", "else")


def contextless_connects(text):
    """The lines of text that call connect with a sender, a signal and a functor but no context."""
    code = blank_comments_and_literals(text)
    lines = []
    for match in CONNECT.finditer(code):
        if not is_call(code, match):
            continue
        arguments, _ = call_arguments(code, match.end() - 1)
        if arguments is None or len(arguments) != 3:
            continue
        if arguments[1].startswith("SIGNAL") or arguments[2].startswith(("SLOT", "SIGNAL", '"')):
            continue  # connect(sender, SIGNAL(...), SLOT(...)) connects to this
        lines.append(code.count("\n", 0, match.start()) + 1)
    return lines


def check(top):
    """Each contextless connect under top, as 'file:line: rule'."""
    reports = []
    for folder in CHECKED_FOLDERS:
        for path in sorted((top / folder).rglob("*")):
            if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
                continue
            relative = path.relative_to(top)
            for line in contextless_connects(path.read_text(encoding="utf-8", errors="replace")):
                reports.append(f"{relative}:{line}: {RULE}")
    return reports


def main():
    top = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2]
    reports = check(top)
    for report in reports:
        print(report)
    if reports:
        print(f"{len(reports)} connection(s) without a context object", file=sys.stderr)
        return 1
    print("every connection names a context object")
    return 0


if __name__ == "__main__":
    sys.exit(main())
