#!/usr/bin/env python3
"""Writes assets/sprites/bike_NAME.png, the picture shop's photographs of the bike models.

Each bike of assets/bikes.xml is photographed in the "BikePhoto" scene by the headless game
(build it first: cmake --build --preset dev) and the middle of the frame is kept.
Usage: scripts/make-bike-pictures.py [path/to/courier-town]
"""
import os
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
CROP = (160, 66, 960, 588)  # x, y, width, height inside the 1280x720 frame


def read_png(path):
    data = open(path, "rb").read()
    pos, idat, width, height, ctype = 8, b"", 0, 0, 6
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, ctype = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and ctype in (2, 6), "8-bit RGB or RGBA only"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    channels = 4 if ctype == 6 else 3
    raw, stride, rows, prev = zlib.decompress(idat), width * channels, [], bytearray(width * channels)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], (prev[i - channels] if i >= channels else 0)
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, channels, rows


def write_png(path, rows, width, channels):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff)
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    ihdr = struct.pack(">IIBBBBB", width, len(rows), 8, 6 if channels == 4 else 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    game = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build/dev/src/app/courier-town")
    names = [b.get("name") for b in ET.parse(os.path.join(ROOT, "assets/bikes.xml")).getroot().findall("bike")]
    with tempfile.TemporaryDirectory() as work:
        lines = []
        for i, _ in enumerate(names):
            lines += ["set PlayerIndex int %d" % i, "scene BikePhoto", "frames 2", "screenshot %s/%d.png" % (work, i)]
        open(os.path.join(work, "photo.script"), "w").write("\n".join(lines) + "\n")
        subprocess.run([game, "--headless", "--data-dir", os.path.join(work, "data"), "--script",
                        os.path.join(work, "photo.script")], check=True)
        x, y, w, h = CROP
        for i, name in enumerate(names):
            width, channels, rows = read_png(os.path.join(work, "%d.png" % i))
            cropped = [r[x * channels:(x + w) * channels] for r in rows[y:y + h]]
            write_png(os.path.join(ROOT, "assets/sprites/bike_%s.png" % name), cropped, w, channels)
            print("assets/sprites/bike_%s.png" % name)


main()
