"""The pieces of the four dealt jobs, built on the plain piece of gen_skeletons.py.

Every job keeps the plain piece's bones, slots and animations (so a job piece walks, shoves and
falls like any other) and adds what tells it apart at a glance, a silhouette of its own:

  witch     a tall pointed hat with a crooked tip and a wide brim, a flared dress, a star wand
  mystic    a round hood the ears poke through, a starry cloak, a crystal orb floating before it
  summoner  a tall staff crowned with a ring and a glowing gem, a high collar, a wisp at its shoulder
  herald    a cap with a long plume, a tabard, a long trumpet held up with a banner hanging from it

The team shows in the outfit (the Cow team in blues with cow horns and a spotted face, the Rat
team in reds with round ears and whiskers), the seat within the team in a second accent: the
first player of a team (skins blue1, red1) wears a gold sash with a "1" badge, the partner (blue2,
red2) a white sash with a "2" badge and a lighter outfit. The job's own things (hat band, orb,
gem, trumpet) take the same accent, so a partner pair reads as one team, two players.

Lengths are pixels (100 to a world unit), y up, the character facing left (-x). The board shows
a piece about 60 pixels tall, a third of its drawn size, so shapes are big and outlines thick.
"""
import copy
import math

from svg_text import fmt, points, star_corners, svg

JOBS = ["witch", "mystic", "summoner", "herald"]
SPRITE_PATH = "sprites/pieces/"
OUTLINE = "#3a2e3f"

# Outfit colours by skin: main, dark (shadows, trim), deep (hats and cloaks), the seat's accent.
LOOKS = {
    "blue1": {"main": "#3b6fd8", "dark": "#2a4f9c", "deep": "#1f3674", "accent": "#ffc93c", "seat": 1, "team": "cow"},
    "red1": {"main": "#d8413b", "dark": "#9c2e2a", "deep": "#6e1f24", "accent": "#ffc93c", "seat": 1, "team": "rat"},
    "blue2": {"main": "#7fb2ff", "dark": "#5a86c9", "deep": "#3d62a8", "accent": "#ffffff", "seat": 2, "team": "cow"},
    "red2": {"main": "#ff8a7f", "dark": "#c9665d", "deep": "#a6423f", "accent": "#ffffff", "seat": 2, "team": "rat"},
}
# A seat without a skin of its own: grey, no badge.
PLAIN = {"main": "#a0a4ad", "dark": "#737781", "deep": "#5b5e66", "accent": "#d9dbe0", "seat": 0, "team": "plain"}
SKINS = {"default": PLAIN, **LOOKS}

# The digits of the seat badges as glyph outlines (DejaVu Sans Bold, 1000 units to the em, y up),
# so the pictures need no font at run time.
DIGITS = {
    1: "M 176 168 L 352 168 L 352 674 L 172 637 L 172 774 L 351 811 L 540 811 L 540 168 L 716 168 L 716 0 L 176 0 Z",
    2: ("M 368 156 L 708 156 L 708 0 L 146 0 L 146 156 L 428 405 Q 466 439 484 472 Q 502 505 502 541 Q 502 597 465 631 "
        "Q 428 665 366 665 Q 318 665 261 645 Q 204 625 139 585 L 139 766 Q 208 789 276 800 Q 344 811 409 811 "
        "Q 553 811 632 748 Q 711 685 711 571 Q 711 505 677 448 Q 643 391 534 295 Z"),
}


def stroke(width=4, colour=OUTLINE):
    return f'stroke="{colour}" stroke-width="{fmt(width)}" stroke-linejoin="round" stroke-linecap="round"'


def digit(n, cx, cy, height, fill):
    """The digit's outline scaled to `height` pixels and centred on (cx, cy)."""
    s = height / 811
    width = {1: 544, 2: 572}[n] * s
    left = {1: 172, 2: 139}[n]
    return (f'  <path transform="translate({fmt(cx - width / 2 - left * s)} {fmt(cy + height / 2)}) '
            f'scale({fmt(s)} {fmt(-s)})" d="{DIGITS[n]}" fill="{fill}"/>\n')


