#!/usr/bin/env python3
"""Generates the board's pictures from assets/board.json (the file the server plays by).

Writes:
  assets/sprites/board/board.svg        the board's backdrop: a warm New-Year mat (deep red cloth,
                                        a gold frame with a cloud-scroll band, plum blossoms in the
                                        corners but the exit's), the lines of the routes between the
                                        stations, and a soft shadow under every station
  assets/sprites/board/place.svg        an ordinary station: a cream disc with a gold rim
  assets/sprites/board/station.svg      a corner or centre station (the start 40, the shortcut
                                        stations and the far corner): a larger red-gold disc with a
                                        four-petal knot, so the turns of the board read at a glance
  assets/sprites/board/highlight.svg    the glow shown over a lit place: a bright gold ring with
                                        soft rays
  assets/sprites/board/exit_marker.svg  the exit marker beside the start: a gold arrow leaving the
                                        board through a little gate

  assets/sprites/board/board.sprite.json  the backdrop's pixels per unit (it is rasterised coarser
                                        than it is drawn, see below)

Sizes: 100 pixels to a world unit, as the pieces' skeletons. A place object is laid out at scale
1.586 around a 1.8-unit tap target, so the place pictures are drawn for that target (180 pixels);
the corner and centre stations are drawn half as large again, so the turns of the board read at
a glance. The backdrop covers the board's 36-unit square (stations at 0..1 of it) with a margin
of 5 units; it is drawn in the same 100-pixel units but rasterised at BACKDROP_PPU pixels a unit
(the board spans some 600 pixels on screen, so a 4600-pixel texture would only cost memory).
Coordinates inside the backdrop have y down (SVG); the layout's y points up.

Usage: tools/gen_board_art.py            (writes the files)
       tools/gen_board_art.py --check    (fails if the committed files are out of date)
"""
import json
import math
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
BOARD = ROOT / "assets" / "board.json"
OUT = ROOT / "assets" / "sprites" / "board"

PIXELS_PER_UNIT = 100
BOARD_SIDE = 36.0  # world units spanned by the layout's 0..1
MARGIN = 5.0
PLACE = 180        # pixels: a place's tap target
CORNER = 1.5       # a corner or centre station's picture against an ordinary one
BACKDROP_PPU = 22  # pixels a unit of the rasterised backdrop

CLOTH = "#9e1b24"
CLOTH_DARK = "#6f0f17"
GOLD = "#e8b84a"
GOLD_DARK = "#a8741e"
CREAM = "#fff3d6"
INK = "#4a1c14"
LINE = "#f3d27a"


def fmt(v):
    """Numbers with at most two decimals, no trailing zeros (stable text for --check)."""
    text = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def svg(width, height, body, raster=1.0):
    """A picture drawn in `width` x `height` units, rasterised at `raster` pixels a unit."""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{fmt(width * raster)}" height="{fmt(height * raster)}" '
            f'viewBox="0 0 {fmt(width)} {fmt(height)}">\n{body}</svg>\n')


def board_file():
    with open(BOARD, encoding="utf-8") as f:
        return json.load(f)


def special_stations(board):
    """The start, the shortcut stations and the corner where the outer route turns last."""
    special = {board.get("start", 40)}
    special.update(s["station"] for s in board.get("shortcuts", []))
    for route in board["routes"]:
        if route["name"] == "outer":
            # The corners of the square ring: where the direction of travel changes.
            pos = {s["id"]: (s["x"], s["y"]) for s in board["stations"]}
            ring = route["stations"]
            for a, b, c in zip(ring, ring[1:], ring[2:]):
                (ax, ay), (bx, by), (cx, cy) = pos[a], pos[b], pos[c]
                if (bx - ax, by - ay) != (cx - bx, cy - by) and abs((bx - ax) * (cy - by) - (by - ay) * (cx - bx)) > 1e-6:
                    special.add(b)
    return special


