#!/usr/bin/env python3
"""Writes the small hand-made seeds of each fuzz target's corpus."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def seed(reader, name, data):
    folder = os.path.join(HERE, "corpus", reader)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def be16(v):
    return struct.pack(">h", v)


def row(v):
    return struct.pack(">b", v) + b"\0"


def coord(v):
    return bytes([v & 0xFF])


def frame(left, right, top, bottom, spans):
    out = be16(left) + be16(right) + row(top) + row(bottom)
    for x0, x1, y, pixels in spans:
        out += coord(x0) + coord(x1) + row(y) + bytes(p & 0xFF for p in pixels)
    return out + b"\0\0"


def palette():
    return b"".join(be16(c) for c in (0x001F, 0x03E0, 0x7C00, 0x7FFF, 0x0421, 0x4210, 0x1234,
                                      0x2345, 0x3456, 0x4567, 0x5678, 0x6789, 0x0000, 0x7FFF,
                                      0x001F))


FRAMES = {
    "asymmetric": frame(-8, 7, -4, 3, [(-8, 8, -4, range(1, 17)), (-2, 3, 0, [5, 0, 7, 8, 9]),
                                       (0, 1, 3, [15])]),
    "odd-left": frame(-7, 9, 0, 0, [(-7, 9, 0, [1, 2, 3, 4] * 4)]),
    "empty-span": frame(0, 0, 0, 0, [(0, 0, 0, [])]),
    "edge-bytes": frame(-127, 128, -128, 127, [(-127, -120, -128, [128, 129, 255, 1, 2, 3, 4]),
                                               (120, 128, 127, [96, 97, 0, 15, 14, 13, 12, 11])]),
    "never-ends": be16(0) + be16(4) + row(0) + row(0) + b"\x01\x03\x00\x00\x05\x06" * 40,
}


def initart_seeds():
    for i, (name, body) in enumerate(FRAMES.items()):
        header = bytes([3, i, 0x01, 0x00]) + palette()
        seed("initart", name, header + body)


def openrom_seeds():
    # A full-sized image whose group 0 table names two frames right behind it.
    table_at = 0x0804BC
    first = table_at + 8
    second = first + len(FRAMES["asymmetric"])
    table = struct.pack(">II", 0x02000000 + first, 0x02000000 + second)
    body = table + FRAMES["asymmetric"] + FRAMES["odd-left"]
    length = struct.pack(">I", 0x240000)[1:]
    pal = palette()
    seed("openrom", "group0-two-frames",
         length + bytes([1, 0, 0, len(body)]) + body + bytes([2, 0, 0, len(pal)]) + pal)
    # Entry 0 is the "same as entry 0" word, so nothing stops the reader early.
    seed("openrom", "copy-word-first",
         length + bytes([1, 0, 0, 12]) + b"\xff" * 8 + b"\xff\x00\x00\x00")
    seed("openrom", "short-image", struct.pack(">I", 0x6000)[1:])
    seed("openrom", "empty-image", b"\0\0\0")


def bmp(width, height, pixels, data_offset=54, bits=24):
    stride = (3 * width + 3) // 4 * 4
    rows = abs(height)
    data = bytearray()
    for r in range(rows):
        y = rows - 1 - r if height > 0 else r
        line = bytearray()
        for x in range(width):
            line += bytes(pixels(x, y))
        data += line + b"\0" * (stride - len(line))
    header = b"BM" + struct.pack("<IHHI", data_offset + len(data), 0, 0, data_offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(data), 2835, 2835, 0,
                       0)
    return header + info + b"\0" * (data_offset - 54) + bytes(data)


def bitmaptobuf_seeds():
    # Arguments: flags, magnification, then top, left, bottom, right as
    # big-endian 32-bit numbers; the rest is the file.
    def args(flags, mag, top, left, bottom, right):
        return bytes([flags, mag]) + struct.pack(">iiii", top, left, bottom, right)

    def f(x, y):  # an asymmetric "F" in blue on white, red dot top right
        if (x, y) == (4, 0):
            return (0, 0, 255)
        if x == 0 or y == 0 or (y == 2 and x < 3):
            return (255, 0, 0)
        return (255, 255, 255)

    seed("bitmaptobuf", "whole-palette", args(2, 3, 0, 0, -20, 0) + bmp(5, 6, f))
    seed("bitmaptobuf", "portion", args(0, 1, 1, 2, 3, 5) + bmp(5, 6, f))
    seed("bitmaptobuf", "top-down", args(2, 2, 0, 0, -20, 0) + bmp(5, -6, f))
    seed("bitmaptobuf", "data-offset", args(0, 4, 0, 0, -20, 0) + bmp(3, 2, f, data_offset=70))
    seed("bitmaptobuf", "8-bit", args(0, 1, 0, 0, -20, 0) + bmp(2, 2, f, bits=8))
    seed("bitmaptobuf", "short", args(0, 1, 0, 0, -20, 0) + bmp(7, 7, f)[:80])


def png(width, height, bit_depth, color_type, samples, plte=b"", trns=b"", interlaced=False):
    """samples: rows of per-pixel channel tuples, top row first."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    def scanline(y, x0, step):
        out = bytearray([0])
        acc, n = 0, 0
        for x in range(x0, width, step):
            for v in samples[y][x]:
                if bit_depth == 16:
                    out += struct.pack(">H", v)
                    continue
                acc, n = (acc << bit_depth) | v, n + bit_depth
                if n == 8:
                    out.append(acc)
                    acc, n = 0, 0
        if n:
            out.append(acc << (8 - n))
        return bytes(out)

    raw = b""
    if interlaced:
        for x0, y0, dx, dy in ((0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4),
                               (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)):
            if x0 < width:
                raw += b"".join(scanline(y, x0, dx) for y in range(y0, height, dy))
    else:
        raw = b"".join(scanline(y, 0, 1) for y in range(height))
    ihdr = struct.pack(">IIBBBBB", width, height, bit_depth, color_type, 0, 0, int(interlaced))
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr)
    if plte:
        out += chunk(b"PLTE", plte)
    if trns:
        out += chunk(b"tRNS", trns)
    return out + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


