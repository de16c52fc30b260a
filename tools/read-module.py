#!/usr/bin/env python3
"""Reads the game's resource modules (Windows PE files holding only resources) and their 8-bit
bitmaps with nothing but Python's standard library: a second reader, written apart from the game's
own, that checks what the data-set builder writes.

  read-module.py MODULE...                     lists the resources of each module
  read-module.py --check MODULE...             checks every bitmap; exit status 1 on any fault
  read-module.py --png MODULE NAME OUT.png     writes one bitmap (by resource name, "10000.BMP") as PNG
  read-module.py --sheet MODULE FIRST LAST OUT.png
                                               writes the bitmaps numbered FIRST-LAST side by side
  read-module.py --bmp-to-png IN.bmp OUT.png   converts an 8-bit BMP file to PNG
"""
import struct
import sys
import zlib

RT_BITMAP = 2


class ModuleError(Exception):
    pass


def u16(b, at):
    return struct.unpack_from("<H", b, at)[0]


def u32(b, at):
    return struct.unpack_from("<I", b, at)[0]


def read_resources(data):
    """Returns a list of (type, name, language, bytes); type and name are ints or strings."""
    if len(data) < 64 or data[:2] != b"MZ":
        raise ModuleError("no MZ header")
    pe = u32(data, 0x3C)
    if pe + 24 > len(data) or data[pe:pe + 4] != b"PE\0\0":
        raise ModuleError("no PE signature")
    sections = u16(data, pe + 6)
    opt_size = u16(data, pe + 20)
    opt = pe + 24
    magic = u16(data, opt)
    dirs = opt + (96 if magic == 0x10B else 112)
    if magic not in (0x10B, 0x20B):
        raise ModuleError("unknown optional header")
    rsrc_rva, rsrc_size = struct.unpack_from("<II", data, dirs + 2 * 8)
    table = opt + opt_size
    base = None
    for i in range(sections):
        s = table + i * 40
        vsize, va, rawsize, rawptr = struct.unpack_from("<IIII", data, s + 8)
        if va <= rsrc_rva < va + max(vsize, rawsize):
            base = (va, rawptr)
    if base is None:
        raise ModuleError("no section holds the resource directory")

    def off(rva):
        o = rva - base[0] + base[1]
        if not 0 <= o < len(data):
            raise ModuleError("address outside the file")
        return o

    root = off(rsrc_rva)

    def name_of(field):
        if field & 0x80000000:
            at = root + (field & 0x7FFFFFFF)
            n = u16(data, at)
            return data[at + 2:at + 2 + 2 * n].decode("utf-16-le")
        return field

    def entries(at):
        named, ids = u16(data, at + 12), u16(data, at + 14)
        for k in range(named + ids):
            e = at + 16 + 8 * k
            yield u32(data, e), u32(data, e + 4)

    out = []
    for tfield, tptr in entries(root):
        if not tptr & 0x80000000:
            raise ModuleError("a type entry is no directory")
        for nfield, nptr in entries(root + (tptr & 0x7FFFFFFF)):
            if not nptr & 0x80000000:
                raise ModuleError("a name entry is no directory")
            for lfield, lptr in entries(root + (nptr & 0x7FFFFFFF)):
                if lptr & 0x80000000:
                    raise ModuleError("a language entry is a directory")
                rva, size = struct.unpack_from("<II", data, root + lptr)
                at = off(rva)
                if at + size > len(data):
                    raise ModuleError("resource data past the end of the file")
                out.append((name_of(tfield), name_of(nfield), lfield, data[at:at + size]))
    return out


