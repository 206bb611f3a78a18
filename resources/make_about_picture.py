#!/usr/bin/env python3
"""Draws the About window's picture: a yellow bus on a road under an evening sky with the sun, 31x29 pixels
in 24-bit colour. Writes an XPM.

Usage: make_about_picture.py OUT.xpm
"""
import sys

WIDTH, HEIGHT = 31, 29


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def pixel(x, y):
    """RGB of the pixel at column x, row y."""
    sky_top, sky_low = (40, 90, 170), (250, 200, 120)
    if y < 19:
        colour = mix(sky_top, sky_low, y / 18)
        # The sun, high on the right.
        if (x - 27) ** 2 + (y - 4) ** 2 <= 5:
            colour = (255, 236, 140)
    elif y < 21:
        colour = (70, 130, 60)
    else:
        colour = (90, 90, 96)
        if y == 25 and x % 6 < 3:
            colour = (240, 240, 240)
    # Bus body from column 3 to 24, rows 9 to 20, with a darker stripe and windows.
    if 3 <= x <= 24 and 9 <= y <= 20:
        colour = (250, 190, 20)
        if y == 16:
            colour = (200, 70, 30)
        if 11 <= y <= 14 and x >= 5 and (x - 5) % 5 != 4:
            colour = mix((150, 210, 240), (60, 120, 180), (y - 11) / 3)
        if x == 24 and 10 <= y <= 14:
            colour = (60, 120, 180)
        if x == 24 and y == 18:
            colour = (255, 255, 200)
    # Wheels with a hub.
    for cx in (8, 19):
        d = (x - cx) ** 2 + (y - 21) ** 2
        if d <= 6:
            colour = (20, 20, 20) if d > 1 else (170, 170, 170)
    return colour


def key(index):
    letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
    return letters[index // len(letters)] + letters[index % len(letters)]


def main():
    rows = [[pixel(x, y) for x in range(WIDTH)] for y in range(HEIGHT)]
    colours = sorted({c for row in rows for c in row})
    keys = {c: key(i) for i, c in enumerate(colours)}
    lines = ["/* XPM */", "static const char *const corvane_about[] = {",
             f'"{WIDTH} {HEIGHT} {len(colours)} 2",']
    for c in colours:
        lines.append(f'"{keys[c]} c #{c[0]:02X}{c[1]:02X}{c[2]:02X}",')
    for i, row in enumerate(rows):
        lines.append('"' + "".join(keys[c] for c in row) + '"' + ("," if i < HEIGHT - 1 else ""))
    lines.append("};")
    with open(sys.argv[1], "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
