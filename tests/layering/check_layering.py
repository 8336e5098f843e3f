#!/usr/bin/env python3
"""Checks that every source under src/ and tests/support includes only what its
layer may see, and prints each offending include as file:line and the rule.

    tests/layering/check_layering.py [TOP]     (TOP: the source tree, default: this checkout)

The include roots that each layer's target exports make the compiler refuse most
of these; this check also catches what no include path can hide: an OS header in
the core, a relative include that climbs out of its folder.
"""
import re
import sys
from pathlib import Path

SOURCE_SUFFIXES = {".h", ".hpp", ".c", ".cc", ".cpp"}
LAYERS = {"core", "platform", "ui", "app", "lidguard"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')

# What an include reaches, in words for the report.
KINDS = {
    "std": "the standard library",
    "json": "nlohmann/json",
    "date": "date/tz",
    "qt": "Qt",
    "gtest": "GoogleTest",
    "os": "an OS or library header",
    "local": "a file beside it",
    "climbs": "a path with '..'",
    "core": "the core",
    "platform": "the platform layer",
    "ui": "the ui layer",
    "app": "the app layer",
    "lidguard": "the lid guard",
    "support": "the test support",
}

# Each checked folder: the kinds of include its files may use, and the rule in words.
RULES = {
    "src/core": ({"std", "json", "date", "core", "local"},
                 "the core includes only the C++ standard library (<cstdio>, not <stdio.h>), "
                 "nlohmann/json, date/tz and core/"),
    "src/platform": ({"std", "json", "date", "qt", "os", "core", "platform", "local"},
                     "platform includes the core, Qt and system libraries, never ui/ or app/"),
    "src/ui": ({"std", "json", "date", "qt", "core", "ui", "local"},
               "ui includes the standard library, Qt and core/, never platform/, app/ or an OS header"),
    "src/app": ({"std", "json", "date", "qt", "os", "core", "platform", "ui", "app", "local"},
                "app includes any layer, never the test support"),
    "src/lidguard": ({"std", "os", "local"},
                     "the lid guard includes only libc and sd-bus and shares no code with the program"),
    "tests/support": ({"std", "json", "date", "gtest", "core", "support", "local"},
                      "the test support outside qt/ serves the core's tests: no Qt, no OS header, "
                      "no layer but the core"),
    "tests/support/qt": (set(KINDS) - {"climbs"}, ""),
}
# Any '..' would let a file reach past what its include path shows.
CLIMBING_RULE = 'includes name their file from src/ ("core/engine/Alarm.h"), never with ".."'


def kind_of(bracket, name, folder):
    """Which of KINDS an include of name, in <> or "" brackets, reaches from a file in folder."""
    parts = name.split("/")
    if ".." in parts:
        return "climbs"
    if parts[0] in LAYERS or parts[0] == "support":
        return parts[0]
    if bracket == '"' and (folder / name).exists():
        return "local"
    if len(parts) == 1 and re.fullmatch(r"[a-z_0-9]+", name):
        return "std"
    if parts[0] == "nlohmann":
        return "json"
    if parts[0] == "date":
        return "date"
    if parts[0] in ("gtest", "gmock"):
        return "gtest"
    if name.startswith("Q") or re.fullmatch(r"q[a-z0-9_]*\.h", name):
        return "qt"
    return "os"


def rule_for(relative):
    """The rule of the deepest checked folder that holds this file, or None."""
    for folder in sorted(RULES, key=len, reverse=True):
        if relative.startswith(folder + "/"):
            return RULES[folder]
    return None


def check(top):
    """Returns one line per offending include (or misplaced source) and the number of files read."""
    problems = []
    files = sorted(p for area in ("src", "tests/support") for p in (top / area).rglob("*")
                   if p.suffix in SOURCE_SUFFIXES and p.is_file())
    for path in files:
        relative = path.relative_to(top).as_posix()
        rule = rule_for(relative)
        if rule is None:
            problems.append(f"{relative}: belongs to no layer: sources live in src/<layer>/ "
                            f"with <layer> one of {', '.join(sorted(LAYERS))}")
            continue
        allowed, words = rule
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            bracket, name = match.groups()
            kind = kind_of(bracket, name, path.parent)
            if kind not in allowed:
                reason = CLIMBING_RULE if kind == "climbs" else words
                closing = ">" if bracket == "<" else '"'
                problems.append(f"{relative}:{number}: includes {KINDS[kind]} "
                                f"({bracket}{name}{closing}): {reason}")
    return problems, len(files)


def main():
    top = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parents[2])
    problems, count = check(top)
    for problem in problems:
        print(problem)
    if problems:
        print(f"layering: {len(problems)} include(s) break the layer rules")
        return 1
    print(f"layering: {count} files keep to the layer rules")
    return 0


if __name__ == "__main__":
    sys.exit(main())
