#!/usr/bin/env python3
"""Draws the program's icon: a speed gauge over a road arrow, in the 16 colours of the classic
VGA palette. The picture is a function of its size, so every size below is the same design
drawn afresh rather than a scaled 32x32.

Usage: make_icon.py OUT.xpm [SIZE]     the icon every window shows (32x32 unless SIZE is given)
       make_icon.py OUT.png SIZE       the desktop's icon at one size, 8-bit RGBA
       make_icon.py OUT.ico            the Windows program icon: 16, 32 and 48 pixels in 16
                                       colours, and 256 pixels as PNG

The output depends on nothing but the arguments, so a build that runs it again gives the same
bytes.
"""
import math
import struct
import sys
import zlib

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


def render(size):
    """Rows of colour keys, None where the icon is transparent."""
    return [[pixel(x, y, size) for x in range(size)] for y in range(size)]


def rgb(key):
    value = int(PALETTE[key][1:], 16)
    return value >> 16, (value >> 8) & 0xFF, value & 0xFF


def xpm(size):
    rows = [[key or " " for key in row] for row in render(size)]
    used = sorted({c for row in rows for c in row})
    lines = ["/* XPM */", "static const char *const corvane_icon[] = {",
             f'"{size} {size} {len(used)} 1",']
    for key in used:
        colour = "None" if key == " " else PALETTE[key]
        lines.append(f'"{key} c {colour}",')
    for i, row in enumerate(rows):
        lines.append('"' + "".join(row) + '"' + ("," if i < size - 1 else ""))
    lines.append("};")
    return ("\n".join(lines) + "\n").encode("ascii")


def png(size):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data)))

    raw = bytearray()
    for row in render(size):
        raw.append(0)  # no per-row filter
        for key in row:
            raw += bytes(rgb(key) + (255,)) if key else bytes(4)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def bmp16(size):
    """An icon image in the 4-bit form: header, the 16-colour palette, the colour rows and the
    transparency mask, both bottom-up with rows padded to 4 bytes."""
    keys = list(PALETTE)
    rows = render(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in map(rgb, keys))
    colour_stride = (size * 4 + 31) // 32 * 4
    mask_stride = (size + 31) // 32 * 4
    colours = bytearray()
    mask = bytearray()
    for row in reversed(rows):
        indices = [keys.index(key) if key else 0 for key in row]
        line = bytearray((indices[x] << 4) | indices[x + 1] for x in range(0, size, 2))
        colours += line.ljust(colour_stride, b"\0")
        bits = bytearray(mask_stride)
        for x, key in enumerate(row):
            if key is None:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + palette + colours + mask


def ico():
    images = [(16, 4, bmp16(16)), (32, 4, bmp16(32)), (48, 4, bmp16(48)), (256, 32, png(256))]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    body = b""
    for size, bits, data in images:
        # Sizes of 256 are written as 0; 16 colours are named only for the 4-bit images.
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 16 if bits == 4 else 0,
                                 0, 1, bits, len(data), offset + len(body))
        body += data
    return directory + body


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    size = int(sys.argv[2]) if len(sys.argv) > 2 else 32
    if out.endswith(".png"):
        data = png(size)
    elif out.endswith(".ico"):
        data = ico()
    else:
        data = xpm(size)
    with open(out, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
