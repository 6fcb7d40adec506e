#!/usr/bin/env python3
"""Generates the stand-in pictures the data tables name until the real art exists.

Writes assets/sprites/placeholder/ and nothing else (the folder is this tool's own: files in it
that the tool does not make are removed):
  collections/default.svg, patriot.svg, range<r>_<code>.svg (one pip more for each badge of a range)
  nametags/default.svg, <code>.svg
  frames/default.svg, <code>.svg
  tiers/tier_<n>.svg                n pips for tier n

The jobs' own pictures are tools/gen_job_art.py's. The codes of badges, plates and frames are the
ones the tables list (CODES below). Pictures are plain shapes: SVG text is not drawn by the
engine's SVG loader, so nothing here is lettered.

Usage: tools/gen_placeholders.py            (writes the files)
       tools/gen_placeholders.py --check    (fails if the committed files are out of date)
"""
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "assets" / "sprites" / "placeholder"

OUTLINE = "#2e2633"
CODES = {
    "collections1": [1, 2, 4, 4096],
    "collections2": [1, 2, 4],
    "collections3": [1, 2],
    "nametags": [1, 2, 4, 8],
    "frames": [1, 2, 3],
    "tiers": 5,
}
RANGE_COLOURS = {1: "#d9a441", 2: "#5b8fd9", 3: "#b55bd9"}
PLATE_COLOURS = ["#4f7cac", "#c0504d", "#9bbb59", "#8064a2", "#f79646"]
FRAME_COLOURS = ["#b08d57", "#c0c0c8", "#e5c100", "#7fd1e0"]


def svg(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n{body}</svg>\n')


def stroke(width=3):
    return f'stroke="{OUTLINE}" stroke-width="{width}" stroke-linejoin="round"'


def fmt(x):
    return f"{x:.1f}".rstrip("0").rstrip(".")


def badge(colour, pips):
    pts = "32,3 58,17 58,47 32,61 6,47 6,17"
    body = f'  <polygon points="{pts}" fill="{colour}" {stroke(3)}/>\n'
    for i in range(pips):
        x = 32 + (i - (pips - 1) / 2) * 10
        body += f'  <circle cx="{fmt(x)}" cy="32" r="4" fill="#ffffff"/>\n'
    return svg(64, 64, body)


def patriot_badge():
    body = (f'  <polygon points="32,3 58,17 58,47 32,61 6,47 6,17" fill="#ffffff" {stroke(3)}/>\n'
            f'  <circle cx="32" cy="32" r="13" fill="#bc002d"/>\n')
    return svg(64, 64, body)


def plate(colour):
    return svg(200, 48, f'  <rect x="2" y="2" width="196" height="44" rx="10" fill="{colour}" {stroke(3)}/>\n'
                        f'  <rect x="12" y="10" width="176" height="28" rx="6" fill="#ffffff" fill-opacity="0.25"/>\n')


def frame(colour):
    return svg(128, 128, f'  <rect x="4" y="4" width="120" height="120" rx="20" fill="none" stroke="{colour}" stroke-width="8"/>\n'
                         f'  <rect x="4" y="4" width="120" height="120" rx="20" fill="none" {stroke(2)}/>\n')


def tier(n):
    body = f'  <rect x="2" y="2" width="44" height="44" rx="10" fill="#3d3550" {stroke(2)}/>\n'
    for i in range(n):
        x = 24 + (i - (n - 1) / 2) * 8
        body += f'  <circle cx="{fmt(x)}" cy="24" r="3.2" fill="#ffd34d"/>\n'
    return svg(48, 48, body)


def outputs():
    files = {}
    files["collections/default.svg"] = badge("#9a9aa6", 0)
    files["collections/patriot.svg"] = patriot_badge()
    for r in (1, 2, 3):
        for i, code in enumerate(CODES[f"collections{r}"]):
            files[f"collections/range{r}_{code}.svg"] = badge(RANGE_COLOURS[r], i + 1)
    files["nametags/default.svg"] = plate("#6b6b78")
    for i, code in enumerate(CODES["nametags"]):
        files[f"nametags/{code}.svg"] = plate(PLATE_COLOURS[i % len(PLATE_COLOURS)])
    files["frames/default.svg"] = frame("#8a8a94")
    for i, code in enumerate(CODES["frames"]):
        files[f"frames/{code}.svg"] = frame(FRAME_COLOURS[i % len(FRAME_COLOURS)])
    for n in range(1, CODES["tiers"] + 1):
        files[f"tiers/tier_{n}.svg"] = tier(n)
    return {OUT / name: text for name, text in files.items()}


def main(argv):
    if any(a in ("-h", "--help") for a in argv):
        print(__doc__.strip())
        return 0
    check = "--check" in argv
    unknown = [a for a in argv if a != "--check"]
    if unknown:
        print(f"gen_placeholders.py: unknown option '{unknown[0]}' (try --help)", file=sys.stderr)
        return 2
    files = outputs()
    extra = sorted(p for p in OUT.rglob("*") if p.is_file() and p not in files) if OUT.exists() else []
    if check:
        stale = [p for p, text in files.items() if not p.exists() or p.read_text() != text] + extra
        if stale:
            print("out of date (run tools/gen_placeholders.py): " + ", ".join(str(p.relative_to(ROOT)) for p in stale),
                  file=sys.stderr)
            return 1
        return 0
    for path in extra:
        path.unlink()
    for path, text in files.items():
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
