#!/usr/bin/env python3
"""Fills copies of the templates with made-up figures, for looking at a layout before the program's
own page composition can print it.

    python3 tools/stylegen/preview_samples.py OUTDIR [STYLE ...]

Writes OUTDIR/NAME (filled copy, same encoding) for each template; render them with
`zenicho5-cli render OUTDIR/NAME --out x.png [--preview]`. The filling follows the composition's
rules closely enough to judge widths and alignment (long values, the next-page marker row, the
appended graph bars); it is not the program's composition.
"""

import os
import re
import sys

sys.dont_write_bytecode = True  # keep the source folder clean

HERE = os.path.dirname(os.path.abspath(__file__))
STYLE_DIR = os.path.join(HERE, "..", "..", "data", "style")

TODAY = {"#date": "2026/12/15", "#Y": "2026", "#M": "12", "#D": "15", "#W": "火"}

BOOK_ROWS = [
    ["", "", "■前月繰越", "", "", "1,250,000"],
    ["04月01日(月)", "売上高", "店頭売上　4月1日分", "86,400", "", "1,336,400"],
    ["", "仕入高", "青果卸　山田商店", "", "52,380", "1,284,020"],
    ["04月02日(火)", "旅費交通費", "電車代　打合せ（新宿～横浜）往復", "", "1,240", "1,282,780"],
    ["04月03日(水)", "通信費", "携帯電話料金 3月分", "", "12,345", "1,270,435"],
    ["04月05日(金)", "消耗品費", "コピー用紙 A4 10箱・トナー", "", "48,600", "1,221,835"],
    ["04月08日(月)", "売上高", "店頭売上", "1,234,567,890", "", "2,456,402,725"],
    ["04月10日(水)", "支払手数料", "振込手数料", "", "770", "-12,345,678,901"],
]


def fields(line):
    return line.split(";")[:-1]


def set_field(line, value, n):
    f = fields(line)
    f[n - 1] = value
    return "".join(x + ";" for x in f)


def replace_first(line, ph, value):
    return line.replace(ph, value, 1)


def book_rows(n):
    rows = list(BOOK_ROWS)
    k = 0
    while len(rows) < n:
        k += 1
        day = 10 + k // 3
        rows.append([f"04月{day:02d}日(木)" if k % 3 == 1 else "", ["売上高", "雑費", "水道光熱費"][k % 3],
                     f"取引 {k} 件目の摘要", f"{k * 1234:,}" if k % 3 == 0 else "", "" if k % 3 == 0 else f"{k * 987:,}",
                     f"{1_000_000 + k * 2222:,}"])
    return rows


def fill_book(lines, ledger):
    maxline = 0
    for i, l in enumerate(lines[1:], start=1):
        if "#maxline=" in l:
            t = fields(l)[19]
            maxline = int(t[9:])
            lines[i] = replace_first(l, t, "")
            break
    m = maxline - 1
    rows = [["", "", "", "", "", ""]] + book_rows(m) + [["", "", "   次頁へ続く", "", "", "0"]]
    if ledger:
        rows = [r[:3] + [x.replace(",", "") for x in r[3:]] for r in rows]
    pagewide = dict(TODAY)
    pagewide.update({"#OF": "株式会社 山田商店", "#NS": "", "#tl": " " * 23 + "現金出納帳", "#PY": "2026" if ledger else "2026",
                     "#PM月分": "", "#PM": "4", "#pg": "1", "#KF": "旅費交通費"})
    out = []
    for l in lines:
        l = l.replace("科目別一覧表", "銀行勘定帳", 1)
        if "#" in l:
            for ph in ["#Y", "#M", "#D", "#W", "#OF", "#NS", "#tl", "#PY", "#PM", "#pg", "#KF"]:
                l = replace_first(l, ph, pagewide[ph])
        m_ = re.search(r"#(i[a-f]|c[a-g])_(\d\d)", l)
        if m_:
            kind, r = m_.group(1), int(m_.group(2))
            row = rows[r] if r < len(rows) else [""] * 6
            date = row[0]
            value = {
                "ia": date.split("(")[0], "ib": row[1], "ic": row[2], "id": row[3], "ie": row[4], "if": row[5],
                "ca": date.replace("月", "", 1).replace("日", "", 1), "cd": row[3], "ce": row[4],
                "cf": row[5].replace("-", ""), "cg": date.split("月", 1)[-1].replace("日", "", 1) if date else "",
            }[kind]
            if kind in ("if", "cf") and "-" in row[5]:
                l = set_field(l, "255", 19)
            if kind == "if" and len(value) > 10:
                l = set_field(set_field(l, "9", 15), "-1.6", 18)
            l = replace_first(l, m_.group(0), value)
        out.append(l)
    return out