# ---------------------------------------------------------------- shared parts
def sash(look):
    """A band across the chest in the seat's accent with the seat's number on a round badge."""
    w, h = 76, 64
    body = (f'  <path d="M8 6 L26 4 L70 50 L58 60 Z" fill="{look["accent"]}" {stroke(3)}/>\n')
    if look["seat"]:
        body += f'  <circle cx="38" cy="32" r="15" fill="{look["accent"]}" {stroke(3.5)}/>\n'
        body += digit(look["seat"], 38, 32, 17, OUTLINE)
    return svg(w, h, body)


# ---------------------------------------------------------------- witch
def witch_hat(look):
    w, h = 150, 130
    deep, accent = look["deep"], look["accent"]
    body = (f'  <path d="M34 104 Q52 70 60 40 Q68 12 96 6 Q120 2 128 20 Q112 16 102 28 Q92 44 98 104 Z" '
            f'fill="{deep}" {stroke(4.5)}/>\n'
            f'  <path d="M40 92 Q70 84 98 92 L99 104 Q70 96 37 104 Z" fill="{accent}" {stroke(3)}/>\n'
            f'  <ellipse cx="70" cy="108" rx="66" ry="16" fill="{deep}" {stroke(4.5)}/>\n'
            f'  <ellipse cx="70" cy="104" rx="40" ry="6" fill="#000000" fill-opacity="0.18"/>\n'
            f'  <polygon points="{points(star_corners(120, 20, 11))}" fill="{accent}" {stroke(2.5)}/>\n')
    return svg(w, h, body)


def witch_dress(look):
    w, h = 92, 74
    main, dark = look["main"], look["dark"]
    body = (f'  <path d="M24 6 Q46 -2 68 6 Q78 36 88 66 Q46 78 4 66 Q14 36 24 6 Z" fill="{main}" {stroke(4)}/>\n'
            f'  <path d="M8 58 Q46 70 84 58 L88 66 Q46 78 4 66 Z" fill="{dark}" {stroke(3)}/>\n'
            f'  <path d="M20 60 L26 52 L32 62 L40 52 L46 62 L54 52 L60 62 L66 52 L72 60" fill="none" '
            f'stroke="{look["accent"]}" stroke-width="3" stroke-linejoin="round"/>\n')
    return svg(w, h, body)


def witch_wand(look):
    w, h = 34, 70
    body = (f'  <rect x="14" y="22" width="7" height="46" rx="3" fill="#6b4a2f" {stroke(2.5)}/>\n'
            f'  <polygon points="{points(star_corners(17, 17, 15))}" fill="{look["accent"]}" {stroke(3)}/>\n')
    return svg(w, h, body)


# ---------------------------------------------------------------- mystic
def mystic_hood_back(look):
    w, h = 126, 118
    return svg(w, h, f'  <path d="M63 4 Q118 6 122 62 Q124 96 106 114 L20 114 Q2 96 4 62 Q8 6 63 4 Z" '
                     f'fill="{look["deep"]}" {stroke(4.5)}/>\n')


def mystic_hood_front(look):
    w, h = 120, 62
    deep, accent = look["deep"], look["accent"]
    body = (f'  <path d="M6 58 Q4 8 60 6 Q116 8 114 58 Q104 30 60 28 Q16 30 6 58 Z" fill="{deep}" {stroke(4.5)}/>\n'
            f'  <path d="M60 10 L70 22 L60 34 L50 22 Z" fill="{accent}" {stroke(3)}/>\n'
            f'  <path d="M16 44 Q22 34 34 30" fill="none" stroke="{accent}" stroke-width="3" stroke-linecap="round"/>\n')
    return svg(w, h, body)


def mystic_cloak(look):
    w, h = 92, 86
    main, deep, accent = look["main"], look["deep"], look["accent"]
    body = (f'  <path d="M24 4 Q46 -2 68 4 Q84 40 88 80 Q46 88 4 80 Q8 40 24 4 Z" fill="{deep}" {stroke(4)}/>\n'
            f'  <path d="M32 8 Q46 4 60 8 Q66 44 68 78 Q46 82 24 78 Q26 44 32 8 Z" fill="{main}"/>\n')
    for cx, cy, r in [(16, 62, 5), (78, 50, 5), (70, 74, 4), (22, 34, 4)]:
        body += f'  <polygon points="{points(star_corners(cx, cy, r))}" fill="{accent}"/>\n'
    return svg(w, h, body)


