#!/usr/bin/env python3
"""Generates the pictures of the screens' widgets as SVG.

Writes assets/sprites/ui/ (the folder is this tool's own: files in it that the tool does not make
are removed) and the result tiles of the throw popup in assets/sprites/DiceText/ (only the files
named dice_result_box_*; the folder's other pictures belong to the throw):
  ui/panels/<team>_background.png       a player panel's background with the team's emblem, cow or rat
  ui/panels/<team>_background_rtl.png   the same mirrored, for a panel laid out right to left
  ui/panels/<team>_inside_glow.png      the pulsing inner glow of the player whose turn it is
  ui/panels/<team>_outside_glow.png     the steady outer glow around the panel
  ui/screen/balloon_<up|down>.png       a chat balloon, its tail pointing to a panel above or below
  ui/screen/name_plate.png              the countdown's plate naming the first player
  ui/screen/countdown_backdrop.png      the soft shade behind the countdown
  ui/screen/result_<win|lose>.png       the result screen's background
  ui/screen/row_<team>.png, row_glow.png   a result row's team background and the user's highlight
  ui/screen/emblem_<team>.png           the team's animal, in a result row's frame
  ui/screen/button.png, input.png       the screens' buttons and the chat line's field
  ui/units/tile.png, glow.png, select.png, cancel.png   a unit panel entry: its gold-framed tile,
                                        the pulsing glow and tap marker while it can be chosen, and
                                        the cancel mark over the chosen one
  ui/skill/banner.png                   the skill banner's ribbon
  ui/skill/effect_<team>.png            the burst behind the skill user's art, in the team's colour
  ui/collections/default.svg, patriot.svg, range<r>_<code>.svg   collection badges
  ui/frames/default.svg, <code>.svg     profile frames
  ui/nametags/default.svg, <code>.svg   name-tag plates
  ui/tiers/tier_<n>.svg                 tier icons, n stars
  DiceText/dice_result_box_<result>_<lang>.svg   a throw result's tile, lettered in each language

The codes of badges, plates and frames are the ones the data tables list (CODES below). The engine's
SVG loader draws no SVG text, so lettering is written as glyph outlines taken from the packaged
fonts (Noto Sans CJK for Korean and Japanese, DejaVu Sans for Latin and Arabic); Arabic words are
joined into their presentation forms and put in visual order here. The pictures that scene files name
directly are PNG, drawn by tools/png_art.py, because the headless engine reads PNG but no SVG;
their check compares pixels. Output depends only on this file, png_art.py and those fonts.

Usage: tools/gen_ui_art.py            (writes the files)
       tools/gen_ui_art.py --check    (fails if the committed files are out of date)
"""
import math
import pathlib
import sys

try:
    from fontTools.pens.boundsPen import BoundsPen
    from fontTools.pens.svgPathPen import SVGPathPen
    from fontTools.pens.transformPen import TransformPen
    from fontTools.ttLib import TTFont
except ImportError:  # Debian's python3-fonttools, when another Python runs this
    sys.path.append("/usr/lib/python3/dist-packages")
    from fontTools.pens.boundsPen import BoundsPen
    from fontTools.pens.svgPathPen import SVGPathPen
    from fontTools.pens.transformPen import TransformPen
    from fontTools.ttLib import TTFont

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from png_art import Picture, capsule, circle, ellipse, png_pixels, polygon, rounded_rect  # noqa: E402
from png_art import star as star_shape  # noqa: E402
from png_art import stroke as band  # noqa: E402
from svg_text import fmt, points, svg  # noqa: E402,F401
from svg_text import star_corners as star  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent
UI = ROOT / "assets" / "sprites" / "ui"
DICE = ROOT / "assets" / "sprites" / "DiceText"

CJK_BOLD = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
LATIN_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
# Face numbers inside the CJK collection.
CJK_FACE = {"ja": 0, "ko": 1}