MONTHS = ["4月度", "5月度", "6月度", "7月度", "8月度", "9月度", "10月度", "11月度", "12月度", "1月度", "2月度", "3月度"]


def fill_list(lines, b4):
    maxline = 0
    for i, l in enumerate(lines[1:], start=1):
        if "#maxline=" in l:
            t = fields(l)[19]
            maxline = int(t[9:])
            lines[i] = replace_first(l, t, "")
            break
    rows = [[""] + MONTHS + ["科目年間計"]]
    labels = ["売上高", "雑収入", "　[合　計]", "仕入高", "旅費交通費", "通信費", "水道光熱費", "支払手数料・振込"]
    for r in range(1, maxline + 1):
        label = labels[r % len(labels)] if r <= 12 else (f"科目その{r}" if r < maxline else "■差引")
        vals = [f"{(r * 7919 * (k + 1)) % 9_000_000:,}" for k in range(12)]
        if r == 2:
            vals[3], vals[4] = "1,234,567,890", "-12,345,678"
        rows.append([label] + vals + [f"{r * 98_765_432:,}"])
    size_table = {10: ("10", "-2.1") if b4 else ("9", "-1.7"), 11: ("10", "-2") if b4 else ("9", "-1.5"),
                  12: ("10", "-1.7") if b4 else ("8", "-1.3"), 13: ("10", "-1.7") if b4 else ("8", "-1.3")}
    out = []
    for l in lines:
        if "#" in l:
            for ph, v in list(TODAY.items()) + [("#OF", "株式会社 山田商店"), ("#PY", "2026/04/01～2027/03/31"),
                                                ("#pg", "1"), ("#TL", "月別科目一覧表")]:
                l = replace_first(l, ph, v)
        m_ = re.search(r"#k([a-n])_(\d\d)", l)
        if m_:
            k = ord(m_.group(1)) - ord("a")
            value = rows[int(m_.group(2))][k]
            if 1 <= k <= 12 and len(value) in size_table:
                s, p = size_table[len(value)]
                l = set_field(set_field(l, s, 15), p, 18)
            if k >= 1 and "-" in value:
                l = set_field(l, "255", 19)
            l = replace_first(l, m_.group(0), value)
        out.append(l)
    return out