# ---------------------------------------------------------------- the backdrop
def backdrop(board):
    side = (BOARD_SIDE + 2 * MARGIN) * PIXELS_PER_UNIT
    scale = BOARD_SIDE * PIXELS_PER_UNIT
    offset = MARGIN * PIXELS_PER_UNIT
    pos = {s["id"]: (offset + s["x"] * scale, offset + (1 - s["y"]) * scale) for s in board["stations"]}
    special = special_stations(board)

    parts = [
        '  <defs>\n'
        f'    <radialGradient id="cloth" cx="50%" cy="45%" r="70%">\n'
        f'      <stop offset="0" stop-color="{CLOTH}"/>\n'
        f'      <stop offset="1" stop-color="{CLOTH_DARK}"/>\n'
        '    </radialGradient>\n'
        '  </defs>\n',
        f'  <rect x="0" y="0" width="{fmt(side)}" height="{fmt(side)}" rx="120" fill="{GOLD_DARK}"/>\n',
        f'  <rect x="40" y="40" width="{fmt(side - 80)}" height="{fmt(side - 80)}" rx="90" fill="{GOLD}"/>\n',
        f'  <rect x="110" y="110" width="{fmt(side - 220)}" height="{fmt(side - 220)}" rx="60" fill="url(#cloth)"/>\n',
    ]
    # A band of cloud scrolls inside the frame.
    band = []
    step = 160
    inner = 150
    count = int((side - 2 * inner) // step)
    for i in range(count + 1):
        t = inner + i * step
        for x, y in ((t, inner - 5), (t, side - inner + 5), (inner - 5, t), (side - inner + 5, t)):
            band.append(f'    <path d="M{fmt(x - 30)} {fmt(y)} q15 -22 30 0 q15 22 30 0" />\n')
    parts.append(f'  <g fill="none" stroke="{GOLD}" stroke-width="8" stroke-linecap="round" opacity="0.7">\n'
                 + "".join(band) + '  </g>\n')
    # Plum blossoms in the corners of the cloth, save the one the exit marker stands in.
    ex, ey = offset + board["exit"]["x"] * scale, offset + (1 - board["exit"]["y"]) * scale
    for cx, cy in ((270, 270), (side - 270, 270), (270, side - 270), (side - 270, side - 270)):
        if math.hypot(cx - ex, cy - ey) < 400:
            continue
        petals = []
        for k in range(5):
            a = math.radians(90 + 72 * k)
            petals.append(f'    <circle cx="{fmt(cx + 38 * math.cos(a))}" cy="{fmt(cy - 38 * math.sin(a))}" r="30"/>\n')
        parts.append(f'  <g fill="#f7a1b5" stroke="{CREAM}" stroke-width="4">\n' + "".join(petals) + '  </g>\n')
        parts.append(f'  <circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="16" fill="{GOLD}"/>\n')

    # The routes' lines, each segment once.
    seen = set()
    lines = []
    for route in board["routes"]:
        for a, b in zip(route["stations"], route["stations"][1:]):
            key = (min(a, b), max(a, b))
            if key in seen or a not in pos or b not in pos:
                continue
            seen.add(key)
            (x1, y1), (x2, y2) = pos[a], pos[b]
            lines.append(f'    <line x1="{fmt(x1)}" y1="{fmt(y1)}" x2="{fmt(x2)}" y2="{fmt(y2)}"/>\n')
    parts.append(f'  <g stroke="{CLOTH_DARK}" stroke-width="60" stroke-linecap="round" opacity="0.6">\n'
                 + "".join(lines) + '  </g>\n')
    parts.append(f'  <g stroke="{LINE}" stroke-width="24" stroke-linecap="round">\n'
                 + "".join(lines) + '  </g>\n')
    # A soft shadow under each station, where the place pictures will stand.
    shadows = []
    for sid, (x, y) in sorted(pos.items()):
        r = (PLACE * CORNER if sid in special else PLACE) * 0.5 * 1.586 + 16
        shadows.append(f'    <circle cx="{fmt(x)}" cy="{fmt(y + 14)}" r="{fmt(r)}"/>\n')
    parts.append('  <g fill="#000000" opacity="0.22">\n' + "".join(shadows) + '  </g>\n')
    return svg(side, side, "".join(parts), BACKDROP_PPU / PIXELS_PER_UNIT)


# ---------------------------------------------------------------- places and markers
def place_picture():
    c = PLACE / 2
    return svg(PLACE, PLACE,
               f'  <circle cx="{fmt(c)}" cy="{fmt(c)}" r="{fmt(c - 8)}" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="6"/>\n'
               f'  <circle cx="{fmt(c)}" cy="{fmt(c)}" r="{fmt(c - 26)}" fill="{CREAM}"/>\n'
               f'  <circle cx="{fmt(c)}" cy="{fmt(c)}" r="{fmt(c - 52)}" fill="none" stroke="{GOLD}" stroke-width="5"/>\n')


def station_picture():
    size = PLACE * CORNER
    c = size / 2
    petals = []
    for k in range(4):
        a = math.radians(45 + 90 * k)
        x, y = c + 0.32 * c * math.cos(a), c - 0.32 * c * math.sin(a)
        petals.append(f'    <ellipse cx="{fmt(x)}" cy="{fmt(y)}" rx="{fmt(0.25 * c)}" ry="{fmt(0.13 * c)}" '
                      f'transform="rotate({fmt(-(45 + 90 * k))} {fmt(x)} {fmt(y)})"/>\n')
    return svg(size, size,
               f'  <circle cx="{fmt(c)}" cy="{fmt(c)}" r="{fmt(c - 8)}" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="8"/>\n'
               f'  <circle cx="{fmt(c)}" cy="{fmt(c)}" r="{fmt(c - 28)}" fill="{CLOTH}"/>\n'
               f'  <circle cx="{fmt(c)}" cy="{fmt(c)}" r="{fmt(c - 44)}" fill="none" stroke="{GOLD}" stroke-width="6"/>\n'
               f'  <g fill="{GOLD}">\n' + "".join(petals) + '  </g>\n'
               f'  <circle cx="{fmt(c)}" cy="{fmt(c)}" r="{fmt(0.13 * c)}" fill="{CREAM}"/>\n')


def highlight_picture():
    size = PLACE * CORNER * 1.1
    c = size / 2
    rays = []
    for k in range(12):
        a = math.radians(30 * k)
        r1, r2 = c - 34, c - 4
        rays.append(f'    <line x1="{fmt(c + r1 * math.cos(a))}" y1="{fmt(c + r1 * math.sin(a))}" '
                    f'x2="{fmt(c + r2 * math.cos(a))}" y2="{fmt(c + r2 * math.sin(a))}"/>\n')
    return svg(size, size,
               f'  <g stroke="#fff2a8" stroke-width="10" stroke-linecap="round" opacity="0.8">\n' + "".join(rays) + '  </g>\n'
               f'  <circle cx="{fmt(c)}" cy="{fmt(c)}" r="{fmt(c - 40)}" fill="none" stroke="#ffd84a" stroke-width="16"/>\n'
               f'  <circle cx="{fmt(c)}" cy="{fmt(c)}" r="{fmt(c - 40)}" fill="none" stroke="#ffffff" stroke-width="5"/>\n'
               f'  <circle cx="{fmt(c)}" cy="{fmt(c)}" r="{fmt(c - 58)}" fill="#ffe27a" opacity="0.35"/>\n')


def exit_marker_picture():
    w, h = PLACE * 1.2, PLACE
    return svg(w, h,
               f'  <rect x="14" y="20" width="30" height="{fmt(h - 34)}" rx="6" fill="{CLOTH}" stroke="{GOLD_DARK}" stroke-width="5"/>\n'
               f'  <rect x="6" y="10" width="46" height="18" rx="5" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="4"/>\n'
               f'  <path d="M58 {fmt(h / 2 - 26)} h{fmt(w - 130)} v-30 l60 56 l-60 56 v-30 h-{fmt(w - 130)} z" '
               f'fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="6" stroke-linejoin="round"/>\n'
               f'  <path d="M70 {fmt(h / 2 - 8)} h{fmt(w - 150)}" stroke="{CREAM}" stroke-width="8" stroke-linecap="round"/>\n')


def outputs():
    board = board_file()
    return {
        OUT / "board.svg": backdrop(board),
        OUT / "board.sprite.json": json.dumps({"comment": "Generated by tools/gen_board_art.py.",
                                               "pixelsPerUnit": BACKDROP_PPU}, indent=2) + "\n",
        OUT / "place.svg": place_picture(),
        OUT / "station.svg": station_picture(),
        OUT / "highlight.svg": highlight_picture(),
        OUT / "exit_marker.svg": exit_marker_picture(),
    }


def main(argv):
    if any(a in ("-h", "--help") for a in argv):
        print(__doc__.strip())
        return 0
    check = "--check" in argv
    unknown = [a for a in argv if a != "--check"]
    if unknown:
        print(f"gen_board_art.py: unknown option '{unknown[0]}' (try --help)", file=sys.stderr)
        return 2
    stale = []
    for path, text in outputs().items():
        if check:
            if not path.exists() or path.read_text(encoding="utf-8") != text:
                stale.append(path.relative_to(ROOT))
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")
    if stale:
        print("out of date (run tools/gen_board_art.py): " + ", ".join(map(str, stale)), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
