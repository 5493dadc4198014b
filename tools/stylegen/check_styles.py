#!/usr/bin/env python3
"""Checks the files of data/style/ against the template format and what each report needs.

    python3 tools/stylegen/check_styles.py [folder]

Parses every line the way the reader does (fields cut at ";"), checks field counts and value forms
per element kind, the encoding and line ends, the required placeholders of each report and that
every drawn element lies on its paper. Exits 1 and lists the faults when there are any.
"""

import os
import re
import sys

sys.dont_write_bytecode = True  # keep the source folder clean

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from stylelib import PAPER_MM, text_height, text_width  # noqa: E402

DECIMAL = re.compile(r"^-?\d+(\.\d{1,4})?$")
INTEGER = re.compile(r"^-?\d+$")
LINE_STYLES = {"実線", "破線", "点線", "一点鎖線", "二点鎖線", "立体線"}
FILL_STYLES = {"SolidBrush", "塗潰", "ClearBrush", "枠", "HorizontalBrush", "水平", "VerticalBrush", "垂直",
               "FDiagonalBrush", "右斜線", "BDiagonalBrush", "左斜線", "CrossBrush", "垂直十字",
               "DiagCrossBrush", "斜十字"}
FONT_STYLES = {"標準", "太字", "斜体", "太字斜体"}
FONTS = {"ＭＳ ゴシック", "ＭＳ Ｐゴシック", "ＭＳ 明朝"}

# kind -> number of fields, and the form of each (1-based field number -> form)
D, I, IE, C, LS, FS, FT, T = "decimal", "int", "int-empty0", "colour", "linestyle", "fillstyle", "fontstyle", "text"
KINDS = {
    "line": (13, {6: D, 7: D, 8: D, 9: D, 10: I, 11: LS, 12: C, 13: IE}),
    "rect": (13, {6: D, 7: D, 8: D, 9: D, 10: I, 11: LS, 12: C, 13: IE}),
    "rrect": (17, {6: D, 7: D, 8: D, 9: D, 10: I, 11: I, 12: I, 13: LS, 14: C, 15: FS, 16: C, 17: IE}),
    "fillrect": (13, {6: D, 7: D, 8: D, 9: D, 10: FS, 11: C, 13: IE}),
    "char": (23, {6: D, 7: D, 8: D, 9: D, 10: D, 11: D, 12: IE, 13: C, 14: T, 15: I, 16: FT, 17: I, 18: D,
                  19: C, 20: T, 21: IE, 22: IE, 23: IE}),
}
KINDS["data"] = KINDS["char"]

BOOK_ROW_KINDS = ["#ia_", "#ib_", "#ic_", "#id_", "#ie_", "#if_", "#ca_", "#cd_", "#ce_", "#cf_", "#cg_"]
ROW_PLACEHOLDER = re.compile(r"#(?:i[a-f]|c[a-g]|k[a-n])_\d\d")
PLACEHOLDER = re.compile(r"#[A-Za-z_]+\d*")


class Style:
    def __init__(self, name, lines):
        self.name = name
        self.lines = lines            # list of field lists (without the empty piece after the last ";")
        self.texts = []               # (line number, fields) of char/data lines


def parse(path, faults):
    name = os.path.basename(path)
    raw = open(path, "rb").read()

    def fault(msg, n=None):
        faults.append(f"{name}" + (f" line {n}" if n else "") + f": {msg}")

    if raw.startswith(b"\xef\xbb\xbf"):
        fault("starts with a byte-order mark")
    try:
        text = raw.decode("cp932")
    except UnicodeDecodeError as e:
        fault(f"not code page 932: {e}")
        return None
    if not text.endswith("\r\n"):
        fault("last line not ended by CR LF")
    body = text[:-2] if text.endswith("\r\n") else text
    raw_lines = body.split("\r\n")
    style = Style(name, [])
    for n, line in enumerate(raw_lines, start=1):
        if "\r" in line or "\n" in line:
            fault("line end other than CR LF", n)
        if line == "":
            fault("empty line (it would end the drawing)", n)
            continue
        if not line.endswith(";"):
            fault("last field not ended by ';'", n)
        fields = line.split(";")[:-1]
        style.lines.append(fields)
        if n == 1:
            check_header(fields, fault)
            continue
        kind = fields[4] if len(fields) >= 5 else ""
        if kind not in KINDS:
            fault(f"unknown or unexpected element kind {kind!r}", n)
            continue
        count, forms = KINDS[kind]
        if len(fields) != count:
            fault(f"{kind}: {len(fields)} fields, expected {count}", n)
            continue
        for f in range(1, 5):
            if not INTEGER.match(fields[f - 1]):
                fault(f"field {f} is not a whole number", n)
        for f, form in forms.items():
            check_value(fields[f - 1], form, f, n, fault)
        if kind in ("char", "data"):
            style.texts.append((n, fields))
    return style