def pngtobuf_seeds():
    # Arguments as for bitmaptobuf; the rest is the file.
    def args(flags, mag, top, left, bottom, right):
        return bytes([flags, mag]) + struct.pack(">iiii", top, left, bottom, right)

    def grid(w, h, f):
        return [[f(x, y) for x in range(w)] for y in range(h)]

    plte16 = bytes(range(48))
    seed("pngtobuf", "indexed-4bit", args(2, 3, 0, 0, -20, 0) +
         png(5, 6, 4, 3, grid(5, 6, lambda x, y: ((x + 2 * y) % 16,)), plte16, b"\0\xff\x00"))
    seed("pngtobuf", "indexed-1bit-portion", args(0, 1, 1, 2, 3, 5) +
         png(9, 4, 1, 3, grid(9, 4, lambda x, y: ((x ^ y) & 1,)), bytes(6)))
    seed("pngtobuf", "indexed-8bit-interlaced", args(2, 2, 0, 0, -20, 0) +
         png(11, 9, 8, 3, grid(11, 9, lambda x, y: ((x * y) % 12,)), bytes(range(36)),
             interlaced=True))
    seed("pngtobuf", "palette-20", args(2, 1, 0, 0, -20, 0) +
         png(7, 5, 8, 3, grid(7, 5, lambda x, y: ((x * 3 + y) % 20,)), bytes(range(60))))
    seed("pngtobuf", "rgba", args(2, 4, 0, 0, -20, 0) +
         png(6, 4, 8, 6, grid(6, 4, lambda x, y: (x * 40, y * 60, 255 - x * 9, 0 if x == y else 255))))
    seed("pngtobuf", "grey16-interlaced", args(0, 1, 0, 0, -20, 0) +
         png(10, 10, 16, 0, grid(10, 10, lambda x, y: ((x * 6553 + y) & 0xFFFF,)), interlaced=True))
    seed("pngtobuf", "grey-alpha", args(2, 2, 0, 0, -20, 0) +
         png(3, 3, 8, 4, grid(3, 3, lambda x, y: (x * 100, 255 * (y != 1)))))


