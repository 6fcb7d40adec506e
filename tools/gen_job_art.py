#!/usr/bin/env python3
"""Generates the jobs' pictures (outside the pieces' skeletons) as SVG.

Writes assets/sprites/jobs/ (the folder is this tool's own: files in it that the tool does not
make are removed):
  <job>_original.svg          the job's full-size art, for the skill banner: the job's piece drawn
                              large in the job's own colours (no team), on a round glow
  <job>_thumb_<seat>.svg      the job's unit-button thumbnail for game index 0-3: the piece in that
                              seat's skin on a card of the team's colour, the seat's number badge
  <job>_skillname_<lang>.svg  the skill's name lettered on a ribbon, per language (ko, en, ar, ja);
                              the names are the locale terms "윷놀이/job_skill_<job>_name_text"
  <job>_skill_icon.svg        the skill's icon (tables/job_skills.json)
  skill_effect_cow.svg, skill_effect_rat.svg   the skill banner's burst behind the art, by the
                              team of the player who used the skill
  effect_witch.svg, effect_teleport.svg, effect_finished.svg   the pictures of the pooled effects
                              (assets/templates/): a frog curse's puff, a teleport's ring, the
                              stars of a piece that finished
Pieces are posed here from their skeleton files' setup pose (assets/skeletons/, which
tools/gen_skeletons.py makes), so the thumbnails and the art always match the board. Lettering is
drawn as glyph outlines from the packaged fonts (gen_ui_art's lettering; Arabic shaped into its
presentation forms and laid right to left here). Output depends only on these files and the fonts.

Usage: tools/gen_job_art.py            (writes the files)
       tools/gen_job_art.py --check    (fails if the committed files are out of date)
"""
import json
import math
import re
import sys
import unicodedata

import gen_skeletons as pieces
import gen_ui_art as art
import job_pieces

ROOT = art.ROOT
OUT = ROOT / "assets" / "sprites" / "jobs"
SKELETONS = ROOT / "assets" / "skeletons"
LOCALE = ROOT / "assets" / "locale"
LANGUAGES = ["ko", "en", "ar", "ja"]
OUTLINE = "#3a2e3f"
JOBS = job_pieces.JOBS
# Each job's own colours for its art, the one picture shared by both teams.
JOB_LOOKS = {
    "witch": {"main": "#8e5cc9", "dark": "#5e3a8f", "deep": "#3d2466", "accent": "#ffc93c", "seat": 0, "team": "plain"},
    "mystic": {"main": "#2fa79a", "dark": "#1f7268", "deep": "#16504a", "accent": "#ffe28a", "seat": 0, "team": "plain"},
    "summoner": {"main": "#e58a3a", "dark": "#a85e22", "deep": "#6e3b14", "accent": "#fff1b8", "seat": 0, "team": "plain"},
    "herald": {"main": "#d24a5a", "dark": "#8f2e3a", "deep": "#5e1c26", "accent": "#ffd54a", "seat": 0, "team": "plain"},
}
SEAT_SKINS = ["blue1", "red1", "blue2", "red2"]
TEAM_CARD = {"cow": ("#cfe0ff", "#2a4f9c"), "rat": ("#ffd6d1", "#9c2e2a")}


# ---- posing a skeleton's setup pose as SVG --------------------------------------------------

def mul(a, b):
    """2x3 affine matrices (a, b, c, d, e, f) as SVG writes them: x' = a x + c y + e."""
    return (a[0] * b[0] + a[2] * b[1], a[1] * b[0] + a[3] * b[1],
            a[0] * b[2] + a[2] * b[3], a[1] * b[2] + a[3] * b[3],
            a[0] * b[4] + a[2] * b[5] + a[4], a[1] * b[4] + a[3] * b[5] + a[5])


def local(x=0, y=0, rotation=0, sx=1, sy=1):
    c, s = math.cos(math.radians(rotation)), math.sin(math.radians(rotation))
    return (c * sx, s * sx, -s * sy, c * sy, x, y)


