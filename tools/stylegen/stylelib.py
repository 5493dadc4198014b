"""Building blocks of the page templates: element lines, colours, fonts, text metrics, file output."""

import os

# Windows paper-size codes
A4, B4, B5 = 9, 12, 13
# Paper sizes in mm, portrait (width, height)
PAPER_MM = {A4: (210.0, 297.0), B4: (257.0, 364.0), B5: (182.0, 257.0)}

GOTHIC = "ＭＳ ゴシック"
PGOTHIC = "ＭＳ Ｐゴシック"
MINCHO = "ＭＳ 明朝"

BLACK = 0
WHITE = 16777215
RED = 255

PT_MM = 25.4 / 72.0


def bgr(r, g, b):
    """Windows colour value 0x00BBGGRR as the decimal the files carry."""
    return (b << 16) | (g << 8) | r


def num(v):
    """Shortest decimal text of a position: at most two decimals, no trailing zeros."""
    s = f"{round(v, 2):.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def is_half_width(ch):
    o = ord(ch)
    return o < 0x80 or 0xFF61 <= o <= 0xFF9F


def text_width(text, size):
    """Width in mm of a text in a fixed-pitch Japanese font (half-width characters take half a cell)."""
    full = size * PT_MM
    return sum(full / 2 if is_half_width(c) else full for c in text)


def text_height(size):
    return size * PT_MM


class Theme:
    """A heading colour choice: the file-name letter, the shade of heading cells, a paler band shade
    for list bodies and the colour of the rules."""

    def __init__(self, letter, shade, band, rule):
        self.letter, self.shade, self.band, self.rule = letter, shade, band, rule


THEMES = [
    Theme("g", bgr(217, 217, 217), bgr(240, 240, 240), BLACK),
    Theme("b", bgr(204, 228, 255), bgr(234, 243, 255), bgr(0, 51, 102)),
    Theme("p", bgr(255, 214, 228), bgr(255, 236, 243), bgr(110, 20, 60)),
    Theme("", None, None, BLACK),  # white: no shading
]


class FontSet:
    """A font choice: the file-name piece, the face of data and fixed-pitch texts, the face of captions."""

    def __init__(self, piece, data, caption):
        self.piece, self.data, self.caption = piece, data, caption


FONTS = [FontSet("_ゴシック", GOTHIC, PGOTHIC), FontSet("_明朝", MINCHO, MINCHO)]


class Page:
    """The element lines of one template, in drawing order."""

    def __init__(self, paper, landscape=False):
        self.paper = paper
        self.landscape = landscape
        self.lines = [f"header;Ver1.1;0;0;{paper};{1 if landscape else 0};0;100;0;0;0;0;-1;;"]
        w, h = PAPER_MM[paper]
        self.width, self.height = (h, w) if landscape else (w, h)

    def _add(self, fields):
        for f in fields:
            if ";" in str(f):
                raise ValueError(f"a field may not hold ';': {f!r}")
        self.lines.append("".join(f"{f};" for f in fields))

    def line(self, x1, y1, x2, y2, width=1, colour=BLACK, style="実線", preview=0):
        self._add([0, 0, 0, 0, "line", num(x1), num(y1), num(x2), num(y2), width, style, colour, preview])

    def rect(self, x1, y1, x2, y2, width=1, colour=BLACK, style="実線", preview=0):
        self._add([0, 0, 0, 0, "rect", num(x1), num(y1), num(x2), num(y2), width, style, colour, preview])

    def shade(self, x1, y1, x2, y2, colour, preview=0):
        """A solid cell shade (fillrect cannot do it: it always fills white)."""
        if colour is None:
            return
        self._add([0, 0, 0, 0, "rrect", num(x1), num(y1), num(x2), num(y2), 0, 0, 0, "実線", colour,
                   "塗潰", colour, preview])

    def rrect(self, x1, y1, x2, y2, pen_colour, fill_colour, fill="塗潰", corner=0, width=0, preview=0):
        self._add([0, 0, 0, 0, "rrect", num(x1), num(y1), num(x2), num(y2), corner, corner, width, "実線",
                   pen_colour, fill, fill_colour, preview])

    def text(self, x, y, text, font, size, bold=False, pitch=0, colour=BLACK, preview=0, limit=0,
             digitbox=0, kind=None):
        if kind is None:
            kind = "data" if "#" in text else "char"
        w = text_width(text, size) if pitch == 0 else abs(pitch) * len(text)
        x2 = x + w if pitch >= 0 else x
        self._add([0, 0, 0, 0, kind, num(x), num(y), num(x2), num(y + text_height(size)), 0, 0, 0, 0,
                   font, size, "太字" if bold else "標準", 0, num(pitch), colour, text, preview, limit,
                   digitbox])

    def centred(self, cx, y, text, font, size, bold=False, **kw):
        self.text(cx - text_width(text, size) / 2, y, text, font, size, bold, **kw)

    def in_cell(self, x1, x2, ytop, height, text, font, size, bold=False, **kw):
        """A fixed caption centred in a cell."""
        self.centred((x1 + x2) / 2, ytop + (height - text_height(size)) / 2, text, font, size, bold, **kw)

    def right(self, xend, y, text, font, size, pitch, **kw):
        """Right-aligned text: characters placed every |pitch| mm, the last ending at xend."""
        self.text(xend, y, text, font, size, pitch=-abs(pitch), **kw)

    def print_date(self, xend, y, placeholder, font, size, caption_font=None):
        """The caption "印刷日" and a date placeholder that becomes "yyyy/mm/dd", ending at xend.
        A pitched text places every character at the same distance, so the kanji stay apart."""
        x = xend - text_width("2026/12/15", size)
        self.text(x, y, placeholder, font, size)
        self.text(x - 1.2 - text_width("印刷日", size), y, "印刷日", caption_font or font, size)

    def maxline(self, n):
        # x = 0: never drawn; the composition reads the count and clears the text
        self._add([0, 0, 0, 0, "data", 0, 0, 0, 0, 0, 0, 0, 0, GOTHIC, 9, "標準", 0, 0, 0,
                   f"#maxline={n}", 0, 0, 0])

    def hidden(self, text):
        """A placeholder that must be consumed for its side effect but never shown (x = 0)."""
        self._add([0, 0, 0, 0, "data", 0, 0, 0, 0, 0, 0, 0, 0, GOTHIC, 9, "標準", 0, 0, 0, text, 0, 0, 0])

    def grid(self, xs, y1, y2, width=1, colour=BLACK, style="実線", preview=0):
        for x in xs:
            self.line(x, y1, x, y2, width, colour, style, preview)

    def double_rule(self, x1, x2, y, colour=BLACK, gap=0.8, preview=0):
        self.line(x1, y, x2, y, 1, colour, preview=preview)
        self.line(x1, y + gap, x2, y + gap, 1, colour, preview=preview)

    def encoded(self):
        return "".join(l + "\r\n" for l in self.lines).encode("cp932")


def write_all(pages, folder):
    """Writes every page as folder/name (code page 932, CR LF); removes files of the folder that are
    no longer generated, so that the folder holds exactly the generated set."""
    os.makedirs(folder, exist_ok=True)
    data = {name: page.encoded() for name, page in pages.items()}  # encode all before touching a file
    keep = set(data)
    for old in os.listdir(folder):
        if old not in keep and (old.endswith(".sle") or old.endswith(".slf")):
            os.remove(os.path.join(folder, old))
    for name, blob in data.items():
        path = os.path.join(folder, name)
        tmp = path + ".tmp"
        with open(tmp, "wb") as f:
            f.write(blob)
        os.replace(tmp, path)