def fill_reports(lines, name):
    values = {"#TL": "月別科目一覧表", "#range": "2026年04月01日～2027年03月31日", "#notesname": "全帳簿",
              "#notename": "全帳簿", "#PY": "2026/04/01～2027/03/31", "#pg": "1",
              "#notetitle_m": "現金出納帳", "#notetitle_s": "", "#income": "1,320,967",
              "#expense": "845,210", "#sagaku": "475,757"}
    inc = [412_000, 380_500, 1_250_000, 0, 96_000, 530_000, 610_000, 75_400, 1, 880_000, 420_000, 12_345_678]
    exp = [300_000, 455_000, 210_000, 80_000, 0, 330_000, 720_000, 64_000, 120_000, 50_000, 990_000, 2_000_000]
    graph_max = max(inc + exp)
    ri = re_ = 0
    for k in range(1, 13):
        kk = f"{k:02d}"
        ri += inc[k - 1]
        re_ += exp[k - 1]
        y, mo = (2026, k + 3) if k <= 9 else (2027, k - 9)
        for key, v in [("income", inc[k - 1]), ("rincome", ri), ("expense", exp[k - 1]), ("rexpense", re_),
                       ("sagaku", inc[k - 1] - exp[k - 1]), ("rsagaku", ri - re_)]:
            values[f"#{key}{kk}"] = f"{v:,}"
        for short, key in [("inc", "income"), ("rinc", "rincome"), ("exp", "expense"), ("rexp", "rexpense"),
                           ("sag", "sagaku"), ("rsag", "rsagaku")]:
            values[f"#{short}{kk}"] = values[f"#{key}{kk}"]
        values[f"#y{kk}"], values[f"#m{kk}"] = str(y), f"{mo:02d}"
    for key, src in [("income", "rincome12"), ("rincome", "rincome12"), ("expense", "rexpense12"),
                     ("rexpense", "rexpense12"), ("sagaku", "rsagaku12"), ("rsagaku", "rsagaku12")]:
        values[f"#{key}13"] = values[f"#{src}"]
    books = ["現金|現金出納帳", "小口|予備", "小口|営業部 小口現金", "預金|みずほ銀行 普通 1234567", "預金|ゆうちょ"]
    for k in range(1, 57):
        if k <= 40:
            values[f"#notename{k:02d}"] = books[k % len(books)] if k > 5 else books[k - 1]
            values[f"#notezan{k:02d}"] = f"{(k * 123_457) % 50_000_000 - (5_000_000 if k == 7 else 0):,}"
        else:
            values[f"#notename{k:02d}"] = values[f"#notezan{k:02d}"] = ""
    keys = sorted(list(values) + list(TODAY), key=len, reverse=True)
    out = []
    for l in lines:
        if "#" in l:
            for ph in keys:
                v = TODAY.get(ph, values.get(ph))
                if ph in l:
                    if "-" in v and re.match(r"#(r?sag|notezan)", ph):
                        l = set_field(l, "255", 19)
                    digits = v.replace(",", "")
                    if re.match(r"#(r?inc|r?exp)", ph) and digits.isdigit() and int(digits) > 0 and 11 <= len(v) <= 15:
                        l = set_field(set_field(l, "9", 15), "-1.6", 18)
                    l = replace_first(l, ph, v)
        out.append(l)
    if name == "入出金集計グラフ.sle":
        q = 20
        for k in range(12):
            for x1, x2, v, ink in [(q + 2, q + 10, inc[k], 12615808), (q + 12, q + 20, exp[k], 8421440)]:
                top = 155 - 125 * v / graph_max if v else 155
                if top >= 154 and v:
                    top = 153
                out.append(f"0;0;0;0;rrect;{x1};155;{x2};{round(top, 4):g};0;0;0;実線;{ink};枠;{ink};0;")
            q += 22
    return out


def fill_calculator(lines):
    counts = [3, 1, 0, 7, 2, 13, 4, 9, 1, 12]
    denoms = [10000, 5000, 2000, 1000, 500, 100, 50, 10, 5, 1]
    values = {"#ta": "", "#ty": "2026", "#tb": "令和08", "#tm": "12", "#td": "15", "#te": "火"}
    for k in range(10):
        values[f"#m_{k + 1:02d}"] = f"{counts[k]:,}"
        values[f"#z_{k + 1:02d}"] = f"{counts[k] * denoms[k]:,}"
    values["#total"] = f"{sum(c * d for c, d in zip(counts, denoms)):,}"
    out = []
    for l in lines:
        for ph, v in values.items():
            if ph in l:
                l = replace_first(l, ph, v) or "    "
                break
        out.append(l)
    return out


def fill(name, text):
    lines = text.split("\r\n")[:-1]
    if name.endswith(".slf"):
        lines = fill_list(lines, name.startswith("b4"))
    elif name.startswith("a4") or name.startswith("コクヨ"):
        lines = fill_book(lines, name.startswith("コクヨ"))
    elif name == "金種計算A4.sle":
        lines = fill_calculator(lines)
    else:
        lines = fill_reports(lines, name)
    return "".join(l + "\r\n" for l in lines)


def main():
    out_dir = sys.argv[1]
    names = sys.argv[2:] or sorted(os.listdir(STYLE_DIR))
    os.makedirs(out_dir, exist_ok=True)
    for name in names:
        name = os.path.basename(name)
        text = open(os.path.join(STYLE_DIR, name), "rb").read().decode("cp932")
        with open(os.path.join(out_dir, name), "wb") as f:
            f.write(fill(name, text).encode("cp932"))


if __name__ == "__main__":
    main()