def inner(svg_text):
    """The body of one of our SVG pictures and its viewBox size."""
    m = re.match(r'<svg [^>]*viewBox="0 0 ([\d.]+) ([\d.]+)">\n(.*)</svg>\n$', svg_text, re.S)
    return float(m.group(1)), float(m.group(2)), m.group(3)


def part_pictures(look_for_job=None):
    """Picture text by sprite path of every part a skeleton names; with a job look, the job's
    parts (and the plain piece's outfit parts) redrawn in the job's own colours."""
    out = {pieces.SPRITE_PATH + name: text for name, text in pieces.pictures().items()}
    out.update({job_pieces.SPRITE_PATH + name: text for name, text in job_pieces.pictures().items()})
    if look_for_job:
        job, look = look_for_job
        for part, draw, _ in job_pieces.PARTS[job]:
            out[job_pieces.SPRITE_PATH + job_pieces.part_file(job, part, "default")] = draw(look)
        out[job_pieces.SPRITE_PATH + "sash_default.svg"] = job_pieces.sash(look)
        out[pieces.SPRITE_PATH + "arm_plain.svg"] = pieces.picture_arm(look["main"])
        out[pieces.SPRITE_PATH + "leg_plain.svg"] = pieces.picture_leg(look["dark"])
    return out


def pose(skeleton_file, skin, to_image, pictures):
    """The skeleton's setup pose in `skin` as SVG groups; `to_image` maps skeleton pixels (y up)
    to the picture's."""
    data = json.loads((SKELETONS / skeleton_file).read_text())
    world = {}
    for b in data["bones"]:
        m = local(b.get("x", 0), b.get("y", 0), b.get("rotation", 0), b.get("scaleX", 1), b.get("scaleY", 1))
        world[b["name"]] = mul(world[b["parent"]], m) if "parent" in b else m
    body = ""
    for slot in data["slots"]:
        name = slot.get("attachment")
        if not name:
            continue
        region = data["skins"].get(skin, {}).get(slot["name"], {}).get(name) or \
            data["skins"]["default"].get(slot["name"], {}).get(name)
        if not region:
            continue
        w0, h0, content = inner(pictures[region["sprite"]])
        width, height = region["width"], region["height"]
        m = mul(world[slot["bone"]], local(region.get("x", 0), region.get("y", 0), region.get("rotation", 0),
                                           region.get("scaleX", 1), region.get("scaleY", 1)))
        m = mul(m, (width / w0, 0, 0, -height / h0, -width / 2, height / 2))
        m = mul(to_image, m)
        body += f'  <g transform="matrix({" ".join(art.fmt(v) if abs(v) > 1e-9 else "0" for v in m)})">\n{content}  </g>\n'
    return body


# ---- lettering ------------------------------------------------------------------------------

def _arabic_forms():
    """Presentation forms (isolated, final, initial, medial) by letter, from the Unicode names."""
    forms = {}
    for code in range(0xFE70, 0xFEFD):
        name = unicodedata.name(chr(code), "")
        m = re.match(r"ARABIC LETTER (.+) (ISOLATED|FINAL|INITIAL|MEDIAL) FORM$", name)
        if not m:
            continue
        try:
            base = unicodedata.lookup("ARABIC LETTER " + m.group(1))
        except KeyError:
            continue
        forms.setdefault(base, {})[m.group(2)] = chr(code)
    return forms


ARABIC = _arabic_forms()
LAM_ALEF = {"ISOLATED": "\uFEFB", "FINAL": "\uFEFC"}


