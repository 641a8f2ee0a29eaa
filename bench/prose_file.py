#!/usr/bin/env python3
"""Writes a file of prose lines (LF ends) for the whole-program benchmarks:
a few sentences repeated, some with misspelled words, so that live spelling
has marks to find. Either a number of lines or about a number of megabytes.

Usage: prose_file.py OUT --lines N
       prose_file.py OUT --megabytes N
"""
import argparse

SENTENCES = [
    "The quick brown fox jumps over the lazy dog near the river.",
    "Live spelling marks every wrong word while the user types.",
    "A memo keeps its lines and rows up to date after each edit,",
    "and this line has a speling mistake in the middle of it.",
    "Numbers like 42 and 1999 are words to the scanner as well.",
    "Short line.",
    "Anothr line with two erors that the checker will find out.",
]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out")
    size = parser.add_mutually_exclusive_group(required=True)
    size.add_argument("--lines", type=int)
    size.add_argument("--megabytes", type=int)
    args = parser.parse_args()
    limit = args.megabytes * 1024 * 1024 if args.megabytes is not None else None
    with open(args.out, "w") as f:
        written = 0
        i = 0
        while (written < limit) if limit is not None else (i < args.lines):
            line = SENTENCES[i % len(SENTENCES)] + "\n"
            f.write(line)
            written += len(line)
            i += 1


if __name__ == "__main__":
    main()
