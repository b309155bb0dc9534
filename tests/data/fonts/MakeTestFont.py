#!/usr/bin/env python3
"""Writes QuillTest.ttf: a tiny TrueType font of the family "Quill Test" (a box for
.notdef and a filled square for "A"), for tests that add a font file for the run."""
import struct
import sys

UPEM = 1000


def table_checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def square_glyph(x0, y0, x1, y1):
    points = [(x0, y0), (x0, y1), (x1, y1), (x1, y0)]
    data = struct.pack(">hhhhh", 1, x0, y0, x1, y1)
    data += struct.pack(">HH", len(points) - 1, 0)
    data += bytes([0x01] * len(points))  # on-curve, 16-bit deltas
    px = py = 0
    xs = ys = b""
    for x, y in points:
        xs += struct.pack(">h", x - px)
        ys += struct.pack(">h", y - py)
        px, py = x, y
    data += xs + ys
    return data + b"\0" * (-len(data) % 4)


def name_table(family):
    records = [(1, family), (2, "Regular"), (4, family + " Regular"), (6, family.replace(" ", "") + "-Regular")]
    strings = b""
    entries = b""
    for name_id, text in records:
        raw = text.encode("utf-16-be")
        entries += struct.pack(">HHHHHH", 3, 1, 0x409, name_id, len(raw), len(strings))
        strings += raw
    return struct.pack(">HHH", 0, len(records), 6 + 12 * len(records)) + entries + strings


def cmap_table():
    # Format 4 with one segment for "A" and the closing 0xFFFF segment.
    seg = 2
    sub = struct.pack(">HHHHHHH", 4, 16 + 8 * seg, 0, seg * 2, 2, 0, 0)
    sub += struct.pack(">HH", 0x41, 0xFFFF)  # end codes
    sub += struct.pack(">H", 0)
    sub += struct.pack(">HH", 0x41, 0xFFFF)  # start codes
    sub += struct.pack(">hh", 1 - 0x41, 1)  # deltas
    sub += struct.pack(">HH", 0, 0)  # range offsets
    return struct.pack(">HHHHI", 0, 1, 3, 1, 12) + sub


def build():
    glyphs = [square_glyph(50, 0, 450, 700), square_glyph(100, 0, 600, 700)]
    glyf = b"".join(glyphs)
    offsets = [0]
    for g in glyphs:
        offsets.append(offsets[-1] + len(g))
    loca = struct.pack(">%dI" % len(offsets), *offsets)
    head = struct.pack(">IIIIHHqqhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0x000B, UPEM, 0, 0,
                       0, 0, 600, 700, 0, 8, 2, 1, 0)
    hhea = struct.pack(">IhhhHhhhhhhhhhhhH", 0x00010000, 800, -200, 0, 700, 0, 0, 600, 1, 0, 0, 0, 0, 0, 0, 0, 2)
    hmtx = struct.pack(">HhHh", 500, 50, 700, 100)
    maxp = struct.pack(">IHHHHHHHHHHHHHH", 0x00010000, 2, 4, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0)
    os2 = struct.pack(">HhHHHhhhhhhhhhhh", 4, 600, 400, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 50, 300, 0)
    os2 += bytes(10) + struct.pack(">IIII", 1, 0, 0, 0) + b"QUIL" + struct.pack(">HHH", 0x40, 0x41, 0x41)
    os2 += struct.pack(">hhhHH", 800, -200, 0, 800, 200) + struct.pack(">II", 1, 0)
    os2 += struct.pack(">hhHHH", 500, 700, 0, 0x41, 0)
    post = struct.pack(">IIhhIIIII", 0x00030000, 0, -100, 50, 0, 0, 0, 0, 0)
    tables = {
        b"OS/2": os2, b"cmap": cmap_table(), b"glyf": glyf, b"head": head, b"hhea": hhea,
        b"hmtx": hmtx, b"loca": loca, b"maxp": maxp, b"name": name_table("Quill Test"), b"post": post,
    }
    tags = sorted(tables)
    out = struct.pack(">IHHHH", 0x00010000, len(tags), 128, 3, len(tags) * 16 - 128)
    offset = 12 + 16 * len(tags)
    body = b""
    for tag in tags:
        data = tables[tag]
        out += struct.pack(">4sIII", tag, table_checksum(data), offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    return out + body


if __name__ == "__main__":
    with open(sys.argv[1] if len(sys.argv) > 1 else "QuillTest.ttf", "wb") as f:
        f.write(build())
