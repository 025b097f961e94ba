#!/usr/bin/env python3
"""Draws the program's icon, an alarm clock, and writes it as resources/icon128.svg and as the
16-colour pictures resources/icon128_32.xpm and resources/icon128_16.xpm.

One list of shapes feeds the SVG, drawn as vectors, and the 32-pixel picture, sampled on a grid
(8 x 8 samples a pixel): pixels less than half covered stay transparent, every other pixel takes
the nearest colour of a fixed palette. Sampled shapes blur at 16 pixels, so that picture is drawn
by hand below, with the same palette and the hands at the same time (three o'clock).

Run from the repository's root: scripts/icon128.py
"""

import math
import pathlib

PALETTE = {  # key: colour; None is the transparent mask
    " ": None,
    ".": "#1e1e24",  # outline, hands
    "r": "#d42a2a",  # body
    "d": "#8e1616",  # body shade
    "l": "#f26a5a",  # body highlight
    "y": "#f2c41e",  # bells
    "o": "#a8780e",  # bell shade
    "h": "#fff1a0",  # bell highlight
    "w": "#ffffff",  # face
    "s": "#d6d8e4",  # face shade
    "g": "#5e5e66",  # legs, hammer
    "m": "#a4a4ae",  # metal highlight
}


class Circle:
    def __init__(self, cx, cy, r, colour):
        self.cx, self.cy, self.r, self.colour = cx, cy, r, colour

    def contains(self, x, y):
        return (x - self.cx) ** 2 + (y - self.cy) ** 2 <= self.r**2

    def svg(self):
        return f'<circle cx="{self.cx:g}" cy="{self.cy:g}" r="{self.r:g}" fill="{PALETTE[self.colour]}" stroke="none"/>'


class Stroke:
    """A straight line with round ends."""

    def __init__(self, x1, y1, x2, y2, width, colour):
        self.x1, self.y1, self.x2, self.y2 = x1, y1, x2, y2
        self.width, self.colour = width, colour

    def contains(self, x, y):
        dx, dy = self.x2 - self.x1, self.y2 - self.y1
        t = ((x - self.x1) * dx + (y - self.y1) * dy) / (dx * dx + dy * dy)
        t = max(0.0, min(1.0, t))
        px, py = self.x1 + t * dx, self.y1 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (self.width / 2) ** 2

    def svg(self):
        return (
            f'<line x1="{self.x1:g}" y1="{self.y1:g}" x2="{self.x2:g}" y2="{self.y2:g}" '
            f'stroke="{PALETTE[self.colour]}" stroke-width="{self.width:g}" stroke-linecap="round"/>'
        )


def hand(cx, cy, clock_hour, length, width, colour):
    """A hand from the centre towards a position on the dial (12 is up)."""
    angle = math.radians(clock_hour * 30)
    return Stroke(cx, cy, cx + length * math.sin(angle), cy - length * math.cos(angle), width, colour)


def tick(cx, cy, clock_hour, inner, outer, width):
    """An hour mark, lighter than the hands so that they stand out."""
    angle = math.radians(clock_hour * 30)
    sx, sy = math.sin(angle), -math.cos(angle)
    return Stroke(cx + inner * sx, cy + inner * sy, cx + outer * sx, cy + outer * sy, width, "g")