def mystic_orb(look):
    w, h = 56, 64
    accent = look["accent"]
    body = (f'  <circle cx="28" cy="26" r="25" fill="#a8f0ff" fill-opacity="0.35"/>\n'
            f'  <circle cx="28" cy="26" r="18" fill="#7fd8f0" {stroke(4)}/>\n'
            f'  <circle cx="28" cy="26" r="10" fill="#d9b8ff" fill-opacity="0.8"/>\n'
            f'  <ellipse cx="21" cy="18" rx="6" ry="4" fill="#ffffff" fill-opacity="0.9"/>\n'
            f'  <polygon points="{points(star_corners(46, 52, 8, 0.4, 4))}" fill="{accent}" {stroke(2)}/>\n'
            f'  <polygon points="{points(star_corners(10, 50, 6, 0.4, 4))}" fill="{accent}" {stroke(2)}/>\n')
    return svg(w, h, body)


# ---------------------------------------------------------------- summoner
def summoner_staff(look):
    w, h = 60, 236
    accent = look["accent"]
    body = (f'  <rect x="26" y="48" width="9" height="186" rx="4" fill="#7a5332" {stroke(3)}/>\n'
            f'  <circle cx="30" cy="30" r="23" fill="none" stroke="{OUTLINE}" stroke-width="11"/>\n'
            f'  <circle cx="30" cy="30" r="23" fill="none" stroke="{accent}" stroke-width="5"/>\n'
            f'  <circle cx="30" cy="30" r="11" fill="#b58cff" {stroke(3)}/>\n'
            f'  <circle cx="27" cy="26" r="3.5" fill="#ffffff"/>\n'
            f'  <path d="M22 56 L30 48 L38 56 Z" fill="{accent}" {stroke(2.5)}/>\n')
    return svg(w, h, body)


def summoner_collar(look):
    w, h = 96, 52
    deep, accent = look["deep"], look["accent"]
    body = (f'  <path d="M4 6 L30 30 L48 46 L66 30 L92 6 L80 40 L48 50 L16 40 Z" fill="{deep}" {stroke(4)}/>\n'
            f'  <path d="M20 34 L48 46 L76 34" fill="none" stroke="{accent}" stroke-width="3" stroke-linejoin="round"/>\n')
    return svg(w, h, body)


def summoner_robe(look):
    w, h = 84, 78
    main, dark, accent = look["main"], look["dark"], look["accent"]
    body = (f'  <path d="M14 72 Q4 34 22 10 Q42 -2 62 10 Q80 34 70 72 Z" fill="{main}" {stroke(4)}/>\n'
            f'  <rect x="36" y="14" width="12" height="58" fill="{dark}"/>\n'
            f'  <path d="M36 14 L36 72 M48 14 L48 72" stroke="{accent}" stroke-width="2.5"/>\n'
            f'  <circle cx="42" cy="46" r="5" fill="{accent}" {stroke(2)}/>\n')
    return svg(w, h, body)


def summoner_circlet(look):
    w, h = 96, 30
    accent = look["accent"]
    body = (f'  <path d="M6 20 Q48 4 90 20" fill="none" stroke="{OUTLINE}" stroke-width="10" stroke-linecap="round"/>\n'
            f'  <path d="M6 20 Q48 4 90 20" fill="none" stroke="{accent}" stroke-width="5" stroke-linecap="round"/>\n'
            f'  <path d="M48 2 L58 14 L48 26 L38 14 Z" fill="#b58cff" {stroke(3)}/>\n')
    return svg(w, h, body)


def summoner_wisp(look):
    w, h = 48, 56
    body = (f'  <path d="M24 4 Q44 6 44 28 Q44 44 34 50 L30 44 L24 52 L18 44 L12 50 Q4 44 4 28 Q4 6 24 4 Z" '
            f'fill="#e8ddff" {stroke(3.5)}/>\n'
            f'  <ellipse cx="17" cy="24" rx="3.5" ry="5" fill="{OUTLINE}"/>\n'
            f'  <ellipse cx="30" cy="24" rx="3.5" ry="5" fill="{OUTLINE}"/>\n'
            f'  <circle cx="24" cy="34" r="3" fill="#ff9aa8"/>\n')
    return svg(w, h, body)