def dib(width, height, bits, compression, extra, rows, colors_used=0):
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression, len(rows),
                         0, 0, colors_used, 0)
    return header + extra + rows


def dib_seeds():
    seed("dib", "bottom-up-24", dib(3, 2, 24, 0, b"", bytes(range(24))))
    seed("dib", "top-down-32", dib(2, -2, 32, 0, b"", bytes(range(16))))
    seed("dib", "masks-565", dib(3, 1, 16, 3, struct.pack("<III", 0xF800, 0x07E0, 0x001F),
                                 bytes(8)))
    seed("dib", "table-4", dib(3, 2, 4, 0, bytes(range(16)), b"\x01\x30\0\0\x32\x10\0\0", 4))
    seed("dib", "table-1", dib(9, 1, 1, 0, b"\0\0\0\0\xff\xff\xff\0", b"\xa0\x80\0\0"))


def palettefile_seeds():
    # Argument: the format (0 JASC, 1 GIMP, 2 Adobe, 3 ROM words); the rest is the file.
    seed("palettefile", "jasc", b"\0JASC-PAL\r\n0100\r\n3\r\n200 200 200\r\n1 2 3\r\n255 0 9\r\n")
    seed("palettefile", "gimp", b"\1GIMP Palette\nName: x\nColumns: 4\n#\n  1   2   3\tSlot 1\n9 9 9\n")
    seed("palettefile", "act-772", b"\2" + bytes(range(256)) * 3 + b"\0\x10\0\0")
    seed("palettefile", "act-768", b"\2" + bytes(768))
    seed("palettefile", "rom-words", b"\3" + bytes(range(32)))


def tiles(count):
    return bytes((t * 0x11 + i) & 0xFF for t in range(count) for i in range(32))


def uarttobuf_seeds():
    # Arguments: magnification, tiles across and down as big-endian 32-bit
    # numbers; the rest is the file.
    def args(mag, across, down):
        return bytes([mag]) + struct.pack(">ii", across, down)

    seed("uarttobuf", "2x1", args(3, 2, 1) + tiles(2))
    seed("uarttobuf", "1x2", args(1, 1, 2) + tiles(2))
    seed("uarttobuf", "short-file", args(2, 3, 3) + tiles(4)[:100])
    seed("uarttobuf", "huge-counts", args(8, 0x7FFFFFFF, 0x7FFFFFFF) + tiles(1))
    seed("uarttobuf", "negative", args(1, -1, 5) + tiles(1))


def romartviasctobuf_seeds():
    # Arguments: magnification, then the SC text's length as a big-endian
    # 16-bit number, the SC text and the tile ROM.
    def case(mag, sc, rom):
        sc = sc.encode()
        return bytes([mag]) + struct.pack(">H", len(sc)) + sc + rom

    rom = bytes(0x80) + tiles(4)
    seed("romartviasctobuf", "example",
         case(3, "Quillox SC\n$Data:\nTile = 2, 3, 0x80\nTile = 0, 0, 0xA0\n", rom))
    seed("romartviasctobuf", "magenta",
         case(1, "$Data:\n$Magenta:\nT = 1, 1, 0x1000\n\n$Other\nT = 9, 9, 0x2000\n", rom))
    seed("romartviasctobuf", "no-marker", case(2, "Tile = 1, 1, 0x80\n", rom))
    seed("romartviasctobuf", "bad-lines",
         case(2, "$Data:\nno equals here\nT = 1\nT = 1, 2\nT=\nT = 3, 4, 0xFFFFFF\n" +
              "T = 5, 6, 0x" + "z" * 120 + "\n", rom))