def check_header(fields, fault):
    if len(fields) != 14 or fields[0] != "header" or fields[1] != "Ver1.1":
        fault(f"header line malformed: {';'.join(fields)}", 1)
        return
    for f in (3, 4, 10, 11):
        if not DECIMAL.match(fields[f - 1]):
            fault(f"header field {f} is not a decimal", 1)
    for f in (5, 6, 12, 13):
        if not INTEGER.match(fields[f - 1]):
            fault(f"header field {f} is not a whole number", 1)
    if fields[4] not in ("9", "12", "13"):
        fault(f"unexpected paper code {fields[4]}", 1)


def check_value(v, form, f, n, fault):
    ok = {
        D: lambda: bool(DECIMAL.match(v)),
        I: lambda: bool(INTEGER.match(v)),
        IE: lambda: v == "" or bool(INTEGER.match(v)),
        C: lambda: bool(INTEGER.match(v)) and 0 <= int(v) <= 0xFFFFFF,
        LS: lambda: v in LINE_STYLES,
        FS: lambda: v in FILL_STYLES,
        FT: lambda: v in FONT_STYLES,
        T: lambda: True,
    }[form]()
    if not ok:
        fault(f"field {f} {v!r} is not a valid {form}", n)


def paper_of(style):
    h = style.lines[0]
    w, hgt = PAPER_MM[int(h[4])]
    return (hgt, w) if h[5] == "1" else (w, hgt)


def check_geometry(style, fault):
    """Every drawn element on the paper; texts estimated from their size and pitch."""
    pw, ph = paper_of(style)
    for n, fields in enumerate(style.lines[1:], start=2):
        kind = fields[4]
        if kind in ("line", "rect", "rrect"):
            x1, y1, x2, y2 = (float(v) for v in fields[5:9])
            if min(x1, x2) < 0 or min(y1, y2) < 0 or max(x1, x2) > pw or max(y1, y2) > ph:
                fault(f"{kind} off the paper", n)
        elif kind in ("char", "data"):
            x, y, size, pitch, text = float(fields[5]), float(fields[6]), int(fields[14]), float(fields[17]), fields[19]
            if x == 0:
                continue
            if pitch < 0:
                x1, x2 = x - len(text) * -pitch, x
            else:
                x1, x2 = x, x + (text_width(text, size) if pitch == 0 else pitch * len(text))
            if PLACEHOLDER.search(text) is None and (x1 < 0 or x2 > pw):
                fault(f"text {text!r} runs off the paper", n)
            if x < 0 or x > pw or y < 0 or y + text_height(size) > ph:
                fault(f"text {text!r} anchored off the paper", n)


def check_texts(style, fault, one_placeholder_per_line=False):
    for n, fields in style.texts:
        text = fields[19]
        if fields[13] not in FONTS:
            fault(f"unknown font {fields[13]!r}", n)
        rows = ROW_PLACEHOLDER.findall(text)
        if len(rows) > 1:
            fault(f"more than one row placeholder in one line: {text!r}", n)
        if one_placeholder_per_line and len(PLACEHOLDER.findall(text)) > 1:
            fault(f"more than one placeholder in one line: {text!r}", n)
        if float(fields[5]) == 0 and not (text.startswith("#maxline=") or text == "#NS"):
            fault(f"text at x = 0 is never drawn: {text!r}", n)
        fixed = PLACEHOLDER.sub("", text)
        if float(fields[17]) != 0 and fields[16] == "0" and any(text_width(c, 10) > 2 for c in fixed):
            fault(f"pitched text {text!r} holds full-width characters: they would overlap", n)
        if fields[4] == "char" and "#" in text:
            fault(f"fixed caption holds '#': {text!r}", n)


