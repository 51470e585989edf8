#!/usr/bin/env python3
"""Draws the sync window's title-bar images and writes them as PNG files.

The sync window draws, on its dark 34-pixel title bar, logo.png at (10, 3) left of the
"PROPERTIES" heading, m1.png (minimise) at (190, 9) and c1.png (close) at (216, 9). Each
icon reacts to a release in the 15 x 15 square one pixel inside the point it is drawn at,
so the icons are 17 x 17 with their button face filling that square. The @2x files hold
the same drawings at twice the pixels, for screens above a device pixel ratio of 1.

Everything is drawn from geometry in the images' own units (one unit is one pixel of the
plain image), sampled 8 x 8 times per pixel, and written by the small PNG encoder below:
the script needs nothing but Python 3.

Usage: make_window_images.py [FOLDER]   (default: the folder of this script)
"""

import math
import os
import struct
import sys
import zlib

SAMPLES = 8

# The title bar's fill is rgb(34,34,36); the UPLOAD button's blue is rgb(0,112,192).
LOGO_TOP = (38, 150, 228)
LOGO_BOTTOM = (0, 96, 172)
LOGO_MARK = (255, 255, 255)
ICON_FACE = (58, 58, 62)
ICON_EDGE = (84, 84, 90)
ICON_GLYPH = (220, 220, 224)


def rounded_square(left, top, size, radius):
    def inside(x, y):
        cx = min(max(x, left + radius), left + size - radius)
        cy = min(max(y, top + radius), top + size - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius
    return inside


def segment(x0, y0, x1, y1, half_width):
    def inside(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        px, py = x0 + t * dx, y0 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= half_width * half_width
    return inside


def box(left, top, width, height):
    return lambda x, y: left <= x <= left + width and top <= y <= top + height


def arc(cx, cy, radius, half_width, start_degrees, end_degrees):
    """A ring segment from start to end, counter-clockwise in screen terms (y down)."""
    def inside(x, y):
        if abs(math.hypot(x - cx, y - cy) - radius) > half_width:
            return False
        angle = math.degrees(math.atan2(cy - y, x - cx)) % 360
        return (angle - start_degrees) % 360 <= (end_degrees - start_degrees) % 360
    return inside


def triangle(a, b, c):
    def side(p, q, x, y):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])

    def inside(x, y):
        s1, s2, s3 = side(a, b, x, y), side(b, c, x, y), side(c, a, x, y)
        return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)
    return inside


def union(*shapes):
    return lambda x, y: any(shape(x, y) for shape in shapes)


def render(size, scale, layers):
    """layers: (shape, colour) pairs, painted in order; colour may be a function of y."""
    pixels = []
    for row in range(size * scale):
        line = []
        for column in range(size * scale):
            r = g = b = a = 0.0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (column + (sx + 0.5) / SAMPLES) / scale
                    y = (row + (sy + 0.5) / SAMPLES) / scale
                    colour = None
                    for shape, paint in layers:
                        if shape(x, y):
                            colour = paint(y) if callable(paint) else paint
                    if colour is not None:
                        r += colour[0]
                        g += colour[1]
                        b += colour[2]
                        a += 1
            n = SAMPLES * SAMPLES
            if a:
                line.append((round(r / a), round(g / a), round(b / a), round(255 * a / n)))
            else:
                line.append((0, 0, 0, 0))
        pixels.append(line)
    return pixels


def png(pixels):
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\x00" + bytes(channel for pixel in line for channel in pixel) for line in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def logo_layers():
    """A blue tile with a white "T" inside a sync arrow that runs most of the way round it."""
    def gradient(y):
        t = min(max((y - 1) / 26, 0.0), 1.0)
        return tuple(round(top + (bottom - top) * t) for top, bottom in zip(LOGO_TOP, LOGO_BOTTOM))

    tile = rounded_square(1, 1, 26, 6)
    centre = 14.0
    ring = arc(centre, centre, 8.6, 1.25, 120, 60)
    # The arrow head at the ring's end (60 degrees: upper right), pointing along the ring.
    end = math.radians(60)
    end_x, end_y = centre + 8.6 * math.cos(end), centre - 8.6 * math.sin(end)
    along = (-math.sin(end), -math.cos(end))  # the ring's direction there, y down
    across = (math.cos(end), -math.sin(end))
    head = triangle((end_x + 3.4 * along[0], end_y + 3.4 * along[1]),
                    (end_x + 3.3 * across[0] - 0.6 * along[0], end_y + 3.3 * across[1] - 0.6 * along[1]),
                    (end_x - 3.3 * across[0] - 0.6 * along[0], end_y - 3.3 * across[1] - 0.6 * along[1]))
    letter = union(box(9.5, 9.0, 9.0, 2.6), box(12.7, 9.0, 2.6, 10.0))
    return [(tile, gradient), (union(ring, head, letter), LOGO_MARK)]


def icon_face():
    # The 15 x 15 square that reacts to a release, one unit inside the image.
    return [(rounded_square(1, 1, 15, 3), ICON_EDGE), (rounded_square(2, 2, 13, 2.2), ICON_FACE)]


def minimise_layers():
    return icon_face() + [(box(5, 10.5, 7, 2), ICON_GLYPH)]


def close_layers():
    cross = union(segment(5.5, 5.5, 11.5, 11.5, 0.95), segment(11.5, 5.5, 5.5, 11.5, 0.95))
    return icon_face() + [(cross, ICON_GLYPH)]


IMAGES = [("logo", 28, logo_layers()), ("m1", 17, minimise_layers()), ("c1", 17, close_layers())]


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for name, size, layers in IMAGES:
        for scale, suffix in ((1, ""), (2, "@2x")):
            path = os.path.join(folder, name + suffix + ".png")
            with open(path, "wb") as out:
                out.write(png(render(size, scale, layers)))
            print(path)


if __name__ == "__main__":
    main()