OUTLINE = "#2e2633"
CODES = {
    "collections1": [1, 2, 4, 4096],
    "collections2": [1, 2, 4],
    "collections3": [1, 2],
    "nametags": [1, 2, 4, 8],
    "frames": [1, 2, 3],
    "tiers": 5,
}
RANGE_COLOURS = {1: ("#d9a441", "#8c6420"), 2: ("#5b8fd9", "#2d5896"), 3: ("#b55bd9", "#6f2d8f")}
PLATE_COLOURS = ["#6b7a8f", "#4f7cac", "#c0504d", "#9bbb59", "#8064a2", "#f79646"]
FRAME_COLOURS = ["#8a8d94", "#b08d57", "#c0c0c8", "#e5c100", "#7fd1e0"]

# The throw results as the tiles letter them, by language.
RESULTS = ["back_do", "do", "gae", "geol", "yut", "mo"]
RESULT_COLOURS = {
    "back_do": ("#6d6875", "#3e3a44"),
    "do": ("#e07a5f", "#9c4a33"),
    "gae": ("#f2a541", "#a86c1b"),
    "geol": ("#81b29a", "#4b7a62"),
    "yut": ("#3d85c6", "#1f4f80"),
    "mo": ("#b5179e", "#6e0c60"),
}
WORDS = {
    "ko": {"back_do": "빽도", "do": "도", "gae": "개", "geol": "걸", "yut": "윷", "mo": "모"},
    "en": {"back_do": "BACK DO", "do": "DO", "gae": "GAE", "geol": "GEOL", "yut": "YUT", "mo": "MO"},
    "ar": {"back_do": "باك دو", "do": "دو", "gae": "كاي", "geol": "غول", "yut": "يوت", "mo": "مو"},
    "ja": {"back_do": "ペクト", "do": "ト", "gae": "ケ", "geol": "コル", "yut": "ユッ", "mo": "モ"},
}

# Arabic presentation forms (isolated, final, initial, medial) of the letters the tiles use;
# a letter with two forms joins only to the letter before it.
ARABIC_FORMS = {
    "ا": (0xFE8D, 0xFE8E), "ب": (0xFE8F, 0xFE90, 0xFE91, 0xFE92), "ت": (0xFE95, 0xFE96, 0xFE97, 0xFE98),
    "د": (0xFEA9, 0xFEAA), "غ": (0xFECD, 0xFECE, 0xFECF, 0xFED0), "ك": (0xFED9, 0xFEDA, 0xFEDB, 0xFEDC),
    "ل": (0xFEDD, 0xFEDE, 0xFEDF, 0xFEE0), "م": (0xFEE1, 0xFEE2, 0xFEE3, 0xFEE4), "و": (0xFEED, 0xFEEE),
    "ي": (0xFEF1, 0xFEF2, 0xFEF3, 0xFEF4),
}


def stroke(width=3, colour=OUTLINE):
    return f'stroke="{colour}" stroke-width="{fmt(width)}" stroke-linejoin="round"'




# ---- lettering ------------------------------------------------------------------------------

_fonts = {}


def font_for(language):
    key = language if language in CJK_FACE else "latin"
    if key not in _fonts:
        if key == "latin":
            _fonts[key] = TTFont(LATIN_BOLD)
        else:
            _fonts[key] = TTFont(CJK_BOLD, fontNumber=CJK_FACE[key])
    return _fonts[key]


def arabic_display(word):
    """Joins the letters into presentation forms and puts the word in visual (left-to-right) order."""
    shaped = []
    for i, ch in enumerate(word):
        if ch not in ARABIC_FORMS:
            shaped.append(ch)
            continue
        prev = word[i - 1] if i > 0 else ""
        nxt = word[i + 1] if i + 1 < len(word) else ""
        joins_prev = prev in ARABIC_FORMS and len(ARABIC_FORMS[prev]) == 4
        joins_next = nxt in ARABIC_FORMS and len(ARABIC_FORMS[ch]) == 4
        forms = ARABIC_FORMS[ch]
        if joins_prev and joins_next:
            shaped.append(chr(forms[3]))
        elif joins_prev:
            shaped.append(chr(forms[1]))
        elif joins_next:
            shaped.append(chr(forms[2]))
        else:
            shaped.append(chr(forms[0]))
    return "".join(reversed(shaped))