def all_text(style):
    return [fields[19] for _, fields in style.texts]


def maxline_of(style, fault):
    found = [t for t in all_text(style) if "#maxline=" in t]
    if not found:
        fault("no #maxline= element")
        return 0
    m = re.fullmatch(r"#maxline=(\d+)", found[0])
    if not m:
        fault(f"malformed {found[0]!r}")
        return 0
    return int(m.group(1))


def require(style, fault, placeholders):
    texts = all_text(style)
    for ph in placeholders:
        # the placeholder must stand on its own: not followed by a digit that would make it another
        if not any(re.search(re.escape(ph) + r"(?!\d)", t) for t in texts):
            fault(f"placeholder {ph} missing")


def check_book(style, fault, ledger):
    m = maxline_of(style, fault)
    texts = "\n".join(all_text(style))
    for r in range(1, m + 1):
        rr = f"{r:02d}"
        need = ["#ca_", "#cg_", "#ic_"] + (["#cd_", "#ce_", "#cf_"] if ledger else ["#id_", "#ie_", "#if_"])
        for kind in need:
            if f"{kind}{rr}" not in texts:
                fault(f"row {rr}: {kind}{rr} missing")
    rows_beyond = [p for p in re.findall(r"#(?:i[a-f]|c[a-g])_(\d\d)", texts) if int(p) > m]
    if rows_beyond:
        fault(f"row placeholders beyond #maxline={m}: {sorted(set(rows_beyond))}")
    for n, fields in style.texts:
        text = fields[19]
        if re.search(r"#c[ag]_\d\d", text) and fields[21] != "2":
            fault(f"{text}: month or day digits need the character limit 2", n)
    if ledger:
        for n, fields in enumerate(style.lines[1:], start=2):
            kind = fields[4]
            if kind in ("char", "data") and not fields[19].startswith("#maxline="):
                is_data = "#" in fields[19] and not fields[19].startswith("#maxline=")
                if fields[20] != ("0" if is_data else "1"):
                    fault(f"ledger paper: {fields[19]!r} must have preview-only switch {0 if is_data else 1}", n)
                if re.search(r"#c[def]_", fields[19]) and (float(fields[17]) >= 0 or fields[16] != "0"):
                    fault(f"ledger paper amount {fields[19]} not right-aligned one digit per box", n)
            elif kind in ("line", "rect") and fields[12] != "1":
                fault("ledger paper ruling must be preview-only", n)
            elif kind == "rrect" and fields[16] != "1":
                fault("ledger paper shading must be preview-only", n)
        require(style, fault, ["#PY"])
    else:
        require(style, fault, ["#OF", "#tl", "#NS", "#pg", "#PY", "#Y", "#M", "#D"])
        if "科目指定" in style.name:
            require(style, fault, ["#KF"])
        else:
            require(style, fault, ["#PM月分"])


def check_list(style, fault):
    m = maxline_of(style, fault)
    texts = "\n".join(all_text(style))
    for r in range(0, m + 1):
        for kind in "abcdefghijklmn":
            if r == 0 and kind == "a":
                continue  # the header row's label cell is empty: a fixed caption stands there
            if f"#k{kind}_{r:02d}" not in texts:
                fault(f"#k{kind}_{r:02d} missing")
    require(style, fault, ["#TL", "#PY", "#OF", "#pg"])


def check_summary(style, fault):
    need = ["#notesname", "#range", "#date"]
    for k in range(1, 14):
        kk = f"{k:02d}"
        need += [f"#income{kk}", f"#rincome{kk}", f"#expense{kk}", f"#rexpense{kk}", f"#sagaku{kk}",
                 f"#rsagaku{kk}"]
        if k <= 12:
            need += [f"#y{kk}", f"#m{kk}"]
    require(style, fault, need)


def check_balance(style, fault):
    need = ["#range", "#date", "#pg", "#notetitle_m", "#notetitle_s", "#income", "#expense", "#sagaku"]
    need += [f"#notename{k:02d}" for k in range(1, 57)] + [f"#notezan{k:02d}" for k in range(1, 57)]
    require(style, fault, need)