def parse_dib(dib):
    """An 8-bit bitmap without file header: (width, height, palette [(r, g, b)], rows top-down)."""
    if len(dib) < 40:
        raise ModuleError("bitmap header too short")
    size, width, height, planes, bits, compression, image_size, _, _, used, _ = struct.unpack_from("<IiiHHIIiiII", dib, 0)
    if size != 40 or planes != 1 or bits != 8 or compression != 0:
        raise ModuleError("not an uncompressed 8-bit bitmap (header %d, bits %d, compression %d)" % (size, bits, compression))
    if width <= 0 or height == 0:
        raise ModuleError("bad size %d x %d" % (width, height))
    colours = used or 256
    if colours > 256:
        raise ModuleError("more than 256 colours")
    palette = []
    for i in range(colours):
        b, g, r, _ = dib[40 + 4 * i:44 + 4 * i]
        palette.append((r, g, b))
    stride = (width + 3) & ~3
    pixels_at = 40 + 4 * colours
    rows_n = abs(height)
    if len(dib) < pixels_at + stride * rows_n:
        raise ModuleError("pixel rows missing")
    rows = [dib[pixels_at + y * stride:pixels_at + y * stride + width] for y in range(rows_n)]
    if height > 0:
        rows.reverse()  # stored bottom-up
    return width, rows_n, palette, rows


def parse_bmp_file(data):
    if data[:2] != b"BM":
        raise ModuleError("not a BMP file")
    return parse_dib(data[14:])


def png_bytes(width, height, palette, rows):
    """An RGBA PNG; palette index 16 (the transparent colour of sprites) stays opaque magenta."""
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for i in row:
            r, g, b = palette[i] if i < len(palette) else (0, 0, 0)
            raw += bytes((r, g, b))

    def chunk(kind, body):
        c = kind + body
        return struct.pack(">I", len(body)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 6)) + chunk(b"IEND", b""))


def bitmaps(resources):
    return {name: blob for kind, name, _, blob in resources if kind == RT_BITMAP}


def main(argv):
    if len(argv) >= 2 and argv[0] == "--check":
        faults = 0
        for path in argv[1:]:
            try:
                res = read_resources(open(path, "rb").read())
                count = 0
                for name, blob in bitmaps(res).items():
                    try:
                        parse_dib(blob)
                        count += 1
                    except ModuleError as e:
                        print("%s: bitmap %s: %s" % (path, name, e))
                        faults += 1
                print("%s: %d resources, %d bitmaps read" % (path, len(res), count))
            except (ModuleError, OSError, struct.error) as e:
                print("%s: %s" % (path, e))
                faults += 1
        return 1 if faults else 0
    if len(argv) == 4 and argv[0] == "--png":
        blob = bitmaps(read_resources(open(argv[1], "rb").read())).get(argv[2])
        if blob is None:
            print("no bitmap %s in %s" % (argv[2], argv[1]))
            return 1
        open(argv[3], "wb").write(png_bytes(*parse_dib(blob)))
        return 0
    if len(argv) == 5 and argv[0] == "--sheet":
        maps = bitmaps(read_resources(open(argv[1], "rb").read()))
        pics = [parse_dib(maps[n]) for n in ("%d.BMP" % i for i in range(int(argv[2]), int(argv[3]) + 1)) if n in maps]
        if not pics:
            print("no bitmaps in that range")
            return 1
        width = sum(p[0] + 2 for p in pics)
        height = max(p[1] for p in pics)
        palette = pics[0][2]
        rows = [bytearray([255] * width) for _ in range(height)]
        x = 0
        for w, h, _, r in pics:
            for y in range(h):
                rows[y][x:x + w] = r[y]
            x += w + 2
        open(argv[4], "wb").write(png_bytes(width, height, palette, rows))
        return 0
    if len(argv) == 3 and argv[0] == "--bmp-to-png":
        open(argv[2], "wb").write(png_bytes(*parse_bmp_file(open(argv[1], "rb").read())))
        return 0
    if argv and not argv[0].startswith("--"):
        for path in argv:
            for kind, name, lang, blob in read_resources(open(path, "rb").read()):
                print("%s\t%s\t%s\t%d" % (kind, name, lang, len(blob)))
        return 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
