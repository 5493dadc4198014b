"""Book pages on plain A4 paper (cash, petty-cash and bank books) and on preprinted B5 ledger paper."""

from stylelib import (A4, B5, BLACK, RED, Page, text_height, text_width, bgr)

# Book families: file-name prefix and the captions of the three amount columns
BOOK_FAMILIES = [
    ("a4現金出納帳", ("収入金額", "支出金額", "差引残高")),
    ("a4経費明細帳", ("受入金額", "支払金額", "差引残高")),
    ("a4銀行勘定帳", ("預入金額", "引出金額", "残　高")),
]

# Column pieces: file-name piece, with category column, category search heading
PIECES = [("_月分1", True, False), ("_月分2", False, False), ("_科目指定", True, True)]

BOOK_ROWS = 34          # rows 01..34: 33 entries and the marker row "次頁へ続く"
ROW_H = 7.0
LEFT, RIGHT = 15.0, 195.0
TABLE_TOP = 34.0
HEAD_H = 8.0


def _row_y(r, top, row_h, size):
    """Top of a text of the given size, vertically centred in body row r (from 1)."""
    return top + (r - 1) * row_h + (row_h - text_height(size)) / 2


def book_page(captions, with_category, category_search, font, theme):
    p = Page(A4)
    p.maxline(BOOK_ROWS)
    # With the all-books search on, "#NS" turns the title into the all-books caption; it must be
    # consumed before the "#tl" line, but the title already shows the book, so it is never drawn.
    p.hidden("#NS")

    # Columns: month, day, [category], description, income, expense, balance
    xs = [LEFT, 23.0, 31.0]
    if with_category:
        xs.append(59.0)
    xs += [121.0, 145.0, 169.0, RIGHT]
    heads = ["月", "日"] + (["科　目"] if with_category else []) + ["摘　　要"] + list(captions)
    body_top = TABLE_TOP + HEAD_H
    bottom = body_top + BOOK_ROWS * ROW_H

    # Shading first, then rules, then texts
    p.shade(LEFT, TABLE_TOP, RIGHT, body_top, theme.shade)
    for r in range(1, BOOK_ROWS):
        y = body_top + r * ROW_H
        p.line(LEFT, y, RIGHT, y, 0, theme.rule)
    p.grid(xs[1:-1], TABLE_TOP, bottom, 1, theme.rule)
    p.line(LEFT, body_top, RIGHT, body_top, 2, theme.rule)
    p.rect(LEFT, TABLE_TOP, RIGHT, bottom, 4, theme.rule)

    # Heading block
    p.text(LEFT, 9, "#OF", font.data, 11)
    p.line(LEFT, 15, 75, 15, 1, theme.rule)
    p.print_date(RIGHT, 9, "#Y/#M/#D", font.data, 9)
    # "#tl" pads the title with blanks so that its centre lies 14 full cells after the anchor
    title_size = 18
    cell = text_height(title_size)
    p.text(105 - 14 * cell, 15.5, "#tl", font.data, title_size, bold=True)
    p.double_rule(55, 155, 23.5, theme.rule)
    if category_search:
        # "#PY" reads "2024年度" for a whole year and "2024年4月" for one month
        p.text(105 - text_width("2026年度分", 11) / 2, 27, "#PY分", font.data, 11)
        p.text(LEFT, 27.5, "科目：#KF", font.data, 10)
    else:
        p.text(105 - text_width("2026年4月分", 11) / 2, 27, "#PY年#PM月分", font.data, 11)
    p.right(RIGHT, 27.5, "No.#pg", font.data, 10, 1.8)

    for (x1, x2), head in zip(zip(xs, xs[1:]), heads):
        p.in_cell(x1, x2, TABLE_TOP, HEAD_H, head, font.caption, 10)

    desc_x1 = xs[3] if with_category else xs[2]
    desc_limit = int((xs[-4] - desc_x1 - 2) // text_height(9))
    for r in range(1, BOOK_ROWS + 1):
        rr = f"{r:02d}"
        y10 = _row_y(r, body_top, ROW_H, 10)
        y9 = _row_y(r, body_top, ROW_H, 9)
        # "#ca_" gives "0401(月)" and "#cg_" gives "01(月)": two characters keep month and day
        p.text(19 - text_width("00", 10) / 2, y10, f"#ca_{rr}", font.data, 10, limit=2)
        p.text(27 - text_width("00", 10) / 2, y10, f"#cg_{rr}", font.data, 10, limit=2)
        if with_category:
            p.text(xs[2] + 1, y9, f"#ib_{rr}", font.data, 9,
                   limit=int((xs[3] - xs[2] - 2) // text_height(9)))
        p.text(desc_x1 + 1, y9, f"#ic_{rr}", font.data, 9, limit=desc_limit)
        # 13 characters ("1,234,567,890") fit the column; the balance shrinks by itself past 10
        p.right(xs[-3] - 1.2, y10, f"#id_{rr}", font.data, 10, 1.7)
        p.right(xs[-2] - 1.2, y10, f"#ie_{rr}", font.data, 10, 1.7)
        p.right(xs[-1] - 1.2, y10, f"#if_{rr}", font.data, 10, 1.7)
    return p


def book_pages(fonts, themes):
    pages = {}
    for prefix, captions in BOOK_FAMILIES:
        for piece, with_category, category_search in PIECES:
            for font in fonts:
                for theme in themes:
                    name = f"{prefix}{piece}{font.piece}{theme.letter}.sle"
                    pages[name] = book_page(captions, with_category, category_search, font, theme)
    return pages


# ---- Preprinted loose-leaf ledger paper (B5) --------------------------------------------------------
# Our own approximation of a printed ruling: everything but the data is preview-only, so that only
# the figures and texts print onto the real sheet.

LEDGER_INK = bgr(0, 110, 70)       # green ink of the ruling
LEDGER_RED = bgr(200, 40, 40)      # thousands rules in the digit boxes
BOX = 3.0                          # width of one digit box
DIGITS = 9                         # digit boxes per amount column
# The renderer's digit-box switch moves a number left by an amount that grows with its length
# (half a glyph per digit), which puts numbers of different lengths across the box rules. A negative
# pitch of one box width already puts one digit in each box, right-aligned, so the switch stays off.
DIGIT_BOX_SWITCH = 0


class Ledger:
    def __init__(self, title, cols, rows, row_h, top_boxes):
        """cols: list of (caption, width, role); roles: month, day, category, description, income,
        expense, balance. top_boxes: captions of the boxes above the table with their placeholder."""
        self.title, self.cols, self.rows, self.row_h, self.top_boxes = title, cols, rows, row_h, top_boxes


LEDGERS = {
    "コクヨ金銭出納帳_リ-101.sle": Ledger(
        "金　銭　出　納　帳",
        [("月", 7, "month"), ("日", 7, "day"), ("勘定科目", 20, "category"), ("摘　　　要", 43, "description"),
         ("収入金額", 27, "income"), ("支出金額", 27, "expense"), ("差引残高", 27, "balance")],
        30, 7.0, []),
    "コクヨ銀行勘定帳_リ-108.sle": Ledger(
        "銀　行　勘　定　帳",
        [("月", 7, "month"), ("日", 7, "day"), ("摘　　　要", 45, "description"), ("勘定科目", 18, "category"),
         ("預入金額", 27, "income"), ("引出金額", 27, "expense"), ("差引残高", 27, "balance")],
        28, 7.5, [("銀行名", "#NS")]),
    "コクヨ経費明細帳_リ-113.sle": Ledger(
        "経　費　明　細　帳",
        [("月", 7, "month"), ("日", 7, "day"), ("摘　　　要", 45, "description"), ("勘定科目", 18, "category"),
         ("入金金額", 27, "income"), ("出金金額", 27, "expense"), ("差引残高", 27, "balance")],
        32, 6.5, [("科目", "#KF")]),
}

LEDGER_LEFT = 16.0
LEDGER_HEAD_TOP = 24.0
LEDGER_HEAD_H = 10.0


def ledger_page(form, font):
    p = Page(B5)
    p.maxline(form.rows)
    left = LEDGER_LEFT
    xs = [left]
    for _, w, _ in form.cols:
        xs.append(xs[-1] + w)
    right = xs[-1]
    top = LEDGER_HEAD_TOP
    body_top = top + LEDGER_HEAD_H
    bottom = body_top + form.rows * form.row_h
    ink = LEDGER_INK

    # Ruling (preview only)
    for r in range(1, form.rows):
        y = body_top + r * form.row_h
        p.line(left, y, right, y, 0, ink, preview=1)
    for i, (_, _, role) in enumerate(form.cols):
        if role in ("income", "expense", "balance"):
            x2 = xs[i + 1]
            for k in range(1, DIGITS):
                x = x2 - k * BOX
                if k % 3 == 0:
                    p.line(x, body_top, x, bottom, 0, LEDGER_RED, preview=1)
                else:
                    p.line(x, body_top, x, bottom, 0, ink, "点線", preview=1)
    p.grid(xs[1:-1], top, bottom, 1, ink, preview=1)
    p.line(left, body_top, right, body_top, 1, ink, preview=1)
    p.rect(left, top, right, bottom, 4, ink, preview=1)
    p.rect(left - 1.2, top - 1.2, right + 1.2, bottom + 1.2, 0, ink, preview=1)
    # the year box above the month and day columns
    p.rect(left, top - 7, xs[2], top, 1, ink, preview=1)
    p.text(xs[2] + 1, top - 5.5, "年", font.caption, 9, colour=ink, preview=1)

    p.centred((left + right) / 2, 6, form.title, font.caption, 16, bold=True, colour=ink, preview=1)
    p.double_rule((left + right) / 2 - 40, (left + right) / 2 + 40, 13, ink, preview=1)
    p.text(right - 22, 7, "No.", font.caption, 10, colour=ink, preview=1)
    p.line(right - 16, 12, right, 12, 1, ink, preview=1)
    bx = xs[3]
    for caption, placeholder in form.top_boxes:
        p.rect(bx, top - 7, bx + 60, top - 1, 1, ink, preview=1)
        p.line(bx + 14, top - 7, bx + 14, top - 1, 1, ink, preview=1)
        p.in_cell(bx, bx + 14, top - 7, 6, caption, font.caption, 9, colour=ink, preview=1)
        p.text(bx + 16, top - 6, placeholder, font.data, 10)
    for (caption, _, _), x1, x2 in zip(form.cols, xs, xs[1:]):
        p.in_cell(x1, x2, top, LEDGER_HEAD_H, caption, font.caption, 9, colour=ink, preview=1)

    # Data (printed)
    # On ledger paper "#PY" is the year alone
    p.text(left + 1.5, top - 5.8, "#PY", font.data, 10)
    for r in range(1, form.rows + 1):
        rr = f"{r:02d}"
        y10 = _row_y(r, body_top, form.row_h, 10)
        y11 = _row_y(r, body_top, form.row_h, 11)
        y9 = _row_y(r, body_top, form.row_h, 9)
        for (_, w, role), x1, x2 in zip(form.cols, xs, xs[1:]):
            mid = (x1 + x2) / 2
            if role == "month":
                p.text(mid - text_width("00", 10) / 2, y10, f"#ca_{rr}", font.data, 10, limit=2)
            elif role == "day":
                p.text(mid - text_width("00", 10) / 2, y10, f"#cg_{rr}", font.data, 10, limit=2)
            elif role == "category":
                p.text(x1 + 1, y9, f"#ib_{rr}", font.data, 9, limit=int((w - 2) // text_height(9)))
            elif role == "description":
                p.text(x1 + 1, y9, f"#ic_{rr}", font.data, 9, limit=int((w - 2) // text_height(9)))
            else:
                kind = {"income": "#cd_", "expense": "#ce_", "balance": "#cf_"}[role]
                # one digit per box: the anchor is the right edge of the last box
                p.text(x2 + (BOX - text_width("0", 11)) / 2, y11, f"{kind}{rr}", font.data, 11,
                       pitch=-BOX, digitbox=DIGIT_BOX_SWITCH)
    return p


def ledger_pages(font):
    return {name: ledger_page(form, font) for name, form in LEDGERS.items()}