def alarm_clock():
    """The shapes in a 32 x 32 box, back to front."""
    cx, cy = 16.0, 17.0  # the hands fall on whole pixels
    shapes = [
        # Legs, behind the body.
        Stroke(10, 25, 6, 30, 3.2, "."),
        Stroke(22, 25, 26, 30, 3.2, "."),
        Stroke(10, 25, 6.4, 29.6, 1.6, "g"),
        Stroke(22, 25, 25.6, 29.6, 1.6, "g"),
        # Hammer between the bells.
        Stroke(16, 2.5, 16, 6, 2.6, "."),
        Stroke(12.5, 2.2, 19.5, 2.2, 2.4, "."),
        Stroke(13.4, 2.2, 18.6, 2.2, 0.8, "m"),
        # Bells, left and right, lit from the upper left.
        Circle(7.5, 7.5, 6.5, "."),
        Circle(24.5, 7.5, 6.5, "."),
        Circle(7.5, 7.5, 5.5, "o"),
        Circle(24.5, 7.5, 5.5, "o"),
        Circle(7.0, 7.0, 4.5, "y"),
        Circle(24.0, 7.0, 4.5, "y"),
        Circle(5.8, 5.6, 1.8, "h"),
        Circle(22.8, 5.6, 1.8, "h"),
        # Body: outline, shaded rim, red ring, highlight.
        Circle(cx, cy, 13.0, "."),
        Circle(cx, cy, 12.0, "d"),
        Circle(cx - 0.7, cy - 0.7, 11.1, "r"),
        Stroke(8.5, 12.0, 10.5, 9.6, 1.6, "l"),
        # Face with its four hour marks.
        Circle(cx, cy, 9.0, "s"),
        Circle(cx - 0.4, cy - 0.4, 8.4, "w"),
    ]
    shapes += [tick(cx, cy, h, 6.8, 8.0, 1.4) for h in (12, 3, 6, 9)]
    shapes += [
        hand(cx, cy, 3, 4.4, 2.0, "."),  # hour hand
        hand(cx, cy, 0, 6.4, 2.0, "."),  # minute hand
        Circle(cx, cy, 1.3, "r"),
    ]
    return shapes


# The 16-pixel picture, one string a row, in the palette's keys.
SMALL = [
    " .... .mm. .... ",
    "..yyo. .. .oyo..",
    ".yhyy......yhyo.",
    ".yyy.rrrrrd.yyo.",
    ".oy.lrwwwsrd.oo.",
    " ..lrww.wwwrd.. ",
    "  .rwww.wwwsr.  ",
    " .rrwww.wwwwrd. ",
    " .rrwww...wwrd. ",
    " .rrwwwwwwwsrd. ",
    "  .rwwwwwwwsd.  ",
    "  .drwwwwwsrd.  ",
    "   .drssssrd.   ",
    "    .dddddd.    ",
    "   .g......g.   ",
    "  ..        ..  ",
]


def hex_rgb(colour):
    return tuple(int(colour[i : i + 2], 16) for i in (1, 3, 5))


def nearest_key(rgb):
    def distance(key):
        return sum((a - b) ** 2 for a, b in zip(rgb, hex_rgb(PALETTE[key])))

    return min((k for k, c in PALETTE.items() if c is not None), key=distance)


def rasterise(shapes, size, samples=8):
    scale = 32.0 / size
    rows = []
    for py in range(size):
        row = ""
        for px in range(size):
            covered = []
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) * scale
                    y = (py + (sy + 0.5) / samples) * scale
                    for shape in reversed(shapes):
                        if shape.contains(x, y):
                            covered.append(hex_rgb(PALETTE[shape.colour]))
                            break
            if len(covered) * 2 < samples * samples:
                row += " "
            else:
                mean = tuple(sum(c[i] for c in covered) / len(covered) for i in range(3))
                row += nearest_key(mean)
        rows.append(row)
    return rows


def xpm(name, rows):
    used = [k for k in PALETTE if any(k in row for row in rows)]
    lines = [f'"{len(rows[0])} {len(rows)} {len(used)} 1",']
    lines += [f'"{k} c {PALETTE[k] or "None"}",' for k in used]
    lines += [f'"{row}",' for row in rows]
    lines[-1] = lines[-1].rstrip(",")
    body = "\n".join(lines)
    return f"/* XPM */\n/* Icon 128, {len(rows)} x {len(rows)}; made by scripts/icon128.py. */\nstatic const char* const {name}[] = {{\n{body}\n}};\n"


def svg(shapes):
    body = "\n  ".join(shape.svg() for shape in shapes)
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">\n'
        f"  <title>Tavrin</title>\n  {body}\n</svg>\n"
    )


def main():
    out = pathlib.Path("resources")
    (out / "icon128.svg").write_text(svg(alarm_clock()))
    (out / "icon128_32.xpm").write_text(xpm("icon128_32", rasterise(alarm_clock(), 32)))
    (out / "icon128_16.xpm").write_text(xpm("icon128_16", SMALL))


if __name__ == "__main__":
    main()