def lettering(text, language, cx, cy, max_width, max_height, fill):
    """The text as one SVG path of glyph outlines, its ink centred on (cx, cy) within the box."""
    if language == "ar":
        text = arabic_display(text)
    font = font_for(language)
    cmap = font.getBestCmap()
    glyphs = font.getGlyphSet()
    names = []
    for ch in text:
        name = cmap.get(ord(ch))
        if name is None:
            raise SystemExit(f"gen_ui_art: {font.reader.file.name} has no glyph for {ch!r} in {text!r}")
        names.append(name)
    # The ink's box in font units (y up), so descenders and tall letters fit as well as capitals.
    bounds = BoundsPen(glyphs)
    x = 0
    for name in names:
        glyphs[name].draw(TransformPen(bounds, (1, 0, 0, 1, x, 0)))
        x += glyphs[name].width
    x_min, y_min, x_max, y_max = bounds.bounds
    scale = min(max_width / (x_max - x_min), max_height / (y_max - y_min))
    # SVG's y runs down: flip, then put the ink's centre on (cx, cy).
    dx = cx - (x_min + x_max) / 2 * scale
    dy = cy + (y_min + y_max) / 2 * scale
    pen = SVGPathPen(glyphs, ntos=fmt)
    x = 0
    for name in names:
        glyphs[name].draw(TransformPen(pen, (scale, 0, 0, -scale, dx + x * scale, dy)))
        x += glyphs[name].width
    return f'  <path d="{pen.getCommands()}" fill="{fill}"/>\n'


# ---- pictures -------------------------------------------------------------------------------

# The panels' palette: a deep team colour with gold trim and cream lettering, New Year's colours.
GOLD, GOLD_DARK, CREAM, INK = "#e8b64c", "#9a6a1c", "#fff3d6", "#2b1410"
PANEL_TEAMS = {
    # top of the body, bottom of the body, emblem disc, glow
    # The pieces' colours: team Cow blue, team Rat red (a brighter red than the table's).
    "cow": ("#2f63b5", "#183a78", "#10264f", "#9fdcff"),
    "rat": ("#c8362e", "#7e1414", "#520c10", "#ffc857"),
}
PANEL_W, PANEL_H = 270, 124
# Where the panel's frame sits (the emblem shows inside it), as the game scene lays it out.
FRAME_CX, FRAME_CY = 58, 62


def lucky_coin(pic, cx, cy, r):
    pic.fill(circle(cx, cy, r), GOLD)
    pic.fill(band(circle(cx, cy, r - 1), 2), GOLD_DARK)
    pic.fill(band(circle(cx, cy, r * 0.68), 1.2), GOLD_DARK, 0.7)
    pic.fill(rounded_rect(cx - r * 0.3, cy - r * 0.3, r * 0.6, r * 0.6, 1), "#4e0b10")


def cow_face(pic, cx, cy):
    pic.fill(capsule([(cx - 20, cy - 14), (cx - 30, cy - 28), (cx - 26, cy - 34)], 4.5), GOLD)
    pic.fill(capsule([(cx + 20, cy - 14), (cx + 30, cy - 28), (cx + 26, cy - 34)], 4.5), GOLD)
    pic.fill(ellipse(cx - 27, cy - 6, 10, 5.5), CREAM)
    pic.fill(ellipse(cx + 27, cy - 6, 10, 5.5), CREAM)
    pic.fill(ellipse(cx, cy + 2, 23, 25), CREAM)
    pic.fill(ellipse(cx + 9, cy - 11, 8, 6), "#3a2a26", 0.85)
    pic.fill(ellipse(cx, cy + 17, 17, 10.5), "#f2b3a0")
    pic.fill(circle(cx - 6, cy + 17, 2.6), INK)
    pic.fill(circle(cx + 6, cy + 17, 2.6), INK)
    pic.fill(circle(cx - 9, cy - 1, 3.4), INK)
    pic.fill(circle(cx + 9, cy - 1, 3.4), INK)


