#!/usr/bin/env python3
"""Generates the throw's two result images as SVG, lettered in each language.

Writes into assets/sprites/DiceText/ (next to the popup's dice_result_box_* tiles, which
tools/gen_ui_art.py makes):
  dice_result_<result>_<lang>.svg         the large result word popped over the board
  dice_result_space_<result>_<lang>.svg   the plate under it naming how far the result moves
                                          (every result but nak)
The localization terms "윷놀이/dice_result_<result>_image" and "윷놀이/dice_result_space_<result>_image"
name these files. Lettering is drawn as glyph outlines by gen_ui_art's own lettering (the
engine's SVG loader draws no SVG text), so output depends only on these two files and the fonts.

Usage: tools/gen_dice_text.py            (writes the files)
       tools/gen_dice_text.py --check    (fails if the committed files are out of date)
"""
import sys

import gen_ui_art as art

RESULTS = ["nak"] + art.RESULTS
COLOURS = dict(art.RESULT_COLOURS, nak=("#8d99ae", "#4a5163"))
NAK = {"ko": "낙", "en": "NAK", "ar": "ناك", "ja": "ナク"}
STEPS = {"back_do": "-1", "do": "+1", "gae": "+2", "geol": "+3", "yut": "+4", "mo": "+5"}


def word(result, language):
    return NAK[language] if result == "nak" else art.WORDS[language][result]


def result_image(result, language):
    fill, dark = COLOURS[result]
    w, h = 360, 160
    body = f'  <rect x="6" y="6" width="{w - 12}" height="{h - 12}" rx="40" fill="{fill}" {art.stroke(8, dark)}/>\n'
    body += f'  <rect x="22" y="16" width="{w - 44}" height="34" rx="17" fill="#ffffff" opacity="0.22"/>\n'
    # An Arabic word's dots and tails reach past its letters' bodies, so a word as big as the box
    # would fill the plate to its rim: it gets a smaller box, with room left all round.
    box_w, box_h = (w - 90, h - 72) if language == "ar" else (w - 60, h - 56)
    body += art.lettering(word(result, language), language, w / 2, h / 2 + 4, box_w, box_h, "#fff8e7")
    return art.svg(w, h, body)


def space_image(result, language):
    fill, dark = COLOURS[result]
    w, h = 300, 60
    body = f'  <rect x="3" y="3" width="{w - 6}" height="{h - 6}" rx="27" fill="#fff3d6" {art.stroke(4, dark)}/>\n'
    body += art.lettering(STEPS[result], "en", w / 2, h / 2, w - 60, h - 20, dark)
    return art.svg(w, h, body)


def files():
    out = {}
    for result in RESULTS:
        for language in art.WORDS:
            out[art.DICE / f"dice_result_{result}_{language}.svg"] = result_image(result, language)
            if result != "nak":
                out[art.DICE / f"dice_result_space_{result}_{language}.svg"] = space_image(result, language)
    return out


def main():
    args = sys.argv[1:]
    if any(a != "--check" for a in args):
        print(__doc__)
        return 0 if "--help" in args or "-h" in args else 2
    stale = []
    for path, text in files().items():
        if "--check" in args:
            if not path.exists() or path.read_text(encoding="utf-8") != text:
                stale.append(path)
        else:
            path.write_text(text, encoding="utf-8")
    if stale:
        for path in stale:
            print(f"out of date: {path.relative_to(art.ROOT)}", file=sys.stderr)
        print("run tools/gen_dice_text.py", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
