#!/usr/bin/env python3
"""Fails when a compile line names the checkout's or the build's folder where the compiler cache cannot
make it relative (a -D value, say): every object of such a line misses the cache in a fresh clone."""
import json
import shlex
import sys

# Options whose path argument the cache rewrites relative to the checkout, or never hashes.
PATH_OPTIONS = ("-I", "-isystem", "-iquote", "-include", "-o", "-c", "-MF", "-MT")
MAPPED_PREFIXES = ("-fdebug-prefix-map=", "-ffile-prefix-map=", "-fmacro-prefix-map=")


def leaks(command, folders):
    args = shlex.split(command)
    found = []
    skip_next = False
    for arg in args[1:]:
        if skip_next:
            skip_next = False
            continue
        if arg in PATH_OPTIONS:
            skip_next = True
            continue
        if arg.startswith(MAPPED_PREFIXES) or arg.startswith("-I"):
            continue
        if any(folder in arg for folder in folders):
            found.append(arg)
    return found


def main():
    compile_commands, *folders = sys.argv[1:]
    with open(compile_commands) as f:
        entries = json.load(f)
    bad = [(e["file"], arg) for e in entries for arg in leaks(e["command"], folders)]
    for source, arg in bad[:20]:
        print(f"{source}: {arg}")
    print(f"{len(entries)} compile lines, {len(bad)} name the checkout outside an include or source path")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