def rat_face(pic, cx, cy):
    fur, inner = "#e6dccd", "#e79aa6"
    pic.fill(circle(cx - 21, cy - 19, 13), fur)
    pic.fill(circle(cx + 21, cy - 19, 13), fur)
    pic.fill(circle(cx - 21, cy - 19, 7.5), inner)
    pic.fill(circle(cx + 21, cy - 19, 7.5), inner)
    pic.fill(ellipse(cx, cy + 4, 22, 21), fur)
    pic.fill(ellipse(cx, cy + 17, 10, 8), "#f6efe4")
    pic.fill(circle(cx, cy + 15, 3.6), "#c2506a")
    pic.fill(circle(cx - 9, cy + 2, 3.3), INK)
    pic.fill(circle(cx + 9, cy + 2, 3.3), INK)
    for side in (-1, 1):
        for dy in (-2, 3):
            pic.fill(capsule([(cx + side * 8, cy + 18), (cx + side * 22, cy + 16 + dy * 1.6)], 0.7), INK, 0.6)


def panel_background(team):
    top, bottom, disc, _ = PANEL_TEAMS[team]
    pic = Picture(PANEL_W, PANEL_H)
    body = rounded_rect(2, 2, PANEL_W - 4, PANEL_H - 4, 16)
    pic.fill(body, top, gradient=(top, bottom, 4, PANEL_H - 4))
    pic.fill(rounded_rect(8, 6, PANEL_W - 16, 42, 12), CREAM, 0.09)
    # A faint lattice of the season's window paper behind the lettering.
    for x in range(126, PANEL_W - 10, 22):
        pic.fill(capsule([(x, 10), (x, PANEL_H - 12)], 0.6), GOLD, 0.12)
    pic.fill(circle(FRAME_CX, FRAME_CY, 44), disc, 0.75)
    (cow_face if team == "cow" else rat_face)(pic, FRAME_CX, FRAME_CY + 2)
    lucky_coin(pic, PANEL_W - 28, PANEL_H - 34, 13)
    pic.fill(band(rounded_rect(7, 7, PANEL_W - 14, PANEL_H - 14, 12), 1), CREAM, 0.3)
    pic.fill(band(body, 3), GOLD)
    return pic


def mirrored(pic):
    flipped = Picture(pic.width, pic.height)
    for y in range(pic.height):
        row = pic.px[y * pic.width:(y + 1) * pic.width]
        flipped.px[y * pic.width:(y + 1) * pic.width] = [list(p) for p in reversed(row)]
    return flipped


def inside_glow(team):
    glow = PANEL_TEAMS[team][3]
    pic = Picture(PANEL_W, PANEL_H)
    for i in range(4):
        inset = 3 + i * 3
        pic.fill(band(rounded_rect(inset, inset, PANEL_W - 2 * inset, PANEL_H - 2 * inset, 15 - i * 2), 3), glow,
                 0.9 - i * 0.22)
    return pic


def outside_glow(team):
    glow = PANEL_TEAMS[team][3]
    pad = 12
    pic = Picture(PANEL_W + 2 * pad, PANEL_H + 2 * pad)
    pic.fill(band(rounded_rect(pad, pad, PANEL_W, PANEL_H, 16), 6), glow, 0.85, soft=6)
    return pic


def balloon(tail_up):
    w, h = 240, 70
    pic = Picture(w, h)
    y0 = 12 if tail_up else 2
    body = rounded_rect(2, y0, w - 4, h - 14, 16)
    tail = polygon([(34, 2), (30, 16), (54, 16)] if tail_up else [(34, h - 2), (30, h - 16), (54, h - 16)])
    pic.fill(tail, GOLD)
    pic.fill(body, GOLD)
    pic.fill(rounded_rect(4.5, y0 + 2.5, w - 9, h - 19, 14), CREAM)
    pic.fill(polygon([(35, 7), (33.5, 17), (50, 17)] if tail_up else [(35, h - 7), (33.5, h - 17), (50, h - 17)]),
             CREAM)
    return pic


