#!/usr/bin/env python3
"""Generates every page template of data/style/ (run from the repository root, or from anywhere).

    python3 tools/stylegen/make_styles.py

The layouts are defined in books.py (book pages, ledger paper) and reports.py (monthly lists,
summary, balance list, graph, denomination calculator); stylelib.py holds the element writers.
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the source folder clean

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from books import book_pages, ledger_pages  # noqa: E402
from reports import list_pages, single_pages  # noqa: E402
from stylelib import FONTS, THEMES, write_all  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
STYLE_DIR = os.path.join(REPO, "data", "style")


def all_pages():
    pages = {}
    for part in (book_pages(FONTS, THEMES), ledger_pages(FONTS[0]), list_pages(FONTS, THEMES), single_pages()):
        overlap = set(pages) & set(part)
        if overlap:
            raise SystemExit(f"two layouts claim the same file name: {sorted(overlap)}")
        pages.update(part)
    return pages


def main():
    pages = all_pages()
    write_all(pages, STYLE_DIR)
    print(f"{len(pages)} style files written to {STYLE_DIR}")


if __name__ == "__main__":
    main()