def arabic_display(text):
    """Joins each letter to its neighbours and lays the text out left to right for drawing."""
    joins_next = lambda ch: ch in ARABIC and "INITIAL" in ARABIC[ch]
    letters = list(text)
    shaped = []
    i = 0
    while i < len(letters):
        ch = letters[i]
        prev = letters[i - 1] if i > 0 else ""
        after_join = joins_next(prev)
        if ch == "\u0644" and i + 1 < len(letters) and letters[i + 1] == "\u0627":  # lam-alef
            shaped.append(LAM_ALEF["FINAL" if after_join else "ISOLATED"])
            i += 2
            continue
        if ch not in ARABIC:
            shaped.append(ch)
            i += 1
            continue
        nxt = letters[i + 1] if i + 1 < len(letters) else ""
        before_join = joins_next(ch) and nxt in ARABIC
        form = {(True, True): "MEDIAL", (True, False): "FINAL", (False, True): "INITIAL",
                (False, False): "ISOLATED"}[(after_join, before_join)]
        shaped.append(ARABIC[ch].get(form, ARABIC[ch]["ISOLATED"]))
        i += 1
    return "".join(reversed(shaped))


def skill_names():
    names = {}
    for language in LANGUAGES:
        terms = json.loads((LOCALE / f"{language}.json").read_text(encoding="utf-8"))["terms"]
        for job in JOBS:
            term = f"윷놀이/job_skill_{job}_name_text"
            if term not in terms:
                raise SystemExit(f"gen_job_art: locale/{language}.json has no term {term}")
            names[job, language] = terms[term]
    return names


def letters(text, language, cx, cy, max_w, max_h, fill, outline):
    if language == "ar":
        path = art.lettering(arabic_display(text), "latin", cx, cy, max_w, max_h, fill)
    else:
        path = art.lettering(text, language, cx, cy, max_w, max_h, fill)
    halo = path.replace(f'fill="{fill}"', f'fill="{outline}" stroke="{outline}" stroke-width="7" stroke-linejoin="round"')
    return halo + path


# ---- pictures -------------------------------------------------------------------------------

def original(job):
    look = JOB_LOOKS[job]
    w, h = 320, 360
    body = (f'  <circle cx="160" cy="176" r="150" fill="{look["accent"]}" fill-opacity="0.35"/>\n'
            f'  <circle cx="160" cy="176" r="118" fill="#ffffff" fill-opacity="0.45"/>\n')
    for i in range(12):
        a = math.radians(i * 30 + 15)
        body += (f'  <polygon points="{art.points(art.star(160 + 140 * math.cos(a), 176 + 140 * math.sin(a), 7 if i % 2 else 10))}" '
                 f'fill="{look["accent"]}" {art.stroke(2, look["dark"])}/>\n')
    scale = 1.12
    x = 186 if job == "herald" else 160  # the herald's trumpet reaches far to the left
    body += pose(f"{job}.json", "default", (scale, 0, 0, -scale, x, 334), part_pictures((job, look)))
    return art.svg(w, h, body)


def thumb(job, seat):
    skin = SEAT_SKINS[seat]
    look = job_pieces.LOOKS[skin]
    light, dark = TEAM_CARD[look["team"]]
    s = 128
    body = f'  <rect x="3" y="3" width="{s - 6}" height="{s - 6}" rx="22" fill="{light}"/>\n'
    # A bust: the head and what the job wears on it fill the card, the body runs off its foot.
    scale = 0.62
    body += pose(f"{job}.json", skin, (scale, 0, 0, -scale, 66, 174), part_pictures())
    body += (f'  <path d="M0 0 H{s} V{s} H0 Z M25 3 Q3 3 3 25 V103 Q3 125 25 125 H103 Q125 125 125 103 V25 Q125 3 103 3 Z" '
             f'fill="#8a8d94" fill-opacity="0" fill-rule="evenodd"/>\n'
             f'  <rect x="3" y="3" width="{s - 6}" height="{s - 6}" rx="22" fill="none" {art.stroke(6, dark)}/>\n'
             f'  <circle cx="104" cy="104" r="17" fill="{look["accent"]}" {art.stroke(4)}/>\n'
             + job_pieces.digit(look["seat"], 104, 104, 19, OUTLINE))
    return art.svg(s, s, body)


