#!/usr/bin/env python3
"""Cuts a rectangle out of an X window dump (the XWD screen file that Xvfb -fbdir keeps) and saves
it as a PNG, with the standard library only.
Usage: xwd_to_png.py SCREEN.xwd OUTPUT.png X Y WIDTH HEIGHT"""
import struct
import sys
import zlib

HEADER_FIELDS = 25
COLOR_SIZE = 12


def read_header(data):
    # The header's byte order is not fixed by the format: the first field, the header size, tells.
    for order in (">", "<"):
        fields = struct.unpack_from(order + "%dI" % HEADER_FIELDS, data)
        if fields[1] == 7 and 100 <= fields[0] < 4096:
            return fields
    raise SystemExit("not an X window dump of version 7")


def shift_of(mask):
    shift = 0
    while mask and not mask & 1:
        mask >>= 1
        shift += 1
    return shift


def png_chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def main():
    if len(sys.argv) != 7:
        raise SystemExit(__doc__)
    source, output = sys.argv[1], sys.argv[2]
    left, top, width, height = (int(value) for value in sys.argv[3:7])
    with open(source, "rb") as dump:
        data = dump.read()
    fields = read_header(data)
    header_size, depth = fields[0], fields[3]
    screen_width, screen_height = fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask, colours = fields[14], fields[15], fields[16], fields[19]
    if bits_per_pixel != 32 or depth < 24:
        raise SystemExit("only 24-bit true colour screens are read (depth %d, %d bits a pixel)" % (depth, bits_per_pixel))
    left, top = max(0, left), max(0, top)
    width, height = min(width, screen_width - left), min(height, screen_height - top)
    pixels = header_size + colours * COLOR_SIZE
    pixel_format = ("<" if byte_order == 0 else ">") + "%dI" % width
    masks = [(mask, shift_of(mask)) for mask in (red_mask, green_mask, blue_mask)]

    rows = bytearray()
    for y in range(top, top + height):
        start = pixels + y * bytes_per_line + left * 4
        rows.append(0)
        for pixel in struct.unpack_from(pixel_format, data, start):
            rows.extend((pixel & mask) >> shift for mask, shift in masks)
    with open(output, "wb") as png:
        png.write(b"\x89PNG\r\n\x1a\n")
        png.write(png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        png.write(png_chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
        png.write(png_chunk(b"IEND", b""))


if __name__ == "__main__":
    main()