def check_graph(style, fault):
    need = ["#notename", "#PY", "#date"]
    for k in range(1, 13):
        kk = f"{k:02d}"
        need += [f"#inc{kk}", f"#rinc{kk}", f"#exp{kk}", f"#rexp{kk}", f"#sag{kk}", f"#rsag{kk}", f"#y{kk}",
                 f"#m{kk}"]
    require(style, fault, need)
    if style.lines[0][5] != "1":
        fault("the graph must be landscape")


def check_search(style, fault):
    need = ["#cond", "#date", "#pg", "#totalcaption", "#income", "#expense"]
    for k in range(1, 33):
        need += [f"#s{kind}{k:02d}" for kind in "dbktie"]
    require(style, fault, need)


def check_history(style, fault):
    need = ["#cond", "#date", "#pg", "#totalcaption"]
    for k in range(1, 25):
        need += [f"#h{kind}{k:02d}" for kind in "ntoulba"]
    require(style, fault, need)


def check_tax(style, fault):
    need = ["#cond", "#date", "#pg", "#totalcaption"]
    for k in range(1, 55):
        need += [f"#x{kind}{k:02d}" for kind in "nlabcd"]
    require(style, fault, need)


def check_calculator(style, fault):
    check_texts(style, fault, one_placeholder_per_line=True)
    need = ["#tb", "#ty", "#tm", "#td", "#te", "#total"]
    need += [f"#m_{k:02d}" for k in range(1, 11)] + [f"#z_{k:02d}" for k in range(1, 11)]
    require(style, fault, need)


def expected_names():
    names = set()
    for prefix in ("a4現金出納帳", "a4経費明細帳", "a4銀行勘定帳"):
        for piece in ("_月分1", "_月分2", "_科目指定"):
            for font in ("_ゴシック", "_明朝"):
                for colour in ("g", "b", "p", ""):
                    names.add(f"{prefix}{piece}{font}{colour}.sle")
    for paper in ("a4", "b4"):
        for level in ("_科目", "_摘要"):
            for font in ("_ゴシック", "_明朝"):
                for colour in ("g", "b", "p", ""):
                    names.add(f"{paper}月別一覧表{level}{font}{colour}.slf")
    names |= {"コクヨ金銭出納帳_リ-101.sle", "コクヨ銀行勘定帳_リ-108.sle", "コクヨ経費明細帳_リ-113.sle",
              "入出金集計表.sle", "月別帳簿別残高一覧表.sle", "入出金集計グラフ.sle", "金種計算A4.sle",
              "詳細検索結果.sle", "変更履歴.sle", "決算書.sle"}
    return names


def check_folder(folder):
    faults = []
    present = set(os.listdir(folder))
    expected = expected_names()
    for missing in sorted(expected - present):
        faults.append(f"missing file {missing}")
    for extra in sorted(present - expected):
        faults.append(f"unexpected file {extra}")
    for name in sorted(present & expected):
        style = parse(os.path.join(folder, name), faults)
        if style is None or not style.lines:
            continue

        def fault(msg, n=None, name=name):
            faults.append(f"{name}" + (f" line {n}" if n else "") + f": {msg}")

        check_geometry(style, fault)
        if name == "金種計算A4.sle":
            check_calculator(style, fault)
            continue
        check_texts(style, fault)
        if name.startswith("a4") and name.endswith(".sle"):
            check_book(style, fault, ledger=False)
        elif name.startswith("コクヨ"):
            check_book(style, fault, ledger=True)
        elif name.endswith(".slf"):
            check_list(style, fault)
        elif name == "入出金集計表.sle":
            check_summary(style, fault)
        elif name == "月別帳簿別残高一覧表.sle":
            check_balance(style, fault)
        elif name == "入出金集計グラフ.sle":
            check_graph(style, fault)
        elif name == "詳細検索結果.sle":
            check_search(style, fault)
        elif name == "変更履歴.sle":
            check_history(style, fault)
        elif name == "決算書.sle":
            check_tax(style, fault)
    return faults, len(present & expected)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "data", "style")
    faults, checked = check_folder(folder)
    for f in faults:
        print(f)
    print(f"{checked} files checked, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