def name_plate():
    w, h = 240, 46
    pic = Picture(w, h)
    body = rounded_rect(2, 2, w - 4, h - 4, 21)
    pic.fill(body, "#8e1b1b", gradient=("#a3262c", "#6a1016", 2, h - 2))
    pic.fill(band(rounded_rect(5, 5, w - 10, h - 10, 18), 0.8), CREAM, 0.45)
    pic.fill(band(body, 2.5), GOLD)
    for x in (20, w - 20):
        pic.fill(star_shape(x, h / 2, 7), GOLD)
    return pic


def countdown_backdrop():
    # Half size: a soft dark cushion that keeps the countdown readable over the board and the sticks.
    w, h = 260, 150
    pic = Picture(w, h)
    pic.fill(rounded_rect(14, 14, w - 28, h - 28, 40), "#1a0806", 0.72, soft=10)
    return pic


def result_background(win):
    # Drawn at half the size it shows at: its edges are soft, and half the pixels keep --check quick.
    w, h = 380, 300
    pic = Picture(w, h)
    top, bottom = ("#9c1f25", "#5a0d12") if win else ("#4a3a44", "#241a22")
    body = rounded_rect(2, 2, w - 4, h - 4, 14)
    pic.fill(body, top, gradient=(top, bottom, 0, h))
    pic.fill(rounded_rect(8, 6, w - 16, 36, 10), GOLD if win else "#9a8f96", 0.22)
    for i in range(6):  # the fan of light behind the header
        a = math.radians(200 + i * 28)
        pic.fill(polygon([(w / 2, 26), (w / 2 + 240 * math.cos(a), 26 + 240 * math.sin(a) + 200),
                          (w / 2 + 240 * math.cos(a + 0.18), 26 + 240 * math.sin(a + 0.18) + 200)]),
                 GOLD if win else "#c9bfc6", 0.05)
    pic.fill(band(rounded_rect(6, 6, w - 12, h - 12, 10), 0.8), CREAM, 0.4)
    pic.fill(band(body, 2.2), GOLD if win else "#b8a9b2")
    return pic


def result_row(team):
    w, h = 350, 38
    top, bottom, _, _ = PANEL_TEAMS[team]
    pic = Picture(w, h)
    body = rounded_rect(1, 1, w - 2, h - 2, 8)
    pic.fill(body, top, 0.92, gradient=(top, bottom, 0, h))
    pic.fill(band(body, 1.2), GOLD, 0.8)
    return pic


def emblem(team):
    pic = Picture(96, 96)
    pic.fill(circle(48, 48, 46), PANEL_TEAMS[team][2])
    # A gold ring keeps the disc apart from a red screen behind it.
    pic.fill(band(circle(48, 48, 44.5), 2.5), GOLD)
    (cow_face if team == "cow" else rat_face)(pic, 48, 50)
    return pic


def button():
    # Half size, like the result background: shown at 240x60 on the result screen, 84x38 by the chat.
    w, h = 120, 30
    pic = Picture(w, h)
    body = rounded_rect(1, 1, w - 2, h - 2, 9)
    pic.fill(body, GOLD, gradient=("#f6d27a", "#d99a2b", 0, h))
    pic.fill(rounded_rect(4, 3, w - 8, 9, 4.5), "#ffffff", 0.25)
    pic.fill(band(body, 1.2), GOLD_DARK)
    return pic


def input_box():
    w, h = 170, 19
    pic = Picture(w, h)
    body = rounded_rect(1, 1, w - 2, h - 2, 6)
    pic.fill(body, CREAM, 0.96)
    pic.fill(band(body, 1), GOLD_DARK, 0.8)
    return pic


def row_glow():
    w, h = 350, 38
    pic = Picture(w, h)
    pic.fill(band(rounded_rect(2, 2, w - 4, h - 4, 8), 2.5), "#ffe08a", 0.95, soft=1.5)
    return pic


