#!/usr/bin/env python3
"""Writes zavrik.ico beside this script: a table with a header row and a 3 x 3 grid.

The motif is described once, in fractions of the icon's side, and snapped to whole pixels
at each size, so every line stays one crisp pixel (two for the 48 x 48 border). The file holds
classic BMP entries (BITMAPINFOHEADER with doubled height, colour bits, AND mask) in this order:
32 and 16 in 16 colours, 48, 32 and 16 in 256 colours, 48, 32 and 16 in 32-bit BGRA.
"""

import os
import struct

# Colours as (red, green, blue, alpha) and the 16-colour palette index that stands for them.
VGA = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
VGA_BLACK, VGA_NAVY, VGA_SILVER, VGA_BLUE, VGA_WHITE = 0, 4, 7, 12, 15

CLEAR = ((0, 0, 0, 0), VGA_BLACK)
SHADOW = ((0, 0, 0, 64), VGA_BLACK)  # below half opacity: masked out where there is no alpha
BORDER = ((31, 58, 104, 255), VGA_BLACK)
HEADER = ((46, 104, 190, 255), VGA_NAVY)
HEADER_LINE = ((122, 164, 226, 255), VGA_BLUE)
BODY = ((255, 255, 255, 255), VGA_WHITE)
BODY_ALTERNATE = ((232, 240, 251, 255), VGA_WHITE)
GRID_LINE = ((176, 188, 206, 255), VGA_SILVER)

# The motif, in fractions of the side.
TABLE_INSET = 1 / 16  # margin around the table on every side
BORDER_WIDTH = 1 / 32  # at least one pixel
HEADER_SHARE = 1 / 4  # of the table's inner height
COLUMNS = 3
BODY_ROWS = 3

# (size, bits per pixel), in the order the entries are stored.
IMAGES = [(32, 4), (16, 4), (48, 8), (32, 8), (16, 8), (48, 32), (32, 32), (16, 32)]


def snap(value):
    return int(value + 0.5)


def divide(start, end, parts):
    """Pixel positions of the one-pixel lines that split [start, end) into equal parts."""
    content = (end - start - (parts - 1)) / parts
    return [snap(start + k * content + (k - 1)) for k in range(1, parts)]


def draw(size):
    """The motif at one size: rows of colour entries, top row first."""
    pixels = [[CLEAR] * size for _ in range(size)]

    def fill(left, top, right, bottom, colour):
        for y in range(max(top, 0), min(bottom, size)):
            for x in range(max(left, 0), min(right, size)):
                pixels[y][x] = colour

    outer = snap(size * TABLE_INSET)
    border = max(1, snap(size * BORDER_WIDTH))
    left, top, right, bottom = outer, outer, size - outer, size - outer
    fill(left + border, top + border, right + border, bottom + border, SHADOW)
    fill(left, top, right, bottom, BORDER)

    inner_left, inner_top = left + border, top + border
    inner_right, inner_bottom = right - border, bottom - border
    header_line = snap(inner_top + HEADER_SHARE * (inner_bottom - inner_top))
    columns = divide(inner_left, inner_right, COLUMNS)
    rows = divide(header_line + 1, inner_bottom, BODY_ROWS)

    fill(inner_left, inner_top, inner_right, header_line, HEADER)
    fill(inner_left, header_line, inner_right, header_line + 1, BORDER)
    row_edges = [header_line + 1] + [r + 1 for r in rows]
    row_ends = rows + [inner_bottom]
    for index, (row_top, row_bottom) in enumerate(zip(row_edges, row_ends)):
        fill(inner_left, row_top, inner_right, row_bottom, BODY_ALTERNATE if index % 2 else BODY)
    for row in rows:
        fill(inner_left, row, inner_right, row + 1, GRID_LINE)
    for column in columns:
        fill(column, inner_top, column + 1, header_line, HEADER_LINE)
        fill(column, header_line + 1, column + 1, inner_bottom, GRID_LINE)
    return pixels


def opaque(colour):
    return colour[0][3] >= 128


def row_stride(size, bits):
    return (size * bits + 31) // 32 * 4


def and_mask(pixels):
    size = len(pixels)
    stride = row_stride(size, 1)
    data = bytearray()
    for row in reversed(pixels):
        line = bytearray(stride)
        for x, colour in enumerate(row):
            if not opaque(colour):
                line[x // 8] |= 0x80 >> (x % 8)
        data += line
    return bytes(data)


def palette_image(pixels, bits):
    """Palette and colour bits. Index 0 is black so that masked pixels leave the screen as is."""
    if bits == 4:
        palette = list(VGA)
        index_of = lambda colour: colour[1]
    else:
        palette = [(0, 0, 0)]
        for row in pixels:
            for colour in row:
                rgb = colour[0][:3]
                if opaque(colour) and rgb not in palette:
                    palette.append(rgb)
        index_of = lambda colour: palette.index(colour[0][:3])
        palette += [(0, 0, 0)] * (256 - len(palette))
    size = len(pixels)
    stride = row_stride(size, bits)
    data = bytearray()
    for row in reversed(pixels):
        indices = [index_of(c) if opaque(c) else 0 for c in row]
        line = bytearray(stride)
        if bits == 4:
            for x, index in enumerate(indices):
                line[x // 2] |= index << (4 if x % 2 == 0 else 0)
        else:
            line[:size] = bytes(indices)
        data += line
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    return table, bytes(data)


def direct_image(pixels):
    data = bytearray()
    for row in reversed(pixels):
        for colour in row:
            r, g, b, a = colour[0]
            data += struct.pack("<BBBB", b, g, r, a)
    return b"", bytes(data)


def entry_image(size, bits):
    pixels = draw(size)
    palette, colour_bits = direct_image(pixels) if bits == 32 else palette_image(pixels, bits)
    mask = and_mask(pixels)
    header = struct.pack(
        "<IiiHHIIiiII", 40, size, 2 * size, 1, bits, 0, len(colour_bits) + len(mask), 0, 0, 0, 0
    )
    return header + palette + colour_bits + mask


def icon_file():
    images = [(size, bits, entry_image(size, bits)) for size, bits in IMAGES]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    entries = b""
    for size, bits, image in images:
        colours = 16 if bits == 4 else 0
        entries += struct.pack("<BBBBHHII", size, size, colours, 0, 1, bits, len(image), offset)
        offset += len(image)
    return directory + entries + b"".join(image for _, _, image in images)


def main():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "zavrik.ico")
    with open(path, "wb") as stream:
        stream.write(icon_file())


if __name__ == "__main__":
    main()
