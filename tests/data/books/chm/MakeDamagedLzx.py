#!/usr/bin/env python3
"""Makes damaged-lzx.chm from pages1000.chm: the compressed block that holds page
p0500.htm (block 16, where the decoder starts afresh) is replaced by an LZX stream
whose uncompressed block sets the first repeat offset to 2 GB and whose verbatim block
then copies a match from that offset, far before the window. The other blocks are
untouched, so pages in them still read.
Run it from anywhere: python3 MakeDamagedLzx.py
"""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
BLOCK = 16
REPEAT_OFFSET = 0x7FFFFFFF

class Bits:
    """Bits written from the top of 16-bit little-endian words, as LZX reads them."""
    def __init__(self): self.bits = []
    def put(self, value, n):
        for i in range(n - 1, -1, -1): self.bits.append((value >> i) & 1)
    def words(self):
        b = self.bits + [0] * (-len(self.bits) % 16)
        out = bytearray()
        for i in range(0, len(b), 16):
            w = 0
            for bit in b[i:i + 16]: w = w << 1 | bit
            out += struct.pack('<H', w)
        return bytes(out)

PRE = {0: 0b00, 16: 0b01, 17: 0b10, 18: 0b11}  # four pretree symbols of two bits

def pretree(bits):
    for s in range(20): bits.put(2 if s in PRE else 0, 4)

def lengths(bits, lens):
    """lens: new lengths (all old ones are 0); only 0 and 1 used."""
    pretree(bits)
    i = 0
    while i < len(lens):
        if lens[i] == 1:
            bits.put(PRE[16], 2); i += 1; continue
        run = 0
        while i + run < len(lens) and lens[i + run] == 0: run += 1
        while run > 0:
            if run >= 20:
                n = min(run, 51); bits.put(PRE[18], 2); bits.put(n - 20, 5)
            elif run >= 4:
                n = run; bits.put(PRE[17], 2); bits.put(n - 4, 4)
            else:
                n = 1; bits.put(PRE[0], 2)
            run -= n; i += n

def stream(slots, r0):
    # an uncompressed block of four bytes that sets the repeat offsets
    head = Bits(); head.put(0, 1); head.put(3, 3); head.put(4, 24)
    out = head.words() + struct.pack('<III', r0, 1, 1) + b'ABCD'
    # a verbatim block whose one match repeats offset R0
    v = Bits(); v.put(1, 3); v.put(2, 24)
    main = [0] * (256 + 8 * slots); main[0x41] = 1; main[256] = 1
    lengths(v, main[:256]); lengths(v, main[256:]); lengths(v, [0] * 249)
    v.put(1, 1)  # the match (code 1; 'A' is code 0)
    return out + v.words() + b'\0' * 16


def number(data, at):
    """A directory number, seven bits a byte: its value and where it ends."""
    value = 0
    while True:
        byte = data[at]
        at += 1
        value = value << 7 | (byte & 0x7F)
        if byte < 0x80:
            return value, at


def object_start(data, name):
    """Where a section-0 object's bytes are in the file."""
    at = data.index(name.encode()) + len(name)
    _, at = number(data, at)  # the section
    start, _ = number(data, at)
    return struct.unpack('<Q', data[0x58:0x60])[0] + start


def main():
    d = bytearray(open(os.path.join(HERE, 'pages1000.chm'), 'rb').read())
    control = object_start(d, '::DataSpace/Storage/MSCompressed/ControlData')
    table = object_start(d, '::DataSpace/Storage/MSCompressed/Transform/'
                            '{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/InstanceData/ResetTable')
    content = object_start(d, '::DataSpace/Storage/MSCompressed/Content')
    window = struct.unpack('<I', d[control + 16:control + 20])[0] * 0x8000
    slots = {15: 30, 16: 32, 17: 34, 18: 36, 19: 38, 20: 42, 21: 50}[window.bit_length() - 1]
    entries = table + struct.unpack('<I', d[table + 12:table + 16])[0]
    start = struct.unpack('<Q', d[entries + 8 * BLOCK:entries + 8 * BLOCK + 8])[0]
    s = stream(slots, REPEAT_OFFSET)
    d[content + start:content + start + len(s)] = s
    open(os.path.join(HERE, 'damaged-lzx.chm'), 'wb').write(d)


if __name__ == '__main__':
    main()