def unit_tile():
    s = 100
    pic = Picture(s, s)
    body = rounded_rect(2, 2, s - 4, s - 4, 16)
    pic.fill(body, GOLD, gradient=("#f6d27a", "#c98a22", 0, s))
    well = rounded_rect(8, 8, s - 16, s - 16, 11)
    pic.fill(well, "#7e1414", gradient=("#a3262c", "#4e0b10", 8, s - 8))
    pic.fill(rounded_rect(11, 10, s - 22, 16, 8), CREAM, 0.12)
    pic.fill(band(well, 1.2), GOLD_DARK)
    pic.fill(band(body, 1.5), GOLD_DARK)
    for cx, cy in ((9, 9), (s - 9, 9), (9, s - 9), (s - 9, s - 9)):
        pic.fill(star_shape(cx, cy, 4.5), CREAM)
    return pic


def unit_glow():
    pad, s = 12, 100
    pic = Picture(s + 2 * pad, s + 2 * pad)
    pic.fill(band(rounded_rect(pad, pad, s, s, 16), 7), "#ffe08a", 0.9, soft=7)
    return pic


def unit_select():
    # A gold tab above the tile with a cream arrow pointing at it.
    w, h = 44, 30
    pic = Picture(w, h)
    body = rounded_rect(2, 2, w - 4, h - 4, 10)
    pic.fill(body, GOLD, gradient=("#f6d27a", "#d99a2b", 0, h))
    pic.fill(band(body, 1.5), GOLD_DARK)
    pic.fill(polygon([(13, 10), (31, 10), (22, 22)]), "#7e1414")
    return pic


def unit_cancel():
    # A dark veil over the chosen tile and a red disc with a white cross: tap again to take it back.
    s = 100
    pic = Picture(s, s)
    pic.fill(rounded_rect(8, 8, s - 16, s - 16, 11), "#1a0806", 0.45)
    pic.fill(circle(50, 50, 22), "#d8322a", gradient=("#ef5a4a", "#a8151a", 28, 72))
    pic.fill(band(circle(50, 50, 22), 2.5), CREAM)
    for a, b in (((40, 40), (60, 60)), ((60, 40), (40, 60))):
        pic.fill(capsule([a, b], 3.6), "#ffffff")
    return pic


def skill_banner():
    # Half size: shown at 720x150 across the top of the board.
    w, h = 360, 75
    pic = Picture(w, h)
    ribbon = polygon([(0, 8), (w, 8), (w - 18, h / 2), (w, h - 8), (0, h - 8), (18, h / 2)])
    pic.fill(ribbon, "#7e1414", gradient=("#b02a2a", "#5a0d12", 8, h - 8))
    pic.fill(rounded_rect(22, 10, w - 44, 14, 7), CREAM, 0.1)
    for y in (8, h - 8):
        pic.fill(capsule([(6, y), (w - 6, y)], 2.6), GOLD)
    for y in (13, h - 13):
        pic.fill(capsule([(26, y), (w - 26, y)], 0.6), CREAM, 0.5)
    for x in (30, w - 30):
        pic.fill(star_shape(x, h / 2, 6), GOLD)
    return pic


def skill_effect(team):
    s = 128
    colour, glow = PANEL_TEAMS[team][0], PANEL_TEAMS[team][3]
    pic = Picture(s, s)
    pic.fill(circle(64, 64, 60), colour, 0.55, soft=14)
    for i in range(12):
        a = math.radians(i * 30)
        b = math.radians(i * 30 + 7)
        pic.fill(polygon([(64, 64), (64 + 62 * math.cos(a), 64 + 62 * math.sin(a)),
                          (64 + 62 * math.cos(b), 64 + 62 * math.sin(b))]), glow, 0.55, soft=1.5)
    pic.fill(circle(64, 64, 30), glow, 0.7, soft=10)
    pic.fill(star_shape(64, 64, 16), CREAM, 0.9)
    return pic


def badge(colours, marks, shape="shield"):
    fill, dark = colours
    s = 64
    if shape == "shield":
        outline = [(8, 8), (56, 8), (56, 34), (32, 58), (8, 34)]
        body = f'  <polygon points="{points(outline)}" fill="{fill}" {stroke(3, dark)}/>\n'
    else:
        body = f'  <circle cx="32" cy="32" r="26" fill="{fill}" {stroke(3, dark)}/>\n'
    for i in range(marks):
        cx = 32 + (i - (marks - 1) / 2) * 12
        body += f'  <polygon points="{points(star(cx, 28, 6))}" fill="#fff8e1" {stroke(1.5, dark)}/>\n'
    return svg(s, s, body)


