"""A small deterministic rasteriser for the screens' flat pictures, written as PNG.

The headless engine reads PNG without a backend (SVG needs SDL_image), so pictures that scene
files name directly are drawn here. Shapes are signed-distance functions: a pixel's coverage is
0.5 minus its centre's distance to the edge, clamped, which gives one-pixel anti-aliasing without
supersampling. Colours blend "over" in straight alpha and round once, at the end, so the output
depends only on the shapes (pure float maths, no library).

    pic = Picture(100, 40)
    pic.fill(rounded_rect(2, 2, 96, 36, 10), "#8e1b1b")
    pic.fill(stroke(rounded_rect(2, 2, 96, 36, 10), 3), "#e8b64c")
    data = pic.png()
"""
import math
import struct
import zlib

from svg_text import star_corners


def rgba(colour, alpha=1.0):
    """'#rrggbb' or '#rrggbbaa' as floats 0-1, with `alpha` multiplied in."""
    c = colour.lstrip("#")
    r, g, b = (int(c[i:i + 2], 16) / 255 for i in (0, 2, 4))
    a = int(c[6:8], 16) / 255 if len(c) == 8 else 1.0
    return (r, g, b, a * alpha)


class Shape:
    """A signed distance (negative inside) with the box outside which it covers nothing."""

    def __init__(self, distance, box):
        self.distance = distance
        self.box = box  # x0, y0, x1, y1 in pixels


def rounded_rect(x, y, w, h, r):
    cx, cy, hx, hy = x + w / 2, y + h / 2, w / 2, h / 2
    r = min(r, hx, hy)

    def d(px, py):
        qx = abs(px - cx) - hx + r
        qy = abs(py - cy) - hy + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return Shape(d, (x - 1, y - 1, x + w + 1, y + h + 1))


def ellipse(cx, cy, rx, ry):
    k = min(rx, ry)

    def d(px, py):
        return (math.hypot((px - cx) / rx, (py - cy) / ry) - 1) * k
    return Shape(d, (cx - rx - 1, cy - ry - 1, cx + rx + 1, cy + ry + 1))


def circle(cx, cy, r):
    return ellipse(cx, cy, r, r)


def capsule(points, r):
    """A thick polyline with round ends and joints."""
    segs = list(zip(points, points[1:]))

    def d(px, py):
        best = float("inf")
        for (ax, ay), (bx, by) in segs:
            vx, vy = bx - ax, by - ay
            t = ((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy or 1)
            t = min(max(t, 0), 1)
            best = min(best, math.hypot(px - ax - t * vx, py - ay - t * vy))
        return best - r
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return Shape(d, (min(xs) - r - 1, min(ys) - r - 1, max(xs) + r + 1, max(ys) + r + 1))


def polygon(points):
    """A filled simple polygon (even-odd rule)."""
    n = len(points)

    def d(px, py):
        best = float("inf")
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            vx, vy = bx - ax, by - ay
            t = min(max(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy or 1), 0), 1)
            best = min(best, math.hypot(px - ax - t * vx, py - ay - t * vy))
            if (ay > py) != (by > py) and px < ax + (py - ay) * vx / (vy or 1e-12):
                inside = not inside
        return -best if inside else best
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return Shape(d, (min(xs) - 1, min(ys) - 1, max(xs) + 1, max(ys) + 1))


def stroke(shape, width):
    """The band of `width` centred on the shape's edge."""
    x0, y0, x1, y1 = shape.box
    return Shape(lambda px, py: abs(shape.distance(px, py)) - width / 2,
                 (x0 - width, y0 - width, x1 + width, y1 + width))


def star(cx, cy, r, inner=0.45, tips=5, rotation=-90):
    return polygon(star_corners(cx, cy, r, inner, tips, rotation))


class Picture:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def fill(self, shape, colour, alpha=1.0, gradient=None, soft=0.5):
        """Paints the shape; `gradient` is (colour at top, colour at bottom, y top, y bottom); a
        larger `soft` widens the anti-aliased edge into a blur of that many pixels."""
        x0, y0, x1, y1 = shape.box
        x0 = max(0, int(math.floor(x0 - soft)))
        y0 = max(0, int(math.floor(y0 - soft)))
        x1 = min(self.width, int(math.ceil(x1 + soft)))
        y1 = min(self.height, int(math.ceil(y1 + soft)))
        flat = rgba(colour, alpha)
        top = bottom = None
        if gradient:
            top, bottom = rgba(gradient[0], alpha), rgba(gradient[1], alpha)
            gy0, gy1 = gradient[2], gradient[3]
        for y in range(y0, y1):
            py = y + 0.5
            c = flat
            if gradient:
                t = min(max((py - gy0) / (gy1 - gy0), 0), 1)
                c = tuple(top[i] + (bottom[i] - top[i]) * t for i in range(4))
            row = y * self.width
            for x in range(x0, x1):
                d = shape.distance(x + 0.5, py)
                cover = min(max(0.5 - d / (2 * soft), 0), 1)
                if cover <= 0:
                    continue
                self._over(row + x, c, cover)

    def _over(self, i, c, cover):
        p = self.px[i]
        sa = c[3] * cover
        da = p[3]
        oa = sa + da * (1 - sa)
        if oa <= 0:
            return
        for k in range(3):
            p[k] = (c[k] * sa + p[k] * da * (1 - sa)) / oa
        p[3] = oa

    def raw(self):
        """The picture as PNG scanlines (filter byte 0, then RGBA bytes)."""
        out = bytearray()
        for y in range(self.height):
            out.append(0)
            for p in self.px[y * self.width:(y + 1) * self.width]:
                out.extend(int(round(min(max(v, 0), 1) * 255)) for v in p)
        return bytes(out)

    def png(self):
        return encode_png(self.width, self.height, self.raw())


def _chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def encode_png(width, height, raw):
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) + _chunk(b"IDAT", zlib.compress(raw, 9)) +
            _chunk(b"IEND", b""))


def png_pixels(data):
    """(width, height, scanlines) of a PNG this module wrote, or None for any other file: a check
    compares pixels, so another zlib build that packs the same pixels differently still agrees."""
    if not data.startswith(b"\x89PNG\r\n\x1a\n"):
        return None
    at, idat, size = 8, b"", None
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            size = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    if size is None:
        return None
    try:
        return size[0], size[1], zlib.decompress(idat)
    except zlib.error:
        return None
