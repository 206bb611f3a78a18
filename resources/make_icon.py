#!/usr/bin/env python3
"""Draws the program's icon: a speed gauge over a road arrow, in the 16 colours of the classic
VGA palette. Writes an XPM at 32x32 (the icon every window shows); other sizes on request.

Usage: make_icon.py OUT.xpm [SIZE]
"""
import math
import sys

# The 16-colour palette; the icon uses a subset of it.
PALETTE = {
    "k": "#000000", "n": "#000080", "g": "#008000", "t": "#008080",
    "m": "#800000", "p": "#800080", "o": "#808000", "s": "#C0C0C0",
    "d": "#808080", "b": "#0000FF", "l": "#00FF00", "c": "#00FFFF",
    "r": "#FF0000", "f": "#FF00FF", "y": "#FFFF00", "w": "#FFFFFF",
}


def pixel(x, y, size):
    """Colour key of the pixel whose centre is (x, y), in a design 1.0 units wide."""
    u = (x + 0.5) / size
    v = (y + 0.5) / size
    edge = 1.0 / size
    # Rounded navy tile with a black rim.
    inset = 0.03
    if u < inset or v < inset or u > 1 - inset or v > 1 - inset:
        return None
    if u < inset + edge or v < inset + edge or u > 1 - inset - edge or v > 1 - inset - edge:
        return "k"
    # Road arrow along the bottom: yellow shaft and head.
    if 0.76 <= v <= 0.86 and 0.14 <= u <= 0.66:
        return "y"
    if 0.66 <= u <= 0.88 and abs(v - 0.81) <= (0.88 - u) * 0.75:
        return "y"
    # Gauge: a white ring from the left round the top to the right, centre (0.5, 0.56).
    cx, cy = 0.5, 0.56
    dx, dy = u - cx, cy - v
    r = math.hypot(dx, dy)
    angle = math.degrees(math.atan2(dy, dx))
    needle_angle = math.radians(50)
    # Needle: red, from the hub towards the upper right.
    nx, ny = math.cos(needle_angle), math.sin(needle_angle)
    along = dx * nx + dy * ny
    across = abs(-dx * ny + dy * nx)
    if 0 <= along <= 0.31 and across <= max(0.035, 1.1 / size):
        return "r"
    if r <= 0.07:
        return "w"
    if -15 <= angle <= 195 and 0.33 <= r <= 0.33 + max(0.06, 1.6 / size):
        return "w"
    # Ticks inside the ring every 30 degrees.
    if -15 <= angle <= 195 and 0.25 <= r <= 0.32:
        nearest = round(angle / 30) * 30
        if abs(angle - nearest) * math.pi / 180 * r <= max(0.02, 0.6 / size):
            return "c"
    return "n"


def main():
    out = sys.argv[1]
    size = int(sys.argv[2]) if len(sys.argv) > 2 else 32
    rows = [[pixel(x, y, size) or " " for x in range(size)] for y in range(size)]
    used = sorted({c for row in rows for c in row})
    lines = ["/* XPM */", "static const char *const corvane_icon[] = {",
             f'"{size} {size} {len(used)} 1",']
    for key in used:
        colour = "None" if key == " " else PALETTE[key]
        lines.append(f'"{key} c {colour}",')
    for i, row in enumerate(rows):
        lines.append('"' + "".join(row) + '"' + ("," if i < size - 1 else ""))
    lines.append("};")
    with open(out, "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