def frog_thumb():
    s = 128
    body = (f'  <rect x="3" y="3" width="{s - 6}" height="{s - 6}" rx="22" fill="#dff5c8" {art.stroke(5, "#3a7330")}/>\n'
            f'  <ellipse cx="64" cy="104" rx="44" ry="9" fill="#3a7330" fill-opacity="0.25"/>\n')
    scale = 0.85
    body += pose("frog.json", "default", (scale, 0, 0, -scale, 64, 108), part_pictures())
    return art.svg(s, s, body)


def frog_original():
    w, h = 320, 360
    body = (f'  <circle cx="160" cy="190" r="140" fill="#9be07a" fill-opacity="0.4"/>\n'
            f'  <circle cx="160" cy="190" r="104" fill="#ffffff" fill-opacity="0.45"/>\n')
    scale = 2.0
    body += pose("frog.json", "default", (scale, 0, 0, -scale, 160, 300), part_pictures())
    return art.svg(w, h, body)


def skill_name(job, language, name):
    look = JOB_LOOKS[job]
    w, h = 360, 96
    body = (f'  <path d="M20 22 L340 22 L356 48 L340 74 L20 74 L4 48 Z" fill="{look["deep"]}" {art.stroke(5)}/>\n'
            f'  <path d="M30 28 L330 28 L344 48 L330 68 L30 68 L16 48 Z" fill="{look["main"]}"/>\n'
            f'  <rect x="40" y="31" width="280" height="12" rx="6" fill="#ffffff" fill-opacity="0.22"/>\n')
    body += letters(name, language, w / 2, h / 2 + 1, w - 90, 46, "#fff8e7", OUTLINE)
    return art.svg(w, h, body)


def skill_icon(job):
    look = JOB_LOOKS[job]
    s = 96
    body = f'  <rect x="3" y="3" width="90" height="90" rx="18" fill="{look["main"]}" {art.stroke(4, look["deep"])}/>\n'
    body += f'  <circle cx="48" cy="48" r="34" fill="#ffffff" fill-opacity="0.25"/>\n'
    if job == "witch":  # a frog face under a spell's star
        body += (f'  <ellipse cx="48" cy="60" rx="30" ry="20" fill="#6cc04a" {art.stroke(3.5)}/>\n'
                 + "".join(f'  <circle cx="{x}" cy="42" r="10" fill="#6cc04a" {art.stroke(3.5)}/>\n'
                           f'  <circle cx="{x}" cy="42" r="4.5" fill="{OUTLINE}"/>\n' for x in (34, 62))
                 + f'  <path d="M36 64 Q48 72 60 64" fill="none" {art.stroke(3)}/>\n'
                 f'  <polygon points="{art.points(art.star(74, 20, 11))}" fill="{look["accent"]}" {art.stroke(2.5)}/>\n')
    elif job == "mystic":  # an orb leaving a trail of sparks
        body += (f'  <path d="M10 70 Q30 66 40 56" fill="none" stroke="#ffffff" stroke-width="6" stroke-linecap="round" opacity="0.7"/>\n'
                 f'  <circle cx="56" cy="42" r="22" fill="#7fd8f0" {art.stroke(4)}/>\n'
                 f'  <ellipse cx="49" cy="34" rx="7" ry="5" fill="#ffffff"/>\n'
                 f'  <polygon points="{art.points(art.star(20, 24, 8, 0.4, 4))}" fill="{look["accent"]}"/>\n'
                 f'  <polygon points="{art.points(art.star(80, 76, 7, 0.4, 4))}" fill="{look["accent"]}"/>\n')
    elif job == "summoner":  # a summoning ring with a friend rising from it
        body += (f'  <ellipse cx="48" cy="70" rx="34" ry="12" fill="#b58cff" {art.stroke(3.5)}/>\n'
                 f'  <ellipse cx="48" cy="70" rx="22" ry="6" fill="#e8ddff"/>\n'
                 f'  <path d="M48 14 Q66 16 66 36 Q66 52 58 58 L54 52 L48 60 L42 52 L38 58 Q30 52 30 36 Q30 16 48 14 Z" '
                 f'fill="#e8ddff" {art.stroke(3.5)}/>\n'
                 f'  <circle cx="42" cy="34" r="3.5" fill="{OUTLINE}"/>\n  <circle cx="55" cy="34" r="3.5" fill="{OUTLINE}"/>\n')
    else:  # the herald's trumpet sounding
        body += (f'  <path d="M14 36 Q24 48 28 52 L76 52 L76 44 L28 44 Q24 40 14 30 Z" fill="#ffd54a" {art.stroke(3.5)}/>\n'
                 f'  <path d="M12 24 Q6 44 14 62 Q20 50 24 44 Z" fill="#ffd54a" {art.stroke(3.5)}/>\n'
                 f'  <path d="M40 56 L72 56 L70 80 L56 72 L42 80 Z" fill="{look["dark"]}" {art.stroke(3)}/>\n'
                 + "".join(f'  <path d="M{x} {y1} L{x + 6} {y2}" {art.stroke(4, look["accent"])}/>\n'
                           for x, y1, y2 in ((82, 30, 22), (84, 48, 48), (82, 66, 74))))
    return art.svg(s, s, body)


