#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the program's icon, an alarm clock, and writes it as resources/icon128.svg: the one
picture the program's windows, the main window's icon static and the desktop's icon files (every
hicolor size, rendered by the build) are all drawn from.

Run from the repository's root: scripts/icon128.py
"""

import math
import pathlib

PALETTE = {  # key: colour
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

    def svg(self):
        return f'<circle cx="{self.cx:g}" cy="{self.cy:g}" r="{self.r:g}" fill="{PALETTE[self.colour]}" stroke="none"/>'


class Stroke:
    """A straight line with round ends."""

    def __init__(self, x1, y1, x2, y2, width, colour):
        self.x1, self.y1, self.x2, self.y2 = x1, y1, x2, y2
        self.width, self.colour = width, colour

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


def svg(shapes):
    body = "\n  ".join(shape.svg() for shape in shapes)
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">\n'
        f"  <title>Tavrin</title>\n  {body}\n</svg>\n"
    )


def main():
    out = pathlib.Path("resources")
    (out / "icon128.svg").write_text(svg(alarm_clock()))


if __name__ == "__main__":
    main()