def manifest_seeds():
    entry = ('{"group": %d, "frame": %d, "file": %s, "offset": %d, "left": %d, "right": %d, '
             '"top": %d, "bottom": %d, "crc32": %d}')
    two = [entry % (0, 0, '"g00-f000.png"', 525520, -8, 6, -9, 0, 913387097),
           entry % (16, 0, '"g00-f000.png"', 525520, -8, 6, -9, 0, 913387097)]
    seed("manifest", "two-entries",
         ('{\n  "format": "png",\n  "entries": [\n    ' + ",\n    ".join(two) +
          "\n  ]\n}\n").encode())
    seed("manifest", "empty", b'{"format": "bmp", "entries": []}')
    seed("manifest", "out-of-range", ('{"format": "png", "entries": [' +
         entry % (80, 0, '"x\\u0041.png"', 1, 0, 0, 0, 0, 4294967295) + "]}").encode())
    seed("manifest", "edge-numbers", ('{"format": "png", "entries": [' +
         entry % (9, 0, '"\\"q\\\\.png"', 2147483647, -32768, 32767, 127, -128, 0) +
         "]}").encode())
    # Once written cut off at 400 bytes, and once read with the two names
    # joined.
    seed("manifest", "long-name-twice", ('{"format": "png", "entries": [' +
         entry % (1, 2, '"' + "n" * 500 + '.png", "file": "x.png"', 3, 0, 0, 0, 0, 7) +
         "]}").encode())
    cell = ', "cell": {"x": %d, "y": %d, "width": %d, "height": %d}}'
    seed("manifest", "sheet-cells", ('{"format": "png", "entries": [' +
         (entry % (7, 0, '"g07-sheet.png"', 4096, -2, 3, -1, 0, 12))[:-1] + cell % (0, 0, 6, 3) +
         ", " + (entry % (7, 1, '"g07-sheet.png"', 4200, 0, 2, 0, 1, 13))[:-1] +
         cell % (6, 0, 6, 3) + "]}").encode())
    # Once read as an escape of two digits that swallowed the closing quote.
    seed("manifest", "short-escape",
         b'{"format": "p\\u08", "entries": [], "x": "\\u08"}')


def makebps_seeds():
    def edit(kind, at, length, data=b""):
        return bytes([kind]) + struct.pack(">H", at) + bytes([length]) + data

    def pair(length, content, edits):
        return struct.pack(">H", length) + bytes([content]) + b"".join(edits)

    noise, runs = 7, 8
    seed("makebps", "insertion", pair(30000, noise, [
        edit(0 | 15 << 2, 0, 200), edit(1, 0, 77, bytes(range(77))),
        edit(0 | 15 << 2, 3200, 255), edit(0 | 15 << 2, 7280, 255)]))
    seed("makebps", "deletion-and-move", pair(40000, noise, [
        edit(0 | 15 << 2, 20000, 255), edit(0 | 15 << 2, 0, 255),
        edit(0 | 9 << 2, 4500, 200)]))
    seed("makebps", "repeats-and-changes", pair(9000, runs, [
        edit(0 | 7 << 2, 100, 255), edit(1, 0, 20, b"new bytes, new bytes"),
        edit(2 | 3 << 2, 1500, 200), edit(3, 77, 5), edit(3, 1900, 9),
        edit(2, 0, 255)]))
    seed("makebps", "empty-source", pair(0, noise, [edit(1, 0, 12, b"only literal"),
                                                    edit(2, 3, 40)]))
    seed("makebps", "nothing", b"")


def findings():
    # Inputs that showed a fault; replayed by their own test until mended.
    rom = bytes(0x80) + tiles(4)
    sc = "$Data:\nT = 5, 6, 0x" + "F" * 17 + "\n"
    folder = os.path.join(HERE, "findings", "romartviasctobuf")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "offset-overflow"), "wb") as f:
        f.write(bytes([1]) + struct.pack(">H", len(sc)) + sc.encode() + rom)


if __name__ == "__main__":
    initart_seeds()
    openrom_seeds()
    bitmaptobuf_seeds()
    pngtobuf_seeds()
    palettefile_seeds()
    dib_seeds()
    uarttobuf_seeds()
    romartviasctobuf_seeds()
    manifest_seeds()
    makebps_seeds()
    findings()