def default_badge():
    """The badge of a player who has none: a plum blossom on a red medallion, quiet beside real badges."""
    s = 64
    body = f'  <circle cx="32" cy="32" r="26" fill="#8c1f1a" {stroke(3, "#d9a441")}/>\n'
    for i in range(5):
        angle = math.radians(-90 + i * 72)
        cx, cy = 32 + 10 * math.cos(angle), 32 + 10 * math.sin(angle)
        body += f'  <circle cx="{cx:.2f}" cy="{cy:.2f}" r="7.5" fill="#fff3d6" fill-opacity="0.9"/>\n'
    body += '  <circle cx="32" cy="32" r="5" fill="#d9a441"/>\n'
    return svg(s, s, body)


def patriot_badge():
    s = 64
    body = f'  <circle cx="32" cy="32" r="27" fill="#ffffff" {stroke(3, "#7a1f2b")}/>\n'
    body += '  <circle cx="32" cy="32" r="13" fill="#bc002d"/>\n'
    body += f'  <polygon points="{points(star(32, 32, 25, 0.86, 12))}" fill="none" stroke="#d9a441" stroke-width="2"/>\n'
    return svg(s, s, body)


def frame(colour, level):
    s = 96
    dark = OUTLINE
    body = f'  <rect x="4" y="4" width="88" height="88" rx="14" fill="none" stroke="{colour}" stroke-width="8"/>\n'
    body += f'  <rect x="4" y="4" width="88" height="88" rx="14" fill="none" {stroke(2, dark)}/>\n'
    for cx, cy in [(8, 8), (88, 8), (8, 88), (88, 88)][: 4 if level else 0]:
        body += f'  <polygon points="{points(star(cx, cy, 4 + level * 2))}" fill="{colour}" {stroke(1.5, dark)}/>\n'
    return svg(s, s, body)


def nametag(colour, level):
    w, h = 220, 44
    body = f'  <rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="20" fill="{colour}" {stroke(3)}/>\n'
    body += f'  <rect x="10" y="7" width="{w - 20}" height="12" rx="6" fill="#ffffff" opacity="0.2"/>\n'
    for i in range(level):
        body += f'  <polygon points="{points(star(18 + i * 10, 22, 5))}" fill="#fff3b0" {stroke(1, OUTLINE)}/>\n'
    return svg(w, h, body)


def tier(n):
    w, h = 80, 24
    body = f'  <rect x="1" y="1" width="{w - 2}" height="{h - 2}" rx="11" fill="#3b3346" {stroke(2)}/>\n'
    spacing = 14
    for i in range(n):
        cx = w / 2 + (i - (n - 1) / 2) * spacing
        body += f'  <polygon points="{points(star(cx, 12, 6.5))}" fill="#ffd54a" stroke="#a0781a" stroke-width="1"/>\n'
    return svg(w, h, body)


def dice_tile(result, language):
    fill, dark = RESULT_COLOURS[result]
    w, h = 112, 80
    body = f'  <rect x="3" y="3" width="{w - 6}" height="{h - 6}" rx="16" fill="{fill}" {stroke(4, dark)}/>\n'
    body += f'  <rect x="10" y="9" width="{w - 20}" height="18" rx="9" fill="#ffffff" opacity="0.22"/>\n'
    body += lettering(WORDS[language][result], language, w / 2, h / 2 + 2, w - 26, h - 36, "#ffffff")
    return svg(w, h, body)