def skill_effect(team):
    colour, dark = {"cow": ("#5b8fff", "#1f3674"), "rat": ("#ff6a5b", "#6e1f24")}[team]
    w, h = 480, 240
    body = ""
    for i in range(16):
        a0, a1 = math.radians(i * 22.5 - 4), math.radians(i * 22.5 + 4)
        r = 260
        body += (f'  <polygon points="240,120 {art.fmt(240 + r * math.cos(a0))},{art.fmt(120 + r * math.sin(a0))} '
                 f'{art.fmt(240 + r * math.cos(a1))},{art.fmt(120 + r * math.sin(a1))}" fill="{colour}" '
                 f'fill-opacity="{0.55 if i % 2 else 0.3}"/>\n')
    body += f'  <ellipse cx="240" cy="120" rx="150" ry="90" fill="{colour}" fill-opacity="0.5"/>\n'
    body += f'  <ellipse cx="240" cy="120" rx="110" ry="64" fill="#ffffff" fill-opacity="0.45"/>\n'
    if team == "cow":
        marks = "".join(f'  <ellipse cx="{x}" cy="{y}" rx="{rx}" ry="{ry}" fill="{dark}" fill-opacity="0.5"/>\n'
                        for x, y, rx, ry in ((70, 50, 20, 13), (410, 190, 24, 15), (430, 40, 14, 9), (50, 200, 12, 8)))
    else:
        marks = "".join(f'  <circle cx="{x}" cy="{y}" r="{r}" fill="{dark}" fill-opacity="0.5"/>\n'
                        for x, y, r in ((60, 46, 14), (88, 46, 14), (74, 66, 18), (392, 176, 14), (420, 176, 14), (406, 196, 18)))
    body += marks
    for x, y, r in ((150, 40, 12), (340, 50, 10), (120, 190, 9), (360, 200, 12)):
        body += f'  <polygon points="{art.points(art.star(x, y, r))}" fill="#ffffff" {art.stroke(2, dark)}/>\n'
    return art.svg(w, h, body)


def effect_witch():
    s = 160
    body = ""
    for x, y, r in ((80, 96, 46), (44, 88, 30), (116, 88, 30), (62, 60, 30), (100, 58, 28), (80, 44, 24)):
        body += f'  <circle cx="{x}" cy="{y}" r="{r}" fill="#8ee06a" fill-opacity="0.75" {art.stroke(4, "#3a7330")}/>\n'
    for x, y, r in ((80, 96, 46), (44, 88, 30), (116, 88, 30), (62, 60, 30), (100, 58, 28), (80, 44, 24)):
        body += f'  <circle cx="{x}" cy="{y}" r="{r - 6}" fill="#c9f2a8"/>\n'
    for x, y, r in ((24, 30, 12), (138, 34, 10), (140, 130, 12), (20, 136, 9), (80, 14, 9)):
        body += f'  <polygon points="{art.points(art.star(x, y, r))}" fill="#c99bff" {art.stroke(2.5, "#5e3a8f")}/>\n'
    return art.svg(s, s, body)


