"""Stable SVG text for the art generators, so that `--check` compares their output exactly.

    svg(64, 64, f'<polygon points="{points(star_corners(32, 32, 20))}" fill="{fmt(0.5)}"/>')
"""
import math


def fmt(x):
    """A number with at most two decimals and no trailing zeros."""
    text = f"{x:.2f}".rstrip("0").rstrip(".")
    return "0" if text == "-0" else text


def svg(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n{body}</svg>\n')


def points(pts):
    return " ".join(f"{fmt(x)},{fmt(y)}" for x, y in pts)


def star_corners(cx, cy, r, inner=0.45, tips=5, rotation=-90):
    """A star's corners, tips and notches in turn, the first tip at `rotation` degrees."""
    pts = []
    for i in range(tips * 2):
        radius = r if i % 2 == 0 else r * inner
        a = math.radians(rotation + i * 180 / tips)
        pts.append((cx + radius * math.cos(a), cy + radius * math.sin(a)))
    return pts
