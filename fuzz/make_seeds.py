#!/usr/bin/env python3
"""Writes the fuzzer's seed corpus: small valid and broken BMP, PNG and ICO files.

Each seed is one selector byte (0 bmp, 1 png, 2 ico, 3 BMP: the extension the fuzzer gives
the file) followed by the file. PNG and ICO seeds come from ImageMagick's `convert`.
Run from this folder: python3 make_seeds.py
"""
import os
import struct
import subprocess
import tempfile

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
BMP, PNG, ICO, BMP_UPPER = 0, 1, 2, 3


def bmp(width, height, bits, rows, palette=b"", compression=0, info_size=40, extra=b""):
    image = b"".join(rows)
    off = 14 + info_size + len(extra) + len(palette)
    if info_size == 12:
        info = struct.pack("<IHHHH", 12, width, abs(height), 1, bits)
    else:
        info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression, len(image), 2835, 2835,
                           len(palette) // 4, 0)
        info += b"\0" * (info_size - 40)
    head = b"BM" + struct.pack("<IHHI", off + len(image), 0, 0, off)
    return head + info + extra + palette + image


def pad(row):
    return row + b"\0" * (-len(row) % 4)


def seeds():
    yield "bmp24_bottom_up", BMP, bmp(2, 2, 24, [pad(b"\x00\x00\xff\x00\xff\x00"), pad(b"\xff\x00\x00\xff\xff\xff")])
    yield "bmp24_top_down_odd_width", BMP_UPPER, bmp(3, -2, 24, [pad(bytes(range(9))), pad(bytes(range(9, 18)))])
    yield "bmp8_palette", BMP, bmp(4, 2, 8, [bytes([0, 1, 2, 3]), bytes([3, 2, 1, 0])],
                                   palette=b"\x00\x00\x00\x00\xff\x00\x00\x00\x00\xff\x00\x00\x00\x00\xff\x00")
    yield "bmp32", BMP, bmp(2, 2, 32, [b"\x01\x02\x03\x00" * 2, b"\x04\x05\x06\x00" * 2])
    yield "bmp1_mono", BMP, bmp(8, 1, 1, [pad(b"\xaa")], palette=b"\x00\x00\x00\x00\xff\xff\xff\x00")
    yield "bmp16_bitfields", BMP, bmp(2, 1, 16, [b"\x1f\x00\xe0\x07"], compression=3,
                                      extra=struct.pack("<III", 0xF800, 0x07E0, 0x001F))
    yield "bmp8_rle", BMP, bmp(4, 2, 8, [b"\x04\x01\x00\x00\x02\x02\x02\x03\x00\x01"], compression=1,
                               palette=b"\x00\x00\x00\x00\xff\x00\x00\x00\x00\xff\x00\x00\x00\x00\xff\x00")
    yield "bmp_os2_core", BMP, bmp(2, 1, 24, [pad(b"\x10\x20\x30\x40\x50\x60")], info_size=12)
    yield "bmp_truncated_rows", BMP, bmp(10, 10, 24, [b"\x00" * 20])
    yield "bmp_huge_claim", BMP, bmp(60000, 60000, 24, [b"\x00" * 16])
    yield "bmp_not_bm", BMP, b"XM" + bmp(1, 1, 24, [pad(b"\x00\x00\x00")])[2:]
    yield "bmp_short_header", BMP, b"BM\x10\x00\x00\x00\x00"
    yield "bmp_zero_width", BMP, bmp(0, 1, 24, [b"\x00\x00\x00\x00"])
    with tempfile.TemporaryDirectory() as tmp:
        for name, arguments in [("png_rgb", ["-size", "3x2", "gradient:red-blue"]),
                           ("png_palette", ["-size", "4x4", "pattern:checkerboard", "-colors", "2"]),
                           ("png_alpha", ["-size", "2x2", "xc:#ff000080"])]:
            path = os.path.join(tmp, name + ".png")
            subprocess.run(["convert", *arguments, path], check=True)
            data = open(path, "rb").read()
            yield name, PNG, data
        yield "png_truncated", PNG, data[: len(data) // 2]
        path = os.path.join(tmp, "icon.ico")
        subprocess.run(["convert", "-size", "16x16", "gradient:green-yellow", path], check=True)
        icon = open(path, "rb").read()
        yield "ico_16", ICO, icon
        yield "ico_truncated", ICO, icon[:30]
    yield "png_named_bmp", BMP, b"\x89PNG\r\n\x1a\n"


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, selector, data in seeds():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(bytes([selector]) + data)


if __name__ == "__main__":
    main()
