#!/usr/bin/env python3
"""Generates the pieces' skeletons and the vector parts they are drawn from.

Writes, from the layout and key tables below:
  assets/skeletons/piece.json   the plain piece: a round little character with a body, a
                                head, two arms, two legs and team ears (cow horns for the blue
                                skins, rat ears for the red ones); skins "blue1", "red1", "blue2",
                                "red2" by seat over a plain "default" look; animations "idle",
                                "move", "push" and "dead"
  assets/skeletons/frog.json    the frog a cursed unit turns into; skins "blue" and "red" (a
                                scarf over the plain frog of "default"); "idle"
  assets/skeletons/<job>.json   the piece of each dealt job (witch, mystic, summoner, herald): the
                                plain piece with the job's hat, outfit and prop, the seat's sash
                                and badge (tools/job_pieces.py); the same skins and animations
  assets/sprites/pieces/*.svg   the parts (one picture per attachment image; a job's own parts in
                                pieces/<job>/)

The skeleton format is described in docs/skeleton-format.md. Sizes and positions are in pixels
(100 pixels to a world unit); y points up and the characters face left (−x), the way a piece
looks before it turns to walk right.

Usage: tools/gen_skeletons.py            (writes the files)
       tools/gen_skeletons.py --check    (fails if the committed files are out of date)
"""
import json
import pathlib
import sys

import job_pieces as jobs

ROOT = pathlib.Path(__file__).resolve().parent.parent
SKELETONS = ROOT / "assets" / "skeletons"
SPRITES = ROOT / "assets" / "sprites" / "pieces"
SPRITE_PATH = "sprites/pieces/"   # as the skeleton files name them: relative to assets/

OUTLINE = "#3a2e3f"

# Outfit colours by skin; 1 is the first player of a team (seat 0 or 1), 2 the partner.
OUTFITS = {
    "blue1": {"outfit": "#3b6fd8", "dark": "#2a4f9c", "team": "cow"},
    "red1": {"outfit": "#d8413b", "dark": "#9c2e2a", "team": "rat"},
    "blue2": {"outfit": "#7fb2ff", "dark": "#5a86c9", "team": "cow"},
    "red2": {"outfit": "#ff8a7f", "dark": "#c9665d", "team": "rat"},
}
# The default skin: a plain look for a piece whose seat has no skin of its own.
PLAIN = {"outfit": "#a0a4ad", "dark": "#737781", "team": "plain"}
TEAM_SKIN = {"cow": "#fff6e6", "rat": "#c4bfcf", "plain": "#ffe9d6"}


