#!/usr/bin/env python3
"""Writes the seeds of the fuzz targets that read files our own tools write: small valid PNGs of
every colour type and bit depth, plain and interlaced, with the ancillary chunks a decoder reads,
and texture packs (a frame list and its atlas side by side). Valid files take the fuzzer straight
past the signature, length and checksum checks; a few broken ones keep the error paths in view.
    make_seeds.py png DIR
    make_seeds.py texture_pack DIR
"""
import struct
import sys
import zlib
from pathlib import Path

SIGNATURE = b"\x89PNG\r\n\x1a\n"
# Colour type: channels, allowed bit depths.
COLOUR_TYPES = {0: (1, (1, 2, 4, 8, 16)), 2: (3, (8, 16)), 3: (1, (1, 2, 4, 8)), 4: (2, (8, 16)),
                6: (4, (8, 16))}
# Adam7: first column, first row, column step, row step of each pass.
ADAM7 = ((0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2))


def chunk(kind: bytes, data: bytes) -> bytes:
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def ihdr(width: int, height: int, depth: int, colour: int, interlace: int = 0) -> bytes:
    return chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace))


def raw_rows(width: int, height: int, depth: int, channels: int, salt: int) -> bytes:
    """Scan lines of one (sub)picture, each with its filter byte; every filter type appears."""
    row_bytes = (width * channels * depth + 7) // 8
    out = bytearray()
    for y in range(height):
        out.append((y + salt) % 5)
        out += bytes((x * 37 + y * 11 + salt * 5) % 256 for x in range(row_bytes))
    return bytes(out)


def image_data(width: int, height: int, depth: int, colour: int, interlace: int, salt: int = 0) -> bytes:
    channels = COLOUR_TYPES[colour][0]
    if not interlace:
        return raw_rows(width, height, depth, channels, salt)
    out = b""
    for x0, y0, dx, dy in ADAM7:
        w, h = (width - x0 + dx - 1) // dx, (height - y0 + dy - 1) // dy
        if w > 0 and h > 0:  # an empty pass has no rows at all
            out += raw_rows(w, h, depth, channels, salt)
    return out