# ---------------------------------------------------------------- herald
def herald_cap(look):
    w, h = 150, 96
    deep, accent = look["deep"], look["accent"]
    body = (f'  <path d="M86 44 Q110 8 146 10 Q126 22 118 40 Q108 56 92 58 Z" fill="{accent}" {stroke(4)}/>\n'
            f'  <path d="M96 50 Q114 26 138 16" fill="none" stroke="{OUTLINE}" stroke-width="2.5" stroke-linecap="round"/>\n'
            f'  <path d="M10 76 Q8 40 56 36 Q104 36 110 76 Q60 86 10 76 Z" fill="{deep}" {stroke(4.5)}/>\n'
            f'  <path d="M8 76 Q60 90 112 76 L112 86 Q60 98 8 86 Z" fill="{accent}" {stroke(3.5)}/>\n'
            f'  <circle cx="86" cy="56" r="8" fill="{accent}" {stroke(3)}/>\n')
    return svg(w, h, body)


def herald_tabard(look):
    w, h = 78, 72
    main, dark, accent = look["main"], look["dark"], look["accent"]
    emblem = (f'  <ellipse cx="39" cy="40" rx="9" ry="7" fill="{OUTLINE}"/>\n' if look["team"] == "cow" else
              f'  <circle cx="33" cy="36" r="5" fill="{OUTLINE}"/>\n  <circle cx="45" cy="36" r="5" fill="{OUTLINE}"/>\n'
              f'  <circle cx="39" cy="45" r="7" fill="{OUTLINE}"/>\n' if look["team"] == "rat" else "")
    body = (f'  <path d="M12 66 Q4 30 22 12 Q38 2 54 12 Q72 30 64 66 Z" fill="{dark}" {stroke(4)}/>\n'
            f'  <path d="M22 14 L56 14 L58 62 L39 70 L20 62 Z" fill="{main}" {stroke(3)}/>\n'
            f'  <path d="M26 18 L52 18 L54 59 L39 65 L24 59 Z" fill="none" stroke="{accent}" stroke-width="2.5"/>\n'
            + emblem)
    return svg(w, h, body)


def herald_trumpet(look):
    w, h = 150, 96
    accent = look["accent"]
    team_flag = look["main"]
    body = (f'  <path d="M40 36 L112 22 L112 78 L40 64 Z" fill="{team_flag}" {stroke(4)}/>\n'
            f'  <path d="M46 40 L106 28 L106 72 L46 60 Z" fill="none" stroke="{accent}" stroke-width="2.5"/>\n'
            f'  <polygon points="{points(star_corners(76, 50, 13))}" fill="{accent}" {stroke(2.5)}/>\n'
            f'  <path d="M6 6 Q16 22 20 28 L146 28 L146 20 L20 20 Q16 14 6 6 Z" fill="#ffd54a" {stroke(4)}/>\n'
            f'  <path d="M4 4 Q0 24 8 44 Q14 32 18 24 Z" fill="#ffd54a" {stroke(4)}/>\n'
            f'  <rect x="140" y="16" width="8" height="16" rx="3" fill="#d9a441" {stroke(2.5)}/>\n')
    return svg(w, h, body)


# ---------------------------------------------------------------- skeletons
PARTS = {
    "witch": [("hat", witch_hat, (140, 112)), ("dress", witch_dress, (92, 74)), ("wand", witch_wand, (34, 70))],
    "mystic": [("hood_back", mystic_hood_back, (126, 118)), ("hood", mystic_hood_front, (120, 62)),
               ("cloak", mystic_cloak, (92, 86)), ("orb", mystic_orb, (64, 73))],
    "summoner": [("staff", summoner_staff, (60, 236)), ("collar", summoner_collar, (96, 52)),
                 ("robe", summoner_robe, (84, 78)), ("circlet", summoner_circlet, (96, 30)),
                 ("wisp", summoner_wisp, (48, 56))],
    "herald": [("cap", herald_cap, (150, 96)), ("tabard", herald_tabard, (78, 72)),
               ("trumpet", herald_trumpet, (126, 81))],
}


def part_file(job, part, skin):
    return f"{job}/{part}_{skin}.svg"


def pictures():
    out = {}
    for job, parts in PARTS.items():
        for part, draw, _ in parts:
            for skin, look in SKINS.items():
                out[part_file(job, part, skin)] = draw(look)
    for skin, look in SKINS.items():
        out[f"sash_{skin}.svg"] = sash(look)
    return out


def region(sprite, size, x=0, y=0, **more):
    entry = {"sprite": SPRITE_PATH + sprite, "x": x, "y": y, "width": size[0], "height": size[1]}
    entry.update(more)
    return entry