def effect_teleport():
    s = 160
    body = (f'  <ellipse cx="80" cy="80" rx="74" ry="74" fill="none" stroke="#7fd8f0" stroke-width="10" opacity="0.6"/>\n'
            f'  <ellipse cx="80" cy="80" rx="56" ry="56" fill="#b58cff" fill-opacity="0.35" stroke="#b58cff" stroke-width="6"/>\n'
            f'  <ellipse cx="80" cy="80" rx="34" ry="34" fill="#ffffff" fill-opacity="0.6"/>\n')
    for i in range(8):
        a = math.radians(i * 45)
        body += (f'  <polygon points="{art.points(art.star(80 + 64 * math.cos(a), 80 + 64 * math.sin(a), 9, 0.4, 4))}" '
                 f'fill="#ffffff" {art.stroke(2, "#3d62a8")}/>\n')
    return art.svg(s, s, body)


def effect_finished():
    s = 160
    colours = ["#ffd54a", "#ff8a7f", "#7fb2ff", "#8ee06a", "#c99bff"]
    body = f'  <circle cx="80" cy="80" r="40" fill="#fff3b0" fill-opacity="0.6"/>\n'
    for i in range(10):
        a = math.radians(i * 36 - 90)
        r = 58 if i % 2 == 0 else 44
        body += (f'  <polygon points="{art.points(art.star(80 + r * math.cos(a), 80 + r * math.sin(a), 14 if i % 2 == 0 else 10))}" '
                 f'fill="{colours[i % len(colours)]}" {art.stroke(3)}/>\n')
    body += f'  <polygon points="{art.points(art.star(80, 80, 26))}" fill="#ffd54a" {art.stroke(4)}/>\n'
    return art.svg(s, s, body)


def files():
    names = skill_names()
    out = {}
    for job in JOBS:
        out[OUT / f"{job}_original.svg"] = original(job)
        for seat in range(4):
            out[OUT / f"{job}_thumb_{seat}.svg"] = thumb(job, seat)
        for language in LANGUAGES:
            out[OUT / f"{job}_skillname_{language}.svg"] = skill_name(job, language, names[job, language])
        out[OUT / f"{job}_skill_icon.svg"] = skill_icon(job)
    out[OUT / "frog_original.svg"] = frog_original()
    frog = frog_thumb()
    for seat in range(4):
        out[OUT / f"frog_thumb_{seat}.svg"] = frog
    for team in ("cow", "rat"):
        out[OUT / f"skill_effect_{team}.svg"] = skill_effect(team)
    out[OUT / "effect_witch.svg"] = effect_witch()
    out[OUT / "effect_teleport.svg"] = effect_teleport()
    out[OUT / "effect_finished.svg"] = effect_finished()
    return out


def main(argv):
    if any(a in ("-h", "--help") for a in argv):
        print(__doc__.strip())
        return 0
    unknown = [a for a in argv if a != "--check"]
    if unknown:
        print(f"gen_job_art.py: unknown option '{unknown[0]}' (try --help)", file=sys.stderr)
        return 2
    wanted = files()
    extra = sorted(p for p in OUT.glob("*") if p.is_file() and p not in wanted) if OUT.exists() else []
    stale = [p for p, text in wanted.items() if not p.exists() or p.read_text(encoding="utf-8") != text]
    if "--check" in argv:
        if stale or extra:
            print("out of date (run tools/gen_job_art.py): " +
                  ", ".join(str(p.relative_to(ROOT)) for p in stale + extra), file=sys.stderr)
            return 1
        return 0
    OUT.mkdir(parents=True, exist_ok=True)
    for path in extra:
        path.unlink()
    for path in stale:
        path.write_text(wanted[path], encoding="utf-8")
    print(f"wrote {len(stale)} of {len(wanted)} pictures, removed {len(extra)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
