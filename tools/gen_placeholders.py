#!/usr/bin/env python3
"""Generates the stand-in pictures the data tables name until the real art exists.

Writes assets/sprites/placeholder/ and nothing else (the folder is this tool's own: files in it
that the tool does not make are removed):
  jobs/<asset>_original.svg         full-size art of each job of tables/jobs.json
  jobs/<asset>_thumb_<seat>.svg     the job's thumbnail in each seat's colour (seats 0-3: black,
                                    gray, yellow, white)
  jobs/<asset>_skillname_<lang>.svg the job's skill name plate per language (ko, en, ar, ja); the
                                    bars stand for lettering, right-aligned for Arabic
  skills/<asset>_icon.svg           the icon of each job's skill
  collections/default.svg, patriot.svg, range<r>_<code>.svg (one pip more for each badge of a range)
  nametags/default.svg, <code>.svg
  frames/default.svg, <code>.svg
  tiers/tier_<n>.svg                n pips for tier n

Jobs are read from assets/tables/jobs.json, so a job added there gets its pictures here. The codes
of badges, plates and frames are the ones the tables list (CODES below). Pictures are plain
shapes: SVG text is not drawn by the engine's SVG loader, so nothing here is lettered.

Usage: tools/gen_placeholders.py            (writes the files)
       tools/gen_placeholders.py --check    (fails if the committed files are out of date)
"""
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
JOBS = ROOT / "assets" / "tables" / "jobs.json"
OUT = ROOT / "assets" / "sprites" / "placeholder"

OUTLINE = "#2e2633"
SEATS = ["#2b2b33", "#8a8d94", "#e8c547", "#f4f4f0"]  # Black, Gray, Yellow, White
LANGUAGES = ["ko", "en", "ar", "ja"]
# Job colours by asset name; a job without one here takes FALLBACK.
JOB_COLOURS = {
    "witch": ("#7b4bb7", "#4e2d7a"),
    "mystic": ("#2a9d8f", "#1b665d"),
    "summoner": ("#e07a2f", "#9c521c"),
    "herald": ("#c23b4b", "#82242f"),
    "frog": ("#5aa84a", "#3a7330"),
}
FALLBACK = ("#9a9aa6", "#64646e")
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


# An emblem per job, centred at (cx, cy) with size s: what tells the placeholders apart.
def emblem(asset, cx, cy, s, fill):
    if asset == "witch":  # a pointed hat
        pts = [(cx, cy - s), (cx + 0.55 * s, cy + 0.6 * s), (cx - 0.55 * s, cy + 0.6 * s)]
        brim = f'<rect x="{fmt(cx - 0.8 * s)}" y="{fmt(cy + 0.55 * s)}" width="{fmt(1.6 * s)}" height="{fmt(0.25 * s)}" rx="{fmt(0.1 * s)}" fill="{fill}" {stroke(2)}/>'
        return f'  <polygon points="{" ".join(f"{fmt(x)},{fmt(y)}" for x, y in pts)}" fill="{fill}" {stroke(2)}/>\n  {brim}\n'
    if asset == "mystic":  # a four-pointed star
        pts = []
        for i in range(8):
            r = s if i % 2 == 0 else 0.35 * s
            dx, dy = [(0, -1), (0.7, -0.7), (1, 0), (0.7, 0.7), (0, 1), (-0.7, 0.7), (-1, 0), (-0.7, -0.7)][i]
            pts.append((cx + dx * r, cy + dy * r))
        return f'  <polygon points="{" ".join(f"{fmt(x)},{fmt(y)}" for x, y in pts)}" fill="{fill}" {stroke(2)}/>\n'
    if asset == "summoner":  # a summoning ring
        return (f'  <circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(0.85 * s)}" fill="none" {stroke(2)}/>\n'
                f'  <circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(0.6 * s)}" fill="{fill}" {stroke(2)}/>\n'
                f'  <circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(0.2 * s)}" fill="{OUTLINE}"/>\n')
    if asset == "herald":  # a banner on a pole
        return (f'  <rect x="{fmt(cx - 0.6 * s)}" y="{fmt(cy - s)}" width="{fmt(0.15 * s)}" height="{fmt(2 * s)}" fill="{OUTLINE}"/>\n'
                f'  <polygon points="{fmt(cx - 0.45 * s)},{fmt(cy - s)} {fmt(cx + 0.8 * s)},{fmt(cy - 0.6 * s)} '
                f'{fmt(cx - 0.45 * s)},{fmt(cy - 0.2 * s)}" fill="{fill}" {stroke(2)}/>\n')
    if asset == "frog":  # two frog eyes
        return "".join(f'  <circle cx="{fmt(cx + dx * s)}" cy="{fmt(cy - 0.2 * s)}" r="{fmt(0.4 * s)}" fill="{fill}" {stroke(2)}/>\n'
                       f'  <circle cx="{fmt(cx + dx * s)}" cy="{fmt(cy - 0.2 * s)}" r="{fmt(0.15 * s)}" fill="{OUTLINE}"/>\n'
                       for dx in (-0.45, 0.45))
    return f'  <rect x="{fmt(cx - 0.6 * s)}" y="{fmt(cy - 0.6 * s)}" width="{fmt(1.2 * s)}" height="{fmt(1.2 * s)}" fill="{fill}" {stroke(2)}/>\n'