def _bone(data, name):
    return next(b for b in data["bones"] if b["name"] == name)


def _insert_slot(slots, slot, after=None, before=None):
    names = [s["name"] for s in slots]
    index = names.index(after) + 1 if after else names.index(before)
    slots.insert(index, slot)


def _key_rotate(*rows):
    return [{"time": t, "angle": a} for t, a in rows]


def _key_translate(*rows):
    return [{"time": t, "x": x, "y": y} for t, x, y in rows]


def skeleton(job, base):
    """The job's skeleton: a deep copy of the plain piece with the job's parts added."""
    data = copy.deepcopy(base)
    data["comment"] = (f"The {job}'s piece. Generated by tools/gen_skeletons.py (tools/job_pieces.py); edit the "
                       "generator, not this file. Format: docs/skeleton-format.md.")
    bones, slots, skins, anims = data["bones"], data["slots"], data["skins"], data["animations"]
    sizes = {part: size for part, _, size in PARTS[job]}

    def dress(slot, attachment, part, x=0, y=0, **more):
        for skin in SKINS:
            skins[skin].setdefault(slot, {})[attachment] = region(part_file(job, part, skin), sizes[part], x, y, **more)

    # The seat's sash and badge over the chest.
    _insert_slot(slots, {"name": "sash", "bone": "body", "attachment": "sash"}, after="body")
    for skin in SKINS:
        skins[skin]["sash"] = {"sash": region(f"sash_{skin}.svg", (76, 64), -4, 30)}

    if job == "witch":
        # The ears come out at the sides, under the brim; horns point outwards.
        for side, sign in (("ear_l", -1), ("ear_r", 1)):
            b = _bone(data, side)
            b["x"], b["y"], b["rotation"] = sign * 44, 50, -sign * 62
        bones.append({"name": "hat", "parent": "head", "x": 4, "y": 78})
        bones.append({"name": "wand", "parent": "hand_l", "x": -4, "y": 4, "rotation": 30})
        _insert_slot(slots, {"name": "hat", "bone": "hat", "attachment": "hat"}, after="mouth")
        _insert_slot(slots, {"name": "wand", "bone": "wand", "attachment": "wand"}, before="hand_l")
        dress("body", "body", "dress", 0, 30)
        dress("hat", "hat", "hat", 6, 28)
        dress("wand", "wand", "wand", 0, 24)
        anims["idle"]["bones"]["hat"] = {"rotate": _key_rotate((0, 0), (0.4, -4), (1.2, 4), (1.6, 0))}
        anims["idle"]["bones"]["wand"] = {"rotate": _key_rotate((0, 0), (0.8, 14), (1.6, 0))}
        anims["move"]["bones"]["hat"] = {"translate": _key_translate((0, 0, 0), (0.2, 0, 8), (0.32, 0, -4), (0.45, 0, 0))}
    elif job == "mystic":
        # The ears stand up through the hood.
        for side, sign in (("ear_l", -1), ("ear_r", 1)):
            b = _bone(data, side)
            b["x"], b["y"] = sign * 36, 78
        bones.append({"name": "orb", "parent": "root", "x": -78, "y": 96})
        _insert_slot(slots, {"name": "hood_back", "bone": "head", "attachment": "hood_back"}, before="body")
        _insert_slot(slots, {"name": "hood", "bone": "head", "attachment": "hood"}, after="mouth")
        # Ears over the hood: move the two ear slots after it.
        for name in ("ear_l", "ear_r"):
            slot = next(s for s in slots if s["name"] == name)
            slots.remove(slot)
            _insert_slot(slots, slot, after="hood" if name == "ear_l" else "ear_l")
        _insert_slot(slots, {"name": "orb", "bone": "orb", "attachment": "orb"}, after="hand_l")
        dress("hood_back", "hood_back", "hood_back", 0, 40)
        dress("hood", "hood", "hood", 0, 64)
        dress("body", "body", "cloak", 0, 26)
        dress("orb", "orb", "orb")
        anims["idle"]["bones"]["orb"] = {"translate": _key_translate((0, 0, 0), (0.8, 0, 10), (1.6, 0, 0))}
        anims["move"]["bones"]["orb"] = {"translate": _key_translate((0, 0, 0), (0.2, 6, 34), (0.32, 0, 4), (0.45, 0, 0))}
        anims["push"]["bones"]["orb"] = {"translate": _key_translate((0, 0, 0), (0.15, -30, 0), (0.6, 0, 0))}
        anims["dead"]["bones"]["orb"] = {"translate": _key_translate((0, 0, 0), (0.5, 10, -70))}
    elif job == "summoner":
        # The front arm holds the staff out before the face, upright.
        _bone(data, "arm_l")["rotation"] = -55
        bones.append({"name": "staff", "parent": "hand_l", "x": -2, "y": 2, "rotation": 55})
        bones.append({"name": "wisp", "parent": "root", "x": 58, "y": 150})
        bones.append({"name": "circlet", "parent": "head", "y": 70})
        _insert_slot(slots, {"name": "wisp", "bone": "wisp", "attachment": "wisp"}, before="shadow")
        _insert_slot(slots, {"name": "collar", "bone": "body", "attachment": "collar"}, before="sash")
        _insert_slot(slots, {"name": "circlet", "bone": "circlet", "attachment": "circlet"}, after="mouth")
        _insert_slot(slots, {"name": "staff", "bone": "staff", "attachment": "staff"}, before="arm_l")
        slots.insert(0, slots.pop(next(i for i, s in enumerate(slots) if s["name"] == "wisp")))
        dress("body", "body", "robe", 0, 32)
        dress("collar", "collar", "collar", 0, 58)
        dress("circlet", "circlet", "circlet")
        dress("staff", "staff", "staff", 0, 70)
        dress("wisp", "wisp", "wisp")
        anims["idle"]["bones"]["wisp"] = {"translate": _key_translate((0, 0, 0), (0.8, 4, 12), (1.6, 0, 0))}
        anims["idle"]["bones"]["staff"] = {"rotate": _key_rotate((0, 0), (0.8, -4), (1.6, 0))}
        # The staff arm swings less: the staff is long.
        anims["move"]["bones"]["arm_l"] = {"rotate": _key_rotate((0, 0), (0.2, -30), (0.38, 0))}
        anims["move"]["bones"]["wisp"] = {"translate": _key_translate((0, 0, 0), (0.2, 0, 40), (0.45, 0, 0))}
        anims["push"]["bones"]["arm_l"] = {"rotate": _key_rotate((0, 0), (0.15, -60), (0.45, -60), (0.6, 0))}
        anims["dead"]["bones"]["wisp"] = {"translate": _key_translate((0, 0, 0), (0.8, 0, 60))}
        anims["dead"]["slots"]["wisp"] = {"color": [{"time": 0, "color": "ffffffff"}, {"time": 0.8, "color": "ffffff00"}]}
    elif job == "herald":
        # The front arm holds the trumpet up to the mouth; the ears come out under the cap.
        _bone(data, "arm_l")["rotation"] = -70
        for side, sign in (("ear_l", -1), ("ear_r", 1)):
            b = _bone(data, side)
            b["x"], b["y"], b["rotation"] = sign * 46, 48, -sign * 58
        bones.append({"name": "cap", "parent": "head", "x": 4, "y": 76})
        bones.append({"name": "trumpet", "parent": "hand_l", "x": 0, "y": 0, "rotation": 42})
        _insert_slot(slots, {"name": "cap", "bone": "cap", "attachment": "cap"}, after="mouth")
        _insert_slot(slots, {"name": "trumpet", "bone": "trumpet", "attachment": "trumpet"}, before="arm_l")
        dress("body", "body", "tabard", 0, 30)
        dress("cap", "cap", "cap", 14, 8)
        dress("trumpet", "trumpet", "trumpet", -24, -18)
        anims["idle"]["bones"]["cap"] = {"rotate": _key_rotate((0, 0), (0.4, 3), (1.2, -3), (1.6, 0))}
        anims["idle"]["bones"]["trumpet"] = {"rotate": _key_rotate((0, 0), (0.8, 5), (1.6, 0))}
        anims["idle"]["bones"]["arm_l"] = {"rotate": _key_rotate((0, 0), (0.8, -3), (1.6, 0))}
        anims["move"]["bones"]["arm_l"] = {"rotate": _key_rotate((0, 0), (0.2, -25), (0.38, 0))}
        anims["push"]["bones"]["arm_l"] = {"rotate": _key_rotate((0, 0), (0.15, -20), (0.45, -20), (0.6, 0))}
    return data
