"""Monthly lists, the income/expense summary, the balance list, the bar graph and the denomination
calculator's page."""

from stylelib import (A4, B4, BLACK, GOTHIC, PGOTHIC, Page, bgr, text_height, text_width)

# ---- Monthly lists (categories or descriptions x twelve months + year total), landscape ---------------

# paper, level piece -> (left, label width, month width, total width, rows, row height, figure size, pitch)
LIST_GEOMETRY = {
    ("a4", "_科目"): (12.5, 30.0, 18.0, 26.0, 30, 5.5, 9, 1.7),
    ("a4", "_摘要"): (11.5, 38.0, 17.5, 26.0, 30, 5.5, 9, 1.7),
    ("b4", "_科目"): (9.0, 40.0, 23.0, 30.0, 35, 6.0, 10, 2.1),
    ("b4", "_摘要"): (10.0, 50.0, 22.0, 30.0, 35, 6.0, 10, 2.1),
}
LIST_LABEL_CAPTION = {"_科目": "科　目", "_摘要": "摘　要"}


def list_page(paper_piece, level, font, theme):
    left, label_w, month_w, total_w, rows, row_h, size, pitch = LIST_GEOMETRY[(paper_piece, level)]
    paper = A4 if paper_piece == "a4" else B4
    p = Page(paper, landscape=True)
    p.maxline(rows)
    xs = [left, left + label_w] + [left + label_w + k * month_w for k in range(1, 13)]
    xs.append(xs[-1] + total_w)
    right = xs[-1]
    centre = (left + right) / 2
    top = 24.0 if paper == A4 else 26.0
    head_h = row_h + 1.5
    body_top = top + head_h
    bottom = body_top + rows * row_h

    p.shade(left, top, right, body_top, theme.shade)
    for r in range(2, rows + 1, 2):
        y = body_top + (r - 1) * row_h
        p.shade(left, y, right, y + row_h, theme.band)
    for r in range(1, rows):
        y = body_top + r * row_h
        p.line(left, y, right, y, 0, theme.rule)
    p.grid(xs[1:-2], top, bottom, 0, theme.rule)
    p.grid([xs[1], xs[-2]], top, bottom, 1, theme.rule)  # label and year-total columns stand apart
    p.line(left, body_top, right, body_top, 2, theme.rule)
    p.rect(left, top, right, bottom, 4, theme.rule)

    title_size = 16 if paper == A4 else 18
    # "#TL" is "月別科目一覧表" or a category + "明細表": about seven characters
    p.text(centre - 3.5 * text_height(title_size), 8, "#TL", font.data, title_size, bold=True)
    p.double_rule(centre - 40, centre + 40, 8 + text_height(title_size) + 1.8, theme.rule)
    p.text(left, 9, "#OF", font.data, 11)
    p.text(left, top - 6, "期間：#PY", font.data, 10)
    p.right(right, top - 6, "No.#pg", font.data, 10, 1.8)
    p.print_date(right, 9, "#Y/#M/#D", font.data, 9)

    # Header row (row 00): fixed caption over the labels, month captions ("4月度") and "科目年間計"
    p.in_cell(xs[0], xs[1], top, head_h, LIST_LABEL_CAPTION[level], font.caption, size)
    head_y = top + (head_h - text_height(size)) / 2
    for k in range(12):
        mid = (xs[k + 1] + xs[k + 2]) / 2
        p.text(mid - 1.5 * text_height(size), head_y, f"#k{chr(ord('b') + k)}_00", font.data, size)
    p.text((xs[-2] + xs[-1]) / 2 - 2.5 * text_height(size), head_y, "#kn_00", font.data, size)

    label_limit = int((label_w - 2) // text_height(size))
    for r in range(1, rows + 1):
        rr = f"{r:02d}"
        y = body_top + (r - 1) * row_h + (row_h - text_height(size)) / 2
        p.text(xs[0] + 1, y, f"#ka_{rr}", font.data, size, limit=label_limit)
        for k in range(12):
            p.right(xs[k + 2] - 0.8, y, f"#k{chr(ord('b') + k)}_{rr}", font.data, size, pitch)
        # the year total is never shrunk by the program: a slightly closer pitch keeps 13 characters in
        p.right(xs[-1] - 1.5, y, f"#kn_{rr}", font.data, size, round(pitch * 0.9, 2))
    return p


def list_pages(fonts, themes):
    pages = {}
    for paper_piece in ("a4", "b4"):
        for level in ("_科目", "_摘要"):
            for font in fonts:
                for theme in themes:
                    name = f"{paper_piece}月別一覧表{level}{font.piece}{theme.letter}.slf"
                    pages[name] = list_page(paper_piece, level, font, theme)
    return pages


# ---- Shared pieces of the single-page reports ----------------------------------------------------------

SHADE = bgr(217, 217, 217)
BAND = bgr(242, 242, 242)


def title_block(p, title, centre, size=18, y=12.0):
    p.centred(centre, y, title, PGOTHIC, size, bold=True)
    w = text_width(title, size) / 2 + 8
    p.double_rule(centre - w, centre + w, y + text_height(size) + 2)


# ---- 入出金集計表 ------------------------------------------------------------------------------------------

def summary_page():
    p = Page(A4)
    left, right = 15.0, 195.0
    xs = [left, 39.0] + [39.0 + 26 * k for k in range(1, 7)]
    heads = ["年　月", "収入金額", "収入累計", "支出金額", "支出累計", "差引金額", "差引累計"]
    # month placeholders of each column; row 13 (the year) repeats the running totals
    keys = ["#income", "#rincome", "#expense", "#rexpense", "#sagaku", "#rsagaku"]
    top, head_h, row_h = 44.0, 12.0, 15.0
    body_top = top + head_h
    bottom = body_top + 13 * row_h

    p.shade(left, top, right, body_top, SHADE)
    for r in range(2, 13, 2):
        p.shade(left, body_top + (r - 1) * row_h, right, body_top + r * row_h, BAND)
    p.shade(left, bottom - row_h, right, bottom, SHADE)
    for r in range(1, 13):
        p.line(left, body_top + r * row_h, right, body_top + r * row_h, 0)
    p.double_rule(left, right, bottom - row_h - 0.8)
    p.grid(xs[1:-1], top, bottom, 1)
    p.line(left, body_top, right, body_top, 2)
    p.rect(left, top, right, bottom, 4)

    title_block(p, "入出金集計表", 105)
    p.text(left, 32, "帳簿：#notesname", GOTHIC, 11)
    # "#range" becomes "2026年04月01日～2027年03月31日"
    p.text(right - text_width("2026年04月01日～2027年03月31日", 10), 32.5, "#range", GOTHIC, 10)
    p.print_date(right, 8, "#date", GOTHIC, 9)

    for (x1, x2), head in zip(zip(xs, xs[1:]), heads):
        p.in_cell(x1, x2, top, head_h, head, PGOTHIC, 10)
    for r in range(1, 14):
        kk = f"{r:02d}"
        y = body_top + (r - 1) * row_h + (row_h - text_height(10)) / 2
        if r <= 12:
            # centred as the date it becomes ("2024年04月"), not as the longer placeholder
            p.text((xs[0] + xs[1]) / 2 - text_width("2024年04月", 10) / 2, y, f"#y{kk}年#m{kk}月", GOTHIC, 10)
        else:
            p.in_cell(xs[0], xs[1], body_top + 12 * row_h, row_h, "年間合計", PGOTHIC, 10, bold=True)
        for key, x2 in zip(keys, xs[2:]):
            p.right(x2 - 1.5, y, f"{key}{kk}", GOTHIC, 10, 1.9, bold=(r == 13))
    return p


# ---- 月別帳簿別残高一覧表 ----------------------------------------------------------------------------------

BALANCE_ROWS = 56


def balance_page():
    p = Page(A4)
    top, head_h, row_h = 38.0, 8.0, 7.5
    per_block = BALANCE_ROWS // 2
    body_top = top + head_h
    bottom = body_top + per_block * row_h
    blocks = [(15.0, 72.0, 102.0), (108.0, 165.0, 195.0)]

    title_block(p, "月別帳簿別残高一覧表", 105)
    # "#range" becomes "2026年04月01日～2026年04月30日"
    p.text(105 - text_width("2026年04月01日～2026年04月30日", 10) / 2, 27, "#range", GOTHIC, 10)
    p.print_date(195, 8, "#date", GOTHIC, 9)
    p.right(195, 31, "No.#pg", GOTHIC, 10, 1.8)

    for x1, xm, x2 in blocks:
        p.shade(x1, top, x2, body_top, SHADE)
        for r in range(2, per_block + 1, 2):
            p.shade(x1, body_top + (r - 1) * row_h, x2, body_top + r * row_h, BAND)
        for r in range(1, per_block):
            p.line(x1, body_top + r * row_h, x2, body_top + r * row_h, 0)
        p.line(xm, top, xm, bottom, 1)
        p.line(x1, body_top, x2, body_top, 2)
        p.rect(x1, top, x2, bottom, 4)
        p.in_cell(x1, xm, top, head_h, "区分｜帳簿名", PGOTHIC, 10)
        p.in_cell(xm, x2, top, head_h, "残　高", PGOTHIC, 10)
    for k in range(1, BALANCE_ROWS + 1):
        x1, xm, x2 = blocks[(k - 1) // per_block]
        r = (k - 1) % per_block
        y = body_top + r * row_h + (row_h - text_height(10)) / 2
        p.text(x1 + 1.5, y + 0.2, f"#notename{k:02d}", GOTHIC, 9, limit=int((xm - x1 - 3) // text_height(9)))
        p.right(x2 - 1.5, y, f"#notezan{k:02d}", GOTHIC, 10, 1.9)

    # The listed book's month totals
    ty, th = 262.0, 7.0
    xs = [15.0, 75.0, 115.0, 155.0, 195.0]
    p.shade(15, ty, 195, ty + th, SHADE)
    p.grid(xs[1:-1], ty, ty + 2 * th, 1)
    p.line(15, ty + th, 195, ty + th, 1)
    p.rect(15, ty, 195, ty + 2 * th, 4)
    for (x1, x2), head in zip(zip(xs, xs[1:]), ["帳　簿", "入金合計", "出金合計", "差　引"]):
        p.in_cell(x1, x2, ty, th, head, PGOTHIC, 10)
    vy = ty + th + (th - text_height(10)) / 2
    # the short book title in the regular size, a long one smaller: only one of the two is filled
    p.text(16.5, vy, "#notetitle_m", GOTHIC, 10)
    p.text(16.5, ty + th + (th - text_height(7)) / 2, "#notetitle_s", GOTHIC, 7)
    p.right(115 - 1.5, vy, "#income", GOTHIC, 10, 1.9)
    p.right(155 - 1.5, vy, "#expense", GOTHIC, 10, 1.9)
    p.right(195 - 1.5, vy, "#sagaku", GOTHIC, 10, 1.9)
    return p


def table_frame(p, title, xs, cond_y, cond_limit, top, head_h, row_h, rows, heads, head_size, title_size=18):
    """A page that is one table: the title, "#cond", the print date and the page number above it, the
    shaded heading row with its captions, then `rows` banded rows between rules."""
    left, right = xs[0], xs[-1]
    body_top = top + head_h
    bottom = body_top + rows * row_h
    title_block(p, title, (left + right) / 2, size=title_size)
    p.text(left, cond_y, "#cond", GOTHIC, 9, limit=cond_limit)
    p.print_date(right, 8, "#date", GOTHIC, 9)
    p.right(right, cond_y, "No.#pg", GOTHIC, 10, 1.8)
    p.shade(left, top, right, body_top, SHADE)
    for r in range(2, rows + 1, 2):
        p.shade(left, body_top + (r - 1) * row_h, right, body_top + r * row_h, BAND)
    for r in range(1, rows):
        p.line(left, body_top + r * row_h, right, body_top + r * row_h, 0)
    p.grid(xs[1:-1], top, bottom, 1)
    p.line(left, body_top, right, body_top, 2)
    p.rect(left, top, right, bottom, 4)
    for (x1, x2), head in zip(zip(xs, xs[1:]), heads):
        p.in_cell(x1, x2, top, head_h, head, PGOTHIC, head_size)


# ---- 詳細検索結果 (A4 portrait) ----------------------------------------------------------------------------
# Rows #sd/#sb/#sk/#st/#si/#se 01..SEARCH_ROWS; the totals row is filled on the last page only.

SEARCH_ROWS = 32


def search_page():
    p = Page(A4)
    top, head_h, row_h = 34.0, 8.0, 6.8
    body_top = top + head_h
    bottom = body_top + SEARCH_ROWS * row_h
    xs = [12.0, 34.0, 66.0, 94.0, 152.0, 175.0, 198.0]

    # "#cond" becomes the conditions searched, "期間 2026/04/01～2026/09/30 金額 1,000～ 文字 ガス"
    table_frame(p, "詳細検索結果", xs, 27, 70, top, head_h, row_h, SEARCH_ROWS,
                ["日　付", "帳　簿", "科　目", "摘　要", "収　入", "支　出"], 10)
    for k in range(1, SEARCH_ROWS + 1):
        y = body_top + (k - 1) * row_h + (row_h - text_height(9)) / 2
        p.text(xs[0] + 1.2, y, f"#sd{k:02d}", GOTHIC, 9)
        p.text(xs[1] + 1.2, y, f"#sb{k:02d}", GOTHIC, 8, limit=int((xs[2] - xs[1] - 2) // text_height(8)))
        p.text(xs[2] + 1.2, y, f"#sk{k:02d}", GOTHIC, 8, limit=int((xs[3] - xs[2] - 2) // text_height(8)))
        p.text(xs[3] + 1.2, y, f"#st{k:02d}", GOTHIC, 8, limit=int((xs[4] - xs[3] - 2) // text_height(8)))
        p.right(xs[5] - 1.2, y, f"#si{k:02d}", GOTHIC, 9, 1.7)
        p.right(xs[6] - 1.2, y, f"#se{k:02d}", GOTHIC, 9, 1.7)

    ty, th = bottom + 3.0, 8.0
    p.shade(xs[3], ty, xs[4], ty + th, SHADE)
    p.grid(xs[4:-1], ty, ty + th, 1)
    p.rect(xs[3], ty, xs[-1], ty + th, 4)
    p.in_cell(xs[3], xs[4], ty, th, "#totalcaption", PGOTHIC, 10)
    vy = ty + (th - text_height(10)) / 2
    p.right(xs[5] - 1.2, vy, "#income", GOTHIC, 10, 1.8)
    p.right(xs[6] - 1.2, vy, "#expense", GOTHIC, 10, 1.8)
    return p


# ---- 変更履歴 (A4 landscape) ------------------------------------------------------------------------------
# Rows #hn/#ht/#ho/#hu/#hl/#hb/#ha 01..HISTORY_ROWS; "次頁へ続く" under the table on all pages but the last.

HISTORY_ROWS = 24


def history_page():
    p = Page(A4, landscape=True)
    top, head_h, row_h = 32.0, 7.0, 6.4
    body_top = top + head_h
    bottom = body_top + HISTORY_ROWS * row_h
    xs = [10.0, 22.0, 52.0, 66.0, 96.0, 110.0, 198.5, 287.0]

    # "#cond" becomes the filter and the chain's state, "操作 すべて　改ざんは検出されていません"
    table_frame(p, "変更履歴", xs, 25, 100, top, head_h, row_h, HISTORY_ROWS,
                ["番号", "日　時", "操作", "利用者", "遅延", "変　更　前", "変　更　後"], 9)
    for k in range(1, HISTORY_ROWS + 1):
        y = body_top + (k - 1) * row_h + (row_h - text_height(7)) / 2
        p.right(xs[1] - 1.2, y, f"#hn{k:02d}", GOTHIC, 7, 1.3)
        for col, key in ((1, "#ht"), (2, "#ho"), (3, "#hu"), (4, "#hl"), (5, "#hb"), (6, "#ha")):
            limit = int((xs[col + 1] - xs[col] - 2) // text_height(7))
            if key == "#ht":
                limit = 19  # "yyyy/MM/dd HH:mm:ss" is half-width throughout
            p.text(xs[col] + 1.0, y, f"{key}{k:02d}", GOTHIC, 7, limit=limit)
    p.text(287 - text_width("次頁へ続く", 9), bottom + 2.5, "#totalcaption", GOTHIC, 9)
    return p


# ---- 決算書 (A4 portrait) ---------------------------------------------------------------------------------
# Rows #xn/#xl/#xa/#xb/#xc/#xd 01..TAX_ROWS: the form's number, the line, its amount; then the monthly table of
# page 2 under its own heading row (month, sales, purchases). Drawn in the form's order and wording, not
# as a copy of the form.

TAX_ROWS = 54


def tax_page():
    p = Page(A4)
    top, head_h, row_h = 30.0, 7.0, 4.5
    body_top = top + head_h
    bottom = body_top + TAX_ROWS * row_h
    xs = [25.0, 35.0, 105.0, 145.0, 185.0]

    # "#cond" becomes the fiscal year and the book, "2024年度　全帳簿"
    table_frame(p, "青色申告決算書（一般用）　損益計算書", xs, 24, 60, top, head_h, row_h, TAX_ROWS,
                ["", "科　目", "金　額（円）", ""], 9, title_size=16)
    for k in range(1, TAX_ROWS + 1):
        y = body_top + (k - 1) * row_h + (row_h - text_height(8)) / 2
        p.text(xs[0] + 1.5, y, f"#xn{k:02d}", GOTHIC, 8)
        p.text(xs[1] + 1.2, y, f"#xl{k:02d}", GOTHIC, 8, limit=int((xs[2] - xs[1] - 2) // text_height(8)))
        p.right(xs[3] - 1.2, y, f"#xa{k:02d}", GOTHIC, 8, 1.5)
        p.right(xs[4] - 1.2, y, f"#xb{k:02d}", GOTHIC, 8, 1.5)
        # captions over the two amount columns (the monthly table's heading), left-aligned: a pitched
        # text would crowd full-width characters
        p.text(xs[2] + 1.2, y, f"#xc{k:02d}", GOTHIC, 8, limit=int((xs[3] - xs[2] - 2) // text_height(8)))
        p.text(xs[3] + 1.2, y, f"#xd{k:02d}", GOTHIC, 8, limit=int((xs[4] - xs[3] - 2) // text_height(8)))
    p.text(185 - text_width("次頁へ続く", 9), bottom + 2.5, "#totalcaption", GOTHIC, 9)
    return p


# ---- 入出金集計グラフ (A4 landscape) ------------------------------------------------------------------------
# The program appends the bars: month K spans x = q .. q + 22 with q = 20 + 22 (K - 1), income bar
# q+2 .. q+10, expense bar q+12 .. q+20, base line y = 155, full scale 125 mm (top y = 30).

INCOME_INK = 12615808    # RGB(128, 128, 192), the colour of the appended income bars
EXPENSE_INK = 8421440    # RGB(64, 128, 128)
GRAPH_LEFT, GRAPH_RIGHT, GRAPH_TOP, GRAPH_BASE = 20.0, 284.0, 30.0, 155.0


def graph_page():
    p = Page(A4, landscape=True)
    grid_ink = bgr(160, 160, 160)
    centre = (GRAPH_LEFT + GRAPH_RIGHT) / 2
    table_left = 3.0
    rows = [("年　月", None), ("収入金額", "#inc"), ("支出金額", "#exp"), ("差引金額", "#sag"),
            ("収入累計", "#rinc"), ("支出累計", "#rexp"), ("差引累計", "#rsag")]
    t_top, row_h = 157.0, 6.0
    t_bottom = t_top + len(rows) * row_h

    # figure table shading under the plot
    p.shade(table_left, t_top, GRAPH_RIGHT, t_top + row_h, SHADE)
    p.shade(table_left, t_top + row_h, GRAPH_LEFT, t_bottom, SHADE)
    for k in range(12):
        if k % 2:
            q = GRAPH_LEFT + 22 * k
            p.shade(q, GRAPH_TOP, q + 22, GRAPH_BASE, BAND)

    # plot: scale lines every quarter of full scale, month columns
    for i in range(1, 4):
        y = GRAPH_BASE - 125 * i / 4
        p.line(GRAPH_LEFT, y, GRAPH_RIGHT, y, 0, grid_ink, "点線")
    p.line(GRAPH_LEFT, GRAPH_TOP, GRAPH_RIGHT, GRAPH_TOP, 0, grid_ink)
    p.grid([GRAPH_LEFT + 22 * k for k in range(1, 12)], t_top, t_bottom, 0)
    p.line(GRAPH_LEFT, GRAPH_TOP, GRAPH_LEFT, t_bottom, 2)
    p.line(GRAPH_RIGHT, GRAPH_TOP, GRAPH_RIGHT, t_bottom, 1)
    for i in range(5):
        y = GRAPH_BASE - 125 * i / 4
        p.line(GRAPH_LEFT - 1.5, y, GRAPH_LEFT, y, 1)
        label = f"{25 * i}%"
        p.right(GRAPH_LEFT - 2, y - text_height(8) / 2, label, GOTHIC, 8, 1.45)
    # table rules
    for i in range(1, len(rows)):
        p.line(table_left, t_top + i * row_h, GRAPH_RIGHT, t_top + i * row_h, 0)
    p.line(GRAPH_LEFT, t_top + row_h, GRAPH_RIGHT, t_top + row_h, 1)
    p.line(table_left, t_top + 4 * row_h, GRAPH_RIGHT, t_top + 4 * row_h, 1)
    p.rect(table_left, t_top, GRAPH_RIGHT, t_bottom, 4)
    p.line(GRAPH_LEFT, GRAPH_BASE, GRAPH_RIGHT, GRAPH_BASE, 4)

    # headings
    p.centred(centre, 7, "入出金集計グラフ", PGOTHIC, 16, bold=True)
    p.double_rule(centre - 40, centre + 40, 7 + text_height(16) + 1.8)
    p.text(GRAPH_LEFT, 18.5, "帳簿：#notename", GOTHIC, 10)
    p.text(GRAPH_LEFT, 23.5, "期間：#PY", GOTHIC, 9)
    p.print_date(GRAPH_RIGHT, 7, "#date", GOTHIC, 9)
    # legend, in the colours of the appended bars
    lx = GRAPH_RIGHT - 62
    p.rrect(lx, 21.5, lx + 6, 25.5, INCOME_INK, INCOME_INK, "枠")
    p.text(lx + 8, 21.8, "収入金額", PGOTHIC, 9)
    p.rrect(lx + 30, 21.5, lx + 36, 25.5, EXPENSE_INK, EXPENSE_INK, "枠")
    p.text(lx + 38, 21.8, "支出金額", PGOTHIC, 9)

    size, pitch = 8, 1.5
    for i, (label, key) in enumerate(rows):
        y = t_top + i * row_h + (row_h - text_height(size)) / 2
        p.text(table_left + 1.5, y, label, PGOTHIC, size)
        for k in range(1, 13):
            kk = f"{k:02d}"
            q = GRAPH_LEFT + 22 * (k - 1)
            if key is None:
                p.text(q + 11 - text_width("2024年04月", size) / 2, y, f"#y{kk}年#m{kk}月", GOTHIC, size)
            else:
                p.right(q + 21, y, f"{key}{kk}", GOTHIC, size, pitch)
    return p


# ---- 金種計算A4 (the denomination calculator's page) -------------------------------------------------------
# The calculator fills only the first placeholder of a line: every placeholder has its own line.

DENOMINATIONS = ["10000円札", "5000円札", "2000円札", "1000円札", "500円硬貨", "100円硬貨", "50円硬貨",
                 "10円硬貨", "5円硬貨", "1円硬貨"]


def calculator_page():
    p = Page(A4)
    xs = [30.0, 80.0, 125.0, 180.0]
    top, head_h, row_h, total_h = 62.0, 12.0, 16.0, 18.0
    body_top = top + head_h
    body_bottom = body_top + 10 * row_h
    bottom = body_bottom + total_h

    p.shade(xs[0], top, xs[-1], body_top, SHADE)
    p.shade(xs[0], body_bottom, xs[-1], bottom, SHADE)
    for r in range(1, 10):
        p.line(xs[0], body_top + r * row_h, xs[-1], body_top + r * row_h, 1)
    p.line(xs[0], body_top + 4 * row_h, xs[-1], body_top + 4 * row_h, 2)  # notes above, coins below
    p.line(xs[1], top, xs[1], body_bottom, 1)  # the total's caption spans the first two columns
    p.line(xs[2], top, xs[2], bottom, 1)
    p.line(xs[0], body_top, xs[-1], body_top, 2)
    p.double_rule(xs[0], xs[-1], body_bottom - 0.8)
    p.rect(xs[0], top, xs[-1], bottom, 5)

    title_block(p, "金 種 計 算 表", 105, size=20, y=20.0)

    # date line: era year, month, day, weekday, each placeholder on its own line
    size = 12
    cell, half = text_height(size), text_height(size) / 2
    x, y = 118.0, 44.0
    for piece, width in [("#tb", 3 * cell), ("年", cell), ("#tm", 2 * half), ("月", cell), ("#td", 2 * half),
                         ("日", cell), ("（", cell), ("#te", cell), ("）", cell)]:
        p.text(x, y, piece, GOTHIC, size)
        x += width
    p.line(118, y + cell + 1.2, xs[-1], y + cell + 1.2, 1)
    x, y = 150.0, 51.0
    for piece, width in [("（西暦", 2 * text_height(9) + text_height(9)), ("#ty", 2 * text_height(9)),
                         ("年）", 2 * text_height(9))]:
        p.text(x, y, piece, GOTHIC, 9)
        x += width

    for (x1, x2), head in zip(zip(xs, xs[1:]), ["金　種", "枚　数", "金　額"]):
        p.in_cell(x1, x2, top, head_h, head, PGOTHIC, 12, bold=True)
    fig_size, fig_pitch = 14, 2.6
    for k, caption in enumerate(DENOMINATIONS, start=1):
        ry = body_top + (k - 1) * row_h
        p.text(xs[0] + 6, ry + (row_h - text_height(12)) / 2, caption, PGOTHIC, 12)
        fy = ry + (row_h - text_height(fig_size)) / 2
        p.right(xs[2] - 8, fy, f"#m_{k:02d}", GOTHIC, fig_size, fig_pitch)
        p.text(xs[2] - 6.5, ry + (row_h - text_height(11)) / 2 + 0.4, "枚", GOTHIC, 11)
        p.right(xs[3] - 8, fy, f"#z_{k:02d}", GOTHIC, fig_size, fig_pitch)
        p.text(xs[3] - 6.5, ry + (row_h - text_height(11)) / 2 + 0.4, "円", GOTHIC, 11)
    p.in_cell(xs[0], xs[2], body_bottom, total_h, "合　　計", PGOTHIC, 14, bold=True)
    p.right(xs[3] - 8, body_bottom + (total_h - text_height(16)) / 2, "#total", GOTHIC, 16, 3.0, bold=True)
    p.text(xs[3] - 6.5, body_bottom + (total_h - text_height(12)) / 2 + 0.5, "円", GOTHIC, 12, bold=True)
    return p


def single_pages():
    return {
        "入出金集計表.sle": summary_page(),
        "月別帳簿別残高一覧表.sle": balance_page(),
        "詳細検索結果.sle": search_page(),
        "変更履歴.sle": history_page(),
        "決算書.sle": tax_page(),
        "入出金集計グラフ.sle": graph_page(),
        "金種計算A4.sle": calculator_page(),
    }