def files():
    out = {}
    for team in PANEL_TEAMS:
        background = panel_background(team)
        out[UI / "panels" / f"{team}_background.png"] = background
        out[UI / "panels" / f"{team}_background_rtl.png"] = mirrored(background)
        out[UI / "panels" / f"{team}_inside_glow.png"] = inside_glow(team)
        out[UI / "panels" / f"{team}_outside_glow.png"] = outside_glow(team)
        out[UI / "screen" / f"row_{team}.png"] = result_row(team)
        out[UI / "screen" / f"emblem_{team}.png"] = emblem(team)
    out[UI / "screen" / "row_glow.png"] = row_glow()
    out[UI / "units" / "tile.png"] = unit_tile()
    out[UI / "units" / "glow.png"] = unit_glow()
    out[UI / "units" / "select.png"] = unit_select()
    out[UI / "units" / "cancel.png"] = unit_cancel()
    out[UI / "skill" / "banner.png"] = skill_banner()
    for team in PANEL_TEAMS:
        out[UI / "skill" / f"effect_{team}.png"] = skill_effect(team)
    out[UI / "screen" / "button.png"] = button()
    out[UI / "screen" / "input.png"] = input_box()
    out[UI / "screen" / "balloon_up.png"] = balloon(True)
    out[UI / "screen" / "balloon_down.png"] = balloon(False)
    out[UI / "screen" / "name_plate.png"] = name_plate()
    out[UI / "screen" / "countdown_backdrop.png"] = countdown_backdrop()
    out[UI / "screen" / "result_win.png"] = result_background(True)
    out[UI / "screen" / "result_lose.png"] = result_background(False)
    out[UI / "collections" / "default.svg"] = default_badge()
    out[UI / "collections" / "patriot.svg"] = patriot_badge()
    for r in (1, 2, 3):
        for i, code in enumerate(CODES[f"collections{r}"]):
            out[UI / "collections" / f"range{r}_{code}.svg"] = badge(RANGE_COLOURS[r], min(i + 1, 4))
    out[UI / "frames" / "default.svg"] = frame(FRAME_COLOURS[0], 0)
    for i, code in enumerate(CODES["frames"]):
        out[UI / "frames" / f"{code}.svg"] = frame(FRAME_COLOURS[1 + i % (len(FRAME_COLOURS) - 1)], i + 1)
    out[UI / "nametags" / "default.svg"] = nametag(PLATE_COLOURS[0], 0)
    for i, code in enumerate(CODES["nametags"]):
        out[UI / "nametags" / f"{code}.svg"] = nametag(PLATE_COLOURS[1 + i % (len(PLATE_COLOURS) - 1)], i + 1)
    for n in range(1, CODES["tiers"] + 1):
        out[UI / "tiers" / f"tier_{n}.svg"] = tier(n)
    for result in RESULTS:
        for language in WORDS:
            out[DICE / f"dice_result_box_{result}_{language}.svg"] = dice_tile(result, language)
    return out


def current(path, content):
    """Whether the committed file is what the tool makes: the same text, or a PNG of the same pixels."""
    if not path.exists():
        return False
    if isinstance(content, Picture):
        return png_pixels(path.read_bytes()) == (content.width, content.height, content.raw())
    return path.read_text() == content


def main():
    check = "--check" in sys.argv[1:]
    if any(a not in ("--check",) for a in sys.argv[1:]) or "--help" in sys.argv[1:]:
        print(__doc__)
        return 0 if "--help" in sys.argv[1:] else 2
    wanted = files()
    owned = {p for p in UI.rglob("*") if p.is_file()} | set(DICE.glob("dice_result_box_*")) if UI.exists() or DICE.exists() else set()
    stale = sorted(str(p.relative_to(ROOT)) for p, content in wanted.items() if not current(p, content))
    extra = sorted(str(p.relative_to(ROOT)) for p in owned - set(wanted))
    if check:
        if stale or extra:
            for name in stale:
                print(f"out of date: {name}")
            for name in extra:
                print(f"not made by this tool: {name}")
            print("run tools/gen_ui_art.py to regenerate")
            return 1
        print(f"{len(wanted)} pictures up to date")
        return 0
    for path, content in wanted.items():
        path.parent.mkdir(parents=True, exist_ok=True)
        if not current(path, content):
            if isinstance(content, Picture):
                path.write_bytes(content.png())
            else:
                path.write_text(content)
    for name in extra:
        (ROOT / name).unlink()
    print(f"wrote {len(stale)} of {len(wanted)} pictures, removed {len(extra)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
