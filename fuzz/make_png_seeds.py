#!/usr/bin/env python3
"""Writes the PNG fuzz target's seeds into the given folder: small valid pictures of a few kinds
and a header that claims far more pixels than its data holds."""
import struct
import sys
import zlib
from pathlib import Path


def chunk(kind: bytes, data: bytes) -> bytes:
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(width: int, height: int, colour_type: int, channels: int, claimed=None) -> bytes:
    w, h = claimed or (width, height)
    rows = b"".join(b"\x00" + bytes((x * 37 + y * 11) % 256 for x in range(width * channels))
                    for y in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, colour_type, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


out = Path(sys.argv[1])
out.mkdir(parents=True, exist_ok=True)
(out / "rgba-4x4.png").write_bytes(png(4, 4, 6, 4))
(out / "grey-3x2.png").write_bytes(png(3, 2, 0, 1))
(out / "rgb-1x5.png").write_bytes(png(1, 5, 2, 3))
(out / "claims-20000.png").write_bytes(png(2, 2, 6, 4, claimed=(20000, 20000)))
