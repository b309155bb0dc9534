#!/usr/bin/env python3
"""Writes the tiny picture fixtures of the imaging tests (and the seeds of the picture
fuzzer): PNG, GIF and every BMP variant from the pixel tables below; the JPEG files
come from cjpeg (libjpeg-turbo-progs) when it is installed."""
import os
import shutil
import struct
import subprocess
import sys
import zlib

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))

# 3 x 2 pixels, (r, g, b, a).
RGBA = [[(255, 0, 0, 255), (0, 255, 0, 128), (0, 0, 0, 0)],
        [(0, 0, 255, 255), (255, 255, 255, 255), (0, 0, 0, 255)]]
PALETTE = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)]
INDEXES = [[0, 1, 2, 3], [3, 2, 1, 0]]  # 4 x 2


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def png():
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in RGBA)
    ihdr = struct.pack(">IIBBBBB", 3, 2, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


def lzw_literal(indexes, min_code=2):
    """LZW data that never grows its table past the first width: a clear code before
    every few literals."""
    clear, end = 1 << min_code, (1 << min_code) + 1
    width = min_code + 1
    codes = []
    room = (1 << width) - (end + 1) - 1
    for i, v in enumerate(indexes):
        if i % room == 0:
            codes.append(clear)
        codes.append(v)
    codes.append(end)
    bits, nbits, out = 0, 0, bytearray()
    for c in codes:
        bits |= c << nbits
        nbits += width
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8
    if nbits:
        out.append(bits & 0xFF)
    blocks = b"".join(bytes([len(out[i:i + 255])]) + bytes(out[i:i + 255]) for i in range(0, len(out), 255))
    return bytes([min_code]) + blocks + b"\0"


def gif(rows, interlaced=False, transparent=3):
    w, h = len(rows[0]), len(rows)
    head = b"GIF89a" + struct.pack("<HHBBB", w, h, 0x81, 0, 0)
    head += b"".join(bytes(c) for c in PALETTE)
    gce = b"!\xf9\x04" + bytes([1, 0, 0, transparent, 0])
    order = list(range(h))
    if interlaced:
        order = [y for start, step in ((0, 8), (4, 8), (2, 4), (1, 2)) for y in range(start, h, step)]
    flat = [v for y in order for v in rows[y]]
    image = b"," + struct.pack("<HHHHB", 0, 0, w, h, 0x40 if interlaced else 0) + lzw_literal(flat)
    return head + gce + image + b";"


def bmp(bits, rows_bottom_up, palette=None, compression=0, header=40, masks=None, image=None):
    w = len(rows_bottom_up[0])
    h = len(rows_bottom_up)
    if image is None:
        image = b""
        for row in rows_bottom_up:
            if bits == 24:
                data = b"".join(bytes((b, g, r)) for r, g, b, a in row)
            elif bits == 32:
                data = b"".join(struct.pack("<I", (a << 24) | (r << 16) | (g << 8) | b) for r, g, b, a in row)
            elif bits == 16:
                data = b"".join(struct.pack("<H", ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)) for r, g, b, a in row)
            else:
                per_byte = 8 // bits
                data = bytearray((len(row) * bits + 7) // 8)
                for x, v in enumerate(row):
                    data[x // per_byte] |= v << ((per_byte - 1 - x % per_byte) * bits)
                data = bytes(data)
            image += data + b"\0" * (-len(data) % 4)
    info = struct.pack("<IiiHHIIiiII", header, w, h, 1, bits, compression, len(image), 2835, 2835,
                       len(palette) if palette else 0, 0)
    if header >= 52 and masks:
        info += struct.pack("<IIII", *masks)
    info += b"\0" * (header - len(info))
    extra = b""
    if header == 40 and masks:
        extra = struct.pack("<III", *masks[:3])
    pal = b"".join(bytes((b, g, r, 0)) for r, g, b in (palette or []))
    offset = 14 + len(info) + len(extra) + len(pal)
    return b"BM" + struct.pack("<IHHI", offset + len(image), 0, 0, offset) + info + extra + pal + image


def main():
    write("tiny.png", png())
    write("tiny.gif", gif(INDEXES))
    stripes = [[0, 1], [1, 2], [2, 3], [3, 0], [0, 2]]  # 2 x 5, row y starts with colour y % 4
    write("interlaced.gif", gif(stripes, interlaced=True, transparent=255))
    opaque = [[px if px[3] == 255 else (px[0], px[1], px[2], 255) for px in row] for row in RGBA]
    bottom_up = list(reversed(opaque))
    write("tiny24.bmp", bmp(24, bottom_up))
    write("tiny16.bmp", bmp(16, bottom_up, compression=3, masks=(0xF800, 0x07E0, 0x001F)))
    alpha_rows = list(reversed(RGBA))
    write("tiny32.bmp", bmp(32, alpha_rows, compression=3, header=108,
                            masks=(0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)))
    index_rows = list(reversed(INDEXES))
    write("tiny8.bmp", bmp(8, index_rows, palette=PALETTE))
    write("tiny4.bmp", bmp(4, index_rows, palette=PALETTE))
    write("tiny1.bmp", bmp(1, [[v % 2 for v in row] for row in index_rows], palette=PALETTE[:2]))
    # Run-length: bottom row 3 2 1 0 as a literal run, top row 0 1 2 3 as runs of one.
    rle8 = bytes([0, 4, 3, 2, 1, 0, 0, 0]) + bytes([1, 0, 1, 1, 1, 2, 1, 3, 0, 0]) + bytes([0, 1])
    write("rle8.bmp", bmp(8, index_rows, palette=PALETTE, compression=1, image=rle8))
    rle4 = bytes([0, 4, 0x32, 0x10, 0, 0]) + bytes([2, 0x01, 2, 0x23, 0, 0]) + bytes([0, 1])
    write("rle4.bmp", bmp(4, index_rows, palette=PALETTE, compression=2, image=rle4))
    cjpeg = shutil.which("cjpeg")
    if cjpeg:
        ppm = b"P6\n16 16\n255\n" + bytes((200, 100, 50)) * 256
        write("tiny.jpg", subprocess.run([cjpeg, "-quality", "95"], input=ppm, capture_output=True, check=True).stdout)
        pgm = b"P5\n8 8\n255\n" + bytes([90]) * 64
        write("gray.jpg", subprocess.run([cjpeg, "-grayscale", "-progressive"], input=pgm, capture_output=True,
                                         check=True).stdout)


main()