def png(width, height, depth, colour, interlace=0, before_idat=(), after_idat=(), idat_parts=1,
        claimed=None) -> bytes:
    w, h = claimed or (width, height)
    data = zlib.compress(image_data(width, height, depth, colour, interlace), 9)
    step = max(1, (len(data) + idat_parts - 1) // idat_parts)
    idats = b"".join(chunk(b"IDAT", data[i:i + step]) for i in range(0, len(data), step))
    return (SIGNATURE + ihdr(w, h, depth, colour, interlace) + b"".join(before_idat) + idats +
            b"".join(after_idat) + chunk(b"IEND", b""))


def palette(n: int) -> bytes:
    return chunk(b"PLTE", bytes((i * 47 + c * 90) % 256 for i in range(n) for c in range(3)))


def ancillary(colour: int, depth: int) -> list:
    """The chunks before the picture data that suit this colour type."""
    sample = (1 << depth) - 1
    out = [chunk(b"gAMA", struct.pack(">I", 45455)),
           chunk(b"cHRM", struct.pack(">8I", 31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000)),
           chunk(b"pHYs", struct.pack(">IIB", 2835, 2835, 1)),
           chunk(b"tEXt", b"Title\x00Kelvara seed"),
           chunk(b"zTXt", b"Comment\x00\x00" + zlib.compress(b"made by the seed script")),
           chunk(b"iTXt", b"Description\x00\x00\x00id\x00Keterangan\x00gambar kecil"),
           chunk(b"tIME", struct.pack(">HBBBBB", 2027, 1, 3, 12, 0, 0))]
    channels = {0: 1, 2: 3, 3: 3, 4: 1, 6: 3}[colour]
    sig_depth = 8 if colour == 3 else depth
    out.append(chunk(b"sBIT", bytes([max(1, sig_depth - 1)] * channels + ([sig_depth] if colour in (4, 6) else []))))
    if colour == 3:
        n = 1 << depth
        out.append(palette(n))  # after gAMA, cHRM and sBIT, which must come first
        out.append(chunk(b"tRNS", bytes((i * 60) % 256 for i in range(n))))
        out.append(chunk(b"bKGD", b"\x00"))
        out.append(chunk(b"hIST", b"".join(struct.pack(">H", i) for i in range(n))))
    elif colour == 0:
        out.append(chunk(b"tRNS", struct.pack(">H", sample // 2)))
        out.append(chunk(b"bKGD", struct.pack(">H", sample)))
    elif colour == 2:
        out.append(chunk(b"tRNS", struct.pack(">HHH", 1, 2, 3)))
        out.append(chunk(b"bKGD", struct.pack(">HHH", sample, 0, sample)))
    else:
        out.append(chunk(b"bKGD", struct.pack(">H" if colour == 4 else ">HHH", *([sample] * (1 if colour == 4 else 3)))))
    return out


def icc_profile() -> bytes:
    """The smallest colour profile header a reader accepts: its own length, an RGB display profile
    against XYZ with the D50 white point, and no tags."""
    head = bytearray(132)
    struct.pack_into(">I", head, 0, len(head))
    struct.pack_into(">I", head, 8, 0x02100000)
    head[12:24] = b"mntrRGB XYZ "
    head[36:40] = b"acsp"
    struct.pack_into(">3I", head, 68, 0xF6D6, 0x10000, 0xD32D)
    return bytes(head)


def write_png_seeds(out: Path) -> None:
    seeds = {}
    for colour, (_, depths) in COLOUR_TYPES.items():
        for depth in depths:
            for interlace in (0, 1):
                plte = [palette(1 << depth)] if colour == 3 else []
                name = f"c{colour}-d{depth}-i{interlace}"
                seeds[name + ".png"] = png(5, 3 + interlace * 6, depth, colour, interlace, plte)
                seeds[name + "-chunks.png"] = png(9, 7, depth, colour, interlace, ancillary(colour, depth),
                                                  [chunk(b"tEXt", b"After\x00the data")], idat_parts=3)
    seeds["srgb-iccp.png"] = png(4, 4, 8, 6, 0, [chunk(b"sRGB", b"\x00")])
    seeds["iccp.png"] = png(4, 4, 8, 2, 0, [chunk(b"iCCP", b"seed\x00\x00" + zlib.compress(icc_profile()))])
    seeds["splt.png"] = png(3, 3, 8, 6, 0, [chunk(b"sPLT", b"pal\x00\x08" + bytes(range(12)))])
    seeds["private-chunk.png"] = png(3, 3, 8, 6, 0, [chunk(b"kvLa", b"our own ancillary chunk")])
    seeds["one-pixel.png"] = png(1, 1, 1, 0, 1)
    seeds["wide-row.png"] = png(1024, 1, 8, 6)
    # Broken on purpose: a header that claims far more than its data holds, a bad checksum.
    seeds["claims-1024.png"] = png(2, 2, 8, 6, claimed=(1024, 1024))
    bad = bytearray(png(4, 4, 8, 6))
    bad[29] ^= 0xff  # inside the IHDR checksum
    seeds["bad-crc.png"] = bytes(bad)
    for name, data in seeds.items():
        (out / name).write_bytes(data)


# --- texture packs --------------------------------------------------------------------------------

PLIST_HEAD = ('<?xml version="1.0" encoding="UTF-8"?>\n'
              '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
              '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n<plist version="1.0">\n<dict>\n')
ATLAS_SIDE = 64  # the texture_pack target writes an atlas of this size beside every list


def value(v) -> str:
    if isinstance(v, bool):
        return "<true/>" if v else "<false/>"
    if isinstance(v, int):
        return f"<integer>{v}</integer>"
    if isinstance(v, list):
        return "<array>" + "".join(value(x) for x in v) + "</array>"
    if isinstance(v, dict):
        return "<dict>" + "".join(f"<key>{k}</key>{value(x)}" for k, x in v.items()) + "</dict>"
    return f"<string>{v}</string>"


def frame2(x, y, w, h, rotated=False, trim=(0, 0, 0, 0)):
    """A format 2 entry; `trim` is the cut border (left, top, right, bottom)."""
    left, top, right, bottom = trim
    W, H = w + left + right, h + top + bottom
    return {"frame": f"{{{{{x},{y}}},{{{w},{h}}}}}", "offset": f"{{{left + w / 2 - W / 2:g},{H / 2 - (top + h / 2):g}}}",
            "rotated": rotated, "sourceColorRect": f"{{{{{left},{top}}},{{{w},{h}}}}}", "sourceSize": f"{{{W},{H}}}"}


def frame3(x, y, w, h, rotated=False, aliases=()):
    return {"aliases": list(aliases), "spriteOffset": "{0.5, -1.5}", "spriteSize": f"{{{w},{h}}}",
            "spriteSourceSize": f"{{{w + 1},{h + 3}}}", "textureRect": f"{{{{{x},{y}}},{{{w},{h}}}}}",
            "textureRotated": rotated}


def plist(frames: dict, metadata=None) -> str:
    body = "<key>frames</key>" + value(frames)
    if metadata is not None:
        body += "<key>metadata</key>" + value(metadata)
    return PLIST_HEAD + body + "\n</dict>\n</plist>\n"


def write_texture_pack_seeds(out: Path) -> None:
    meta2 = {"format": 2, "size": f"{{{ATLAS_SIDE},{ATLAS_SIDE}}}", "textureFileName": "atlas.png"}
    seeds = {
        "format2.plist": plist({"Scene/Button.png": frame2(1, 1, 20, 12, trim=(2, 3, 1, 0)),
                                "Scene/EN_Button.png": frame2(22, 1, 12, 20, rotated=True),
                                "Dot.png": frame2(40, 40, 1, 1)}, meta2),
        "format3.plist": plist({"Star.png": frame3(0, 0, 16, 16, aliases=("Bintang.png", "Star2.png")),
                                "Moon.png": frame3(16, 0, 8, 30, rotated=True)},
                               {"format": 3, "size": "{64,64}", "textureFileName": "atlas.png"}),
        "mixed-default-atlas.plist": plist({"A.png": frame2(0, 0, 64, 64), "B.png": frame3(2, 2, 3, 3)},
                                           {"format": 2}),
        "no-metadata.plist": plist({"Whole.png": frame2(0, 0, 64, 64), "Empty.png": frame2(5, 5, 0, 0)}),
        "decimals.plist": plist({"Half.png": {"frame": "{{ 1.5, 2.25 },{ 10.0, 3.5 }}", "offset": "{-0.5,+1}",
                                              "sourceSize": "{12.5,6}"}}, meta2),
        "outside.plist": plist({"In.png": frame2(0, 0, 8, 8), "Out.png": frame2(60, 60, 8, 8, rotated=True)}, meta2),
        "same-place.plist": plist({"One.png": frame2(4, 4, 8, 8), "Two.png": frame2(4, 4, 8, 8)}, meta2),
        "no-frames.plist": plist({}, meta2),
        "bad-rect.plist": plist({"Bad.png": {"frame": "{{1,2},{3}}"}}, meta2),
        "missing-atlas.plist": plist({"A.png": frame2(0, 0, 4, 4)}, {"textureFileName": "absent.png"}),
    }
    for name, text in seeds.items():
        (out / name).write_text(text)


def main() -> None:
    kind, out = sys.argv[1], Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    for old in out.glob("*.png" if kind == "png" else "*.plist"):  # seeds an earlier version wrote
        old.unlink()
    {"png": write_png_seeds, "texture_pack": write_texture_pack_seeds}[kind](out)


if __name__ == "__main__":
    main()