# ---------------------------------------------------------------- pictures
def svg(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n{body}</svg>\n')


def stroke(width=3):
    return f'stroke="{OUTLINE}" stroke-width="{width}" stroke-linejoin="round" stroke-linecap="round"'


def picture_shadow():
    return svg(80, 20, '  <ellipse cx="40" cy="10" rx="38" ry="8" fill="#000000" fill-opacity="0.25"/>\n')


def picture_foot():
    return svg(34, 18, f'  <ellipse cx="17" cy="10" rx="15" ry="7" fill="#5a3b2a" {stroke()}/>\n')


def picture_leg(colour):
    return svg(22, 34, f'  <rect x="3" y="2" width="16" height="30" rx="7" fill="{colour}" {stroke()}/>\n')


def picture_arm(colour):
    return svg(18, 40, f'  <rect x="2.5" y="2" width="13" height="36" rx="6.5" fill="{colour}" {stroke()}/>\n')


def picture_hand(colour):
    return svg(20, 20, f'  <circle cx="10" cy="10" r="8" fill="{colour}" {stroke()}/>\n')


def picture_body(outfit, dark):
    return svg(76, 70,
               f'  <path d="M12 64 Q4 30 22 12 Q38 2 54 12 Q72 30 64 64 Z" fill="{outfit}" {stroke()}/>\n'
               f'  <ellipse cx="36" cy="42" rx="17" ry="15" fill="#ffffff" fill-opacity="0.85"/>\n'
               f'  <path d="M22 12 Q38 22 54 12" fill="none" stroke="{dark}" stroke-width="4" stroke-linecap="round"/>\n')


def picture_head(team):
    skin = TEAM_SKIN[team]
    if team == "cow":
        extra = ('  <ellipse cx="70" cy="26" rx="14" ry="10" fill="#8b5a3c"/>\n'
                 '  <ellipse cx="44" cy="64" rx="26" ry="14" fill="#f7c9b0" stroke="#d9a48c" stroke-width="2"/>\n')
    elif team == "rat":
        extra = ('  <ellipse cx="44" cy="54" rx="6" ry="4.5" fill="#ff8fb1"/>\n'
                 '  <path d="M32 56 L14 52 M32 60 L14 62 M56 56 L72 52 M56 60 L72 62" stroke="#7a7384" '
                 'stroke-width="1.5" stroke-linecap="round"/>\n')
    else:
        extra = ''
    return svg(100, 88,
               f'  <ellipse cx="50" cy="46" rx="46" ry="40" fill="{skin}" {stroke()}/>\n'
               + extra +
               '  <circle cx="18" cy="58" r="7" fill="#ff9aa8" fill-opacity="0.6"/>\n'
               '  <circle cx="76" cy="58" r="7" fill="#ff9aa8" fill-opacity="0.6"/>\n')


def picture_ear(team):
    if team == "cow":
        return svg(26, 34, f'  <path d="M6 32 Q2 14 14 3 Q12 16 22 30 Z" fill="#f2e2b0" {stroke()}/>\n')
    if team == "plain":
        return svg(24, 24, f'  <circle cx="12" cy="12" r="9" fill="{TEAM_SKIN["plain"]}" {stroke()}/>\n')
    return svg(40, 40,
               f'  <circle cx="20" cy="20" r="17" fill="{TEAM_SKIN["rat"]}" {stroke()}/>\n'
               '  <circle cx="20" cy="21" r="10" fill="#ffb3c6"/>\n')


def picture_eyes(kind):
    if kind == "open":
        body = ''.join(f'  <ellipse cx="{x}" cy="11" rx="6" ry="8" fill="{OUTLINE}"/>\n'
                       f'  <circle cx="{x - 2}" cy="8" r="2.2" fill="#ffffff"/>\n' for x in (10, 46))
    elif kind == "closed":
        body = ''.join(f'  <path d="M{x - 7} 10 Q{x} 17 {x + 7} 10" fill="none" {stroke()}/>\n' for x in (10, 46))
    else:
        body = ''.join(f'  <path d="M{x - 6} 5 L{x + 6} 17 M{x + 6} 5 L{x - 6} 17" {stroke()}/>\n' for x in (10, 46))
    return svg(56, 22, body)


def picture_mouth(kind):
    if kind == "smile":
        return svg(20, 12, f'  <path d="M3 3 Q10 11 17 3" fill="none" {stroke(2.5)}/>\n')
    return svg(20, 12,
               f'  <ellipse cx="10" cy="6" rx="7" ry="5" fill="#7a2231" {stroke(2)}/>\n'
               '  <ellipse cx="10" cy="8.5" rx="4" ry="2" fill="#ff7a8a"/>\n')


def picture_frog_body(scarf):
    scarf_path = (f'  <path d="M16 28 Q48 44 80 28 L78 36 Q48 52 18 36 Z" fill="{scarf}" {stroke(2.5)}/>\n'
                  if scarf else '')
    return svg(96, 70,
               f'  <ellipse cx="48" cy="40" rx="44" ry="28" fill="#6cc04a" {stroke()}/>\n'
               '  <ellipse cx="48" cy="48" rx="26" ry="16" fill="#d8f0a8"/>\n'
               + scarf_path +
               f'  <path d="M30 22 Q48 30 66 22" fill="none" {stroke(2.5)}/>\n')


def picture_frog_eye():
    return svg(30, 30,
               f'  <circle cx="15" cy="15" r="12" fill="#6cc04a" {stroke()}/>\n'
               '  <circle cx="15" cy="14" r="8" fill="#ffffff"/>\n'
               f'  <circle cx="13" cy="14" r="4.5" fill="{OUTLINE}"/>\n')


def picture_frog_leg():
    return svg(30, 16, f'  <ellipse cx="15" cy="8" rx="13" ry="6" fill="#58a83a" {stroke()}/>\n')


def pictures():
    out = {
        "shadow.svg": picture_shadow(),
        "foot.svg": picture_foot(),
        "eyes_open.svg": picture_eyes("open"),
        "eyes_closed.svg": picture_eyes("closed"),
        "eyes_dead.svg": picture_eyes("dead"),
        "mouth_smile.svg": picture_mouth("smile"),
        "mouth_open.svg": picture_mouth("open"),
        "frog_body.svg": picture_frog_body(None),
        "frog_body_blue.svg": picture_frog_body("#3b6fd8"),
        "frog_body_red.svg": picture_frog_body("#d8413b"),
        "frog_eye.svg": picture_frog_eye(),
        "frog_leg.svg": picture_frog_leg(),
    }
    for team in ("cow", "rat", "plain"):
        out[f"head_{team}.svg"] = picture_head(team)
        out[f"ear_{team}.svg"] = picture_ear(team)
        out[f"hand_{team}.svg"] = picture_hand(TEAM_SKIN[team])
    for name, look in [("plain", PLAIN)] + list(OUTFITS.items()):
        out[f"body_{name}.svg"] = picture_body(look["outfit"], look["dark"])
        out[f"arm_{name}.svg"] = picture_arm(look["outfit"])
        out[f"leg_{name}.svg"] = picture_leg(look["dark"])
    return out


# ---------------------------------------------------------------- skeletons
def region(sprite, width, height, x=0, y=0, **more):
    entry = {"sprite": SPRITE_PATH + sprite, "x": x, "y": y, "width": width, "height": height}
    entry.update(more)
    return entry


def bone(name, parent=None, x=0, y=0, **more):
    entry = {"name": name}
    if parent:
        entry["parent"] = parent
    if x:
        entry["x"] = x
    if y:
        entry["y"] = y
    entry.update(more)
    return entry


def keys(kind, *rows):
    """Keys from (time, value...) rows; a trailing "stepped" holds the value until the next key."""
    names = {"rotate": ("angle",), "translate": ("x", "y"), "scale": ("x", "y"), "color": ("color",),
             "attachment": ("name",)}[kind]
    out = []
    for row in rows:
        stepped = row[-1] == "stepped"
        values = row[1:-1] if stepped else row[1:]
        key = {"time": row[0]}
        key.update(dict(zip(names, values)))
        if stepped:
            key["curve"] = "stepped"
        out.append(key)
    return out


def piece():
    bones = [
        bone("root"),
        bone("shadow", "root"),
        bone("hip", "root", y=40),
        bone("body", "hip"),
        bone("head", "body", y=62),
        bone("ear_l", "head", -34, 70, rotation=20),
        bone("ear_r", "head", 34, 70, rotation=-20),
        bone("arm_l", "body", -30, 50),
        bone("hand_l", "arm_l", y=-34),
        bone("arm_r", "body", 30, 50),
        bone("hand_r", "arm_r", y=-34),
        bone("leg_l", "hip", -14, -2),
        bone("foot_l", "leg_l", y=-32),
        bone("leg_r", "hip", 14, -2),
        bone("foot_r", "leg_r", y=-32),
    ]
    # Back to front.
    slots = [
        {"name": "shadow", "bone": "shadow", "attachment": "shadow"},
        {"name": "arm_r", "bone": "arm_r", "attachment": "arm"},
        {"name": "hand_r", "bone": "hand_r", "attachment": "hand"},
        {"name": "leg_r", "bone": "leg_r", "attachment": "leg"},
        {"name": "foot_r", "bone": "foot_r", "attachment": "foot"},
        {"name": "leg_l", "bone": "leg_l", "attachment": "leg"},
        {"name": "foot_l", "bone": "foot_l", "attachment": "foot"},
        {"name": "body", "bone": "body", "attachment": "body"},
        {"name": "ear_l", "bone": "ear_l", "attachment": "ear"},
        {"name": "ear_r", "bone": "ear_r", "attachment": "ear"},
        {"name": "head", "bone": "head", "attachment": "head"},
        {"name": "eyes", "bone": "head", "attachment": "eyes"},
        {"name": "mouth", "bone": "head", "attachment": "mouth"},
        {"name": "arm_l", "bone": "arm_l", "attachment": "arm"},
        {"name": "hand_l", "bone": "hand_l", "attachment": "hand"},
    ]
    skins = {
        "default": {
            "shadow": {"shadow": region("shadow.svg", 80, 20)},
            "foot_l": {"foot": region("foot.svg", 34, 18, -5)},
            "foot_r": {"foot": region("foot.svg", 34, 18, -5)},
            "eyes": {
                "eyes": region("eyes_open.svg", 56, 22, -6, 40),
                "eyes_closed": region("eyes_closed.svg", 56, 22, -6, 40),
                "eyes_dead": region("eyes_dead.svg", 56, 22, -6, 40),
            },
            "mouth": {
                "mouth": region("mouth_smile.svg", 20, 12, -6, 22),
                "mouth_open": region("mouth_open.svg", 20, 12, -6, 22),
            },
        }
    }
    def dressed(name, look):
        team = look["team"]
        ear_y, ear_w, ear_h = {"cow": (12, 26, 34), "rat": (10, 40, 40), "plain": (4, 24, 24)}[team]
        return {
            "body": {"body": region(f"body_{name}.svg", 76, 70, 0, 30)},
            "head": {"head": region(f"head_{team}.svg", 100, 88, 0, 38)},
            "ear_l": {"ear": region(f"ear_{team}.svg", ear_w, ear_h, 0, ear_y)},
            "ear_r": {"ear": region(f"ear_{team}.svg", ear_w, ear_h, 0, ear_y, scaleX=-1)},
            "arm_l": {"arm": region(f"arm_{name}.svg", 18, 40, 0, -16)},
            "arm_r": {"arm": region(f"arm_{name}.svg", 18, 40, 0, -16)},
            "hand_l": {"hand": region(f"hand_{team}.svg", 20, 20)},
            "hand_r": {"hand": region(f"hand_{team}.svg", 20, 20)},
            "leg_l": {"leg": region(f"leg_{name}.svg", 22, 34, 0, -15)},
            "leg_r": {"leg": region(f"leg_{name}.svg", 22, 34, 0, -15)},
        }
    skins["default"].update(dressed("plain", PLAIN))
    for name, look in OUTFITS.items():
        skins[name] = dressed(name, look)
    animations = {
        # A slow breath with a sway and a blink; loops.
        "idle": {
            "bones": {
                "hip": {"translate": keys("translate", (0, 0, 0), (0.8, 0, -3), (1.6, 0, 0))},
                "body": {"scale": keys("scale", (0, 1, 1), (0.8, 1.03, 0.97), (1.6, 1, 1))},
                "head": {"rotate": keys("rotate", (0, 0), (0.4, 3), (1.2, -3), (1.6, 0))},
                "arm_l": {"rotate": keys("rotate", (0, 0), (0.8, -6), (1.6, 0))},
                "arm_r": {"rotate": keys("rotate", (0, 0), (0.8, 6), (1.6, 0))},
            },
            "slots": {
                "eyes": {"attachment": keys("attachment", (0, "eyes"), (1.3, "eyes_closed"), (1.42, "eyes"))},
            },
        },
        # One hop from place to place: crouch, jump with the arms up, land, settle.
        "move": {
            "bones": {
                "hip": {
                    "translate": keys("translate", (0, 0, 0), (0.08, 0, -4), (0.2, 0, 30), (0.32, 0, 0), (0.45, 0, 0)),
                    "scale": keys("scale", (0, 1, 1), (0.08, 1.1, 0.9), (0.2, 0.95, 1.08), (0.32, 1.1, 0.9), (0.45, 1, 1)),
                },
                "shadow": {"scale": keys("scale", (0, 1, 1), (0.2, 0.7, 0.7), (0.32, 1, 1))},
                "arm_l": {"rotate": keys("rotate", (0, 0), (0.2, -110), (0.38, 0))},
                "arm_r": {"rotate": keys("rotate", (0, 0), (0.2, 110), (0.38, 0))},
                "leg_l": {"rotate": keys("rotate", (0, 0), (0.2, -18), (0.32, 0))},
                "leg_r": {"rotate": keys("rotate", (0, 0), (0.2, 18), (0.32, 0))},
            },
            "slots": {
                "mouth": {"attachment": keys("attachment", (0, "mouth"), (0.08, "mouth_open"), (0.32, "mouth"))},
            },
        },
        # The catcher shoves forward (to the left) with both arms.
        "push": {
            "bones": {
                "hip": {"translate": keys("translate", (0, 0, 0), (0.15, -10, 0), (0.6, 0, 0))},
                "body": {"rotate": keys("rotate", (0, 0), (0.15, 15), (0.6, 0))},
                "arm_l": {"rotate": keys("rotate", (0, 0), (0.15, -90), (0.45, -90), (0.6, 0))},
                "arm_r": {"rotate": keys("rotate", (0, 0), (0.15, -80), (0.45, -80), (0.6, 0))},
            },
            "slots": {
                "mouth": {"attachment": keys("attachment", (0, "mouth_open"), (0.5, "mouth"))},
            },
        },
        # Knocked over backwards; holds its last pose. The ears drop at once when it lands.
        "dead": {
            "bones": {
                "hip": {
                    "rotate": keys("rotate", (0, 0), (0.5, -90)),
                    "translate": keys("translate", (0, 0, 0), (0.25, 6, 12), (0.5, 14, -22), (0.65, 14, -16), (0.8, 14, -22)),
                },
                "ear_l": {"rotate": keys("rotate", (0, 0, "stepped"), (0.5, -40))},
                "ear_r": {"rotate": keys("rotate", (0, 0, "stepped"), (0.5, 40))},
                "shadow": {"scale": keys("scale", (0, 1, 1), (0.5, 1.3, 1))},
            },
            "slots": {
                "eyes": {"attachment": keys("attachment", (0, "eyes_dead"))},
                "mouth": {"attachment": keys("attachment", (0, "mouth_open"))},
                "body": {"color": keys("color", (0, "ffffffff"), (0.8, "b4b4b4ff"))},
                "head": {"color": keys("color", (0, "ffffffff"), (0.8, "b4b4b4ff"))},
            },
        },
    }
    return {
        "comment": "Generated by tools/gen_skeletons.py; edit the generator, not this file. Format: docs/skeleton-format.md.",
        "pixelsPerUnit": 100,
        "bones": bones,
        "slots": slots,
        "skins": skins,
        "animations": animations,
    }


def frog():
    bones = [
        # A third larger than it is drawn, so a cursed unit still reads on the board.
        bone("root", scaleX=1.3, scaleY=1.3),
        bone("shadow", "root"),
        bone("body", "root", y=34),
        bone("eye_l", "body", -22, 26),
        bone("eye_r", "body", 22, 26),
        bone("leg_l", "root", -30, 8),
        bone("leg_r", "root", 30, 8),
    ]
    slots = [
        {"name": "shadow", "bone": "shadow", "attachment": "shadow"},
        {"name": "leg_r", "bone": "leg_r", "attachment": "leg"},
        {"name": "leg_l", "bone": "leg_l", "attachment": "leg"},
        {"name": "body", "bone": "body", "attachment": "body"},
        {"name": "eye_l", "bone": "eye_l", "attachment": "eye"},
        {"name": "eye_r", "bone": "eye_r", "attachment": "eye"},
    ]
    skins = {
        "default": {
            "shadow": {"shadow": region("shadow.svg", 80, 20)},
            "leg_l": {"leg": region("frog_leg.svg", 30, 16)},
            "leg_r": {"leg": region("frog_leg.svg", 30, 16, scaleX=-1)},
            "eye_l": {"eye": region("frog_eye.svg", 30, 30)},
            "eye_r": {"eye": region("frog_eye.svg", 30, 30)},
            "body": {"body": region("frog_body.svg", 96, 70)},
        },
        "blue": {"body": {"body": region("frog_body_blue.svg", 96, 70)}},
        "red": {"body": {"body": region("frog_body_red.svg", 96, 70)}},
    }
    animations = {
        # Throat breathing and a slow blink; a frog does nothing else.
        "idle": {
            "bones": {
                "body": {"scale": keys("scale", (0, 1, 1), (0.6, 1.06, 0.95), (1.2, 1, 1))},
                "eye_l": {"scale": keys("scale", (0, 1, 1), (1.0, 1, 1), (1.06, 1, 0.15), (1.12, 1, 1))},
                "eye_r": {"scale": keys("scale", (0, 1, 1), (1.0, 1, 1), (1.06, 1, 0.15), (1.12, 1, 1))},
            },
            "duration": 1.2,
        },
    }
    return {
        "comment": "Generated by tools/gen_skeletons.py; edit the generator, not this file. Format: docs/skeleton-format.md.",
        "pixelsPerUnit": 100,
        "bones": bones,
        "slots": slots,
        "skins": skins,
        "animations": animations,
    }


def dump(value, indent=0):
    """JSON with one line per leaf object (a bone, a slot, a region, a key), nested objects indented."""
    pad = "  " * indent
    inner = "  " * (indent + 1)
    def leaf(v):
        return not isinstance(v, (dict, list)) or (
            isinstance(v, dict) and all(not isinstance(x, (dict, list)) for x in v.values()))
    if leaf(value):
        return json.dumps(value, separators=(", ", ": "))
    if isinstance(value, list):
        return "[\n" + ",\n".join(inner + dump(v, indent + 1) for v in value) + "\n" + pad + "]"
    return "{\n" + ",\n".join(inner + json.dumps(k) + ": " + dump(v, indent + 1) for k, v in value.items()) + "\n" + pad + "}"


def outputs():
    files = {SKELETONS / "piece.json": dump(piece()) + "\n", SKELETONS / "frog.json": dump(frog()) + "\n"}
    for name, text in pictures().items():
        files[SPRITES / name] = text
    for job in jobs.JOBS:
        files[SKELETONS / f"{job}.json"] = dump(jobs.skeleton(job, piece())) + "\n"
    for name, text in jobs.pictures().items():
        files[SPRITES / name] = text
    return files


def main(argv):
    if any(a in ("-h", "--help") for a in argv):
        print(__doc__.strip())
        return 0
    check = "--check" in argv
    unknown = [a for a in argv if a != "--check"]
    if unknown:
        print(f"gen_skeletons.py: unknown option '{unknown[0]}' (try --help)", file=sys.stderr)
        return 2
    stale = []
    for path, text in outputs().items():
        if check:
            if not path.exists() or path.read_text() != text:
                stale.append(path.relative_to(ROOT))
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
    if stale:
        print("out of date (run tools/gen_skeletons.py): " + ", ".join(map(str, stale)), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