def job_original(asset):
    light, dark = JOB_COLOURS.get(asset, FALLBACK)
    body = (f'  <rect x="4" y="4" width="248" height="312" rx="24" fill="{light}" {stroke(4)}/>\n'
            f'  <ellipse cx="128" cy="290" rx="80" ry="14" fill="#000000" fill-opacity="0.2"/>\n'
            f'  <path d="M68 288 Q128 150 188 288 Z" fill="{dark}" {stroke(3)}/>\n'
            f'  <circle cx="128" cy="150" r="52" fill="#ffe9d6" {stroke(3)}/>\n'
            + emblem(asset, 128, 62, 44, dark))
    return svg(256, 320, body)


def job_thumb(asset, seat):
    light, dark = JOB_COLOURS.get(asset, FALLBACK)
    body = (f'  <circle cx="48" cy="48" r="45" fill="{SEATS[seat]}" {stroke(3)}/>\n'
            f'  <circle cx="48" cy="48" r="32" fill="{light}" {stroke(2)}/>\n'
            + emblem(asset, 48, 48, 20, dark))
    return svg(96, 96, body)


def job_skill_name(asset, language):
    light, dark = JOB_COLOURS.get(asset, FALLBACK)
    index = LANGUAGES.index(language)
    bars = ""
    widths = [150, 110, 130, 90][: index + 1]
    for i, w in enumerate(widths):
        y = 14 + i * (36 / len(widths))
        h = max(4, 30 / len(widths) - 3)
        x = 228 - w if language == "ar" else 12
        bars += f'  <rect x="{fmt(x)}" y="{fmt(y)}" width="{w}" height="{fmt(h)}" rx="2" fill="#ffffff" fill-opacity="0.85"/>\n'
    body = f'  <rect x="2" y="2" width="236" height="60" rx="30" fill="{dark}" {stroke(3)}/>\n' + bars
    return svg(240, 64, body)


def skill_icon(asset):
    light, dark = JOB_COLOURS.get(asset, FALLBACK)
    body = f'  <rect x="3" y="3" width="90" height="90" rx="16" fill="{dark}" {stroke(3)}/>\n' + emblem(asset, 48, 50, 30, light)
    return svg(96, 96, body)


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


def jobs():
    table = json.loads(JOBS.read_text())
    return [(job.get("asset", job["name"]), job.get("skill", {}).get("kind", "none")) for job in table["jobs"]]


def outputs():
    files = {}
    for asset, kind in jobs():
        files[f"jobs/{asset}_original.svg"] = job_original(asset)
        for seat in range(4):
            files[f"jobs/{asset}_thumb_{seat}.svg"] = job_thumb(asset, seat)
        if kind != "none":
            for language in LANGUAGES:
                files[f"jobs/{asset}_skillname_{language}.svg"] = job_skill_name(asset, language)
            files[f"skills/{asset}_icon.svg"] = skill_icon(asset)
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
