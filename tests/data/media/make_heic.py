#!/usr/bin/env python3
"""Writes still.heic: a minimal valid HEIC still (one 64x64 HEVC intra
picture in a HEIF file), for the tests of media the engine does not read.
Debian's ffmpeg encodes HEVC but writes no HEIF, so the picture comes from
ffmpeg (libx265, raw Annex B) and this script wraps it in the boxes of
ISO/IEC 23008-12: ftyp, meta (hdlr 'pict', pitm, iloc, iinf with one 'hvc1'
item, iprp with its hvcC and ispe properties) and mdat.

Run from anywhere: python3 tests/data/media/make_heic.py"""

import os
import struct
import subprocess
import tempfile

WIDTH = 64
HEIGHT = 64
HERE = os.path.dirname(os.path.abspath(__file__))


def box(kind, payload):
    return struct.pack(">I", 8 + len(payload)) + kind + payload


def full_box(kind, version, flags, payload):
    return box(kind, struct.pack(">I", (version << 24) | flags) + payload)


def hevc_picture():
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "still.hevc")
        subprocess.run(
            ["ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
             "testsrc2=s=%dx%d" % (WIDTH, HEIGHT), "-frames:v", "1", "-pix_fmt", "yuv420p",
             "-c:v", "libx265", "-x265-params", "log-level=error:keyint=1", "-f", "hevc", path],
            check=True)
        with open(path, "rb") as stream:
            return stream.read()


def nal_units(annex_b):
    """The NAL units of an Annex B stream, start codes taken off."""
    units = []
    i = 0
    starts = []
    while True:
        i = annex_b.find(b"\x00\x00\x01", i)
        if i < 0:
            break
        starts.append(i + 3)
        i += 3
    for n, start in enumerate(starts):
        end = starts[n + 1] - 3 if n + 1 < len(starts) else len(annex_b)
        unit = annex_b[start:end]
        while unit.endswith(b"\x00"):
            unit = unit[:-1]
        units.append(unit)
    return units


def nal_type(unit):
    return (unit[0] >> 1) & 0x3F


def rbsp(unit):
    """The payload with emulation prevention bytes removed."""
    out = bytearray()
    zeros = 0
    for byte in unit:
        if zeros >= 2 and byte == 3:
            zeros = 0
            continue
        out.append(byte)
        zeros = zeros + 1 if byte == 0 else 0
    return bytes(out)


def hvcc(vps, sps, pps):
    # profile_tier_level: after the 2-byte NAL header and one byte of
    # sps_video_parameter_set_id, sps_max_sub_layers_minus1 and the nesting
    # flag come 12 bytes: profile space, tier and profile, 4 bytes of
    # compatibility flags, 6 of constraint flags, the level.
    ptl = rbsp(sps)[3:15]
    record = bytes([1]) + ptl[0:1] + ptl[1:5] + ptl[5:11] + ptl[11:12]
    record += struct.pack(">H", 0xF000)      # min_spatial_segmentation_idc 0
    record += bytes([0xFC])                  # parallelismType 0
    record += bytes([0xFC | 1])              # chroma_format_idc 1 (4:2:0)
    record += bytes([0xF8, 0xF8])            # 8-bit luma and chroma
    record += struct.pack(">H", 0)           # avgFrameRate
    record += bytes([(1 << 3) | (1 << 2) | 3])  # one temporal layer, nested, 4-byte lengths
    arrays = [(32, vps), (33, sps), (34, pps)]
    record += bytes([len(arrays)])
    for kind, unit in arrays:
        record += bytes([0x80 | kind]) + struct.pack(">HH", 1, len(unit)) + unit
    return box(b"hvcC", record)


def heic(picture):
    units = nal_units(picture)
    vps = next(u for u in units if nal_type(u) == 32)
    sps = next(u for u in units if nal_type(u) == 33)
    pps = next(u for u in units if nal_type(u) == 34)
    slices = [u for u in units if nal_type(u) < 32]
    data = b"".join(struct.pack(">I", len(u)) + u for u in slices)

    ftyp = box(b"ftyp", b"heic" + struct.pack(">I", 0) + b"mif1heic")
    hdlr = full_box(b"hdlr", 0, 0, struct.pack(">I", 0) + b"pict" + bytes(12) + b"\x00")
    pitm = full_box(b"pitm", 0, 0, struct.pack(">H", 1))
    infe = full_box(b"infe", 2, 0, struct.pack(">HH", 1, 0) + b"hvc1" + b"\x00")
    iinf = full_box(b"iinf", 0, 0, struct.pack(">H", 1) + infe)
    ispe = full_box(b"ispe", 0, 0, struct.pack(">II", WIDTH, HEIGHT))
    ipco = box(b"ipco", hvcc(vps, sps, pps) + ispe)
    # Item 1 has two properties: hvcC (1, essential) and ispe (2).
    ipma = full_box(b"ipma", 0, 0, struct.pack(">IHB", 1, 1, 2) + bytes([0x81, 0x02]))
    iprp = box(b"iprp", ipco + ipma)

    def iloc(offset):
        # offset_size 4, length_size 4, base_offset_size 0; one item of
        # one extent.
        return full_box(b"iloc", 0, 0, bytes([0x44, 0x00]) +
                        struct.pack(">HHHHII", 1, 1, 0, 1, offset, len(data)))

    def meta(offset):
        return full_box(b"meta", 0, 0, hdlr + pitm + iloc(offset) + iinf + iprp)

    # The picture's offset is where mdat's payload starts: after ftyp, meta
    # (whose size does not depend on the offset) and mdat's own header.
    offset = len(ftyp) + len(meta(0)) + 8
    return ftyp + meta(offset) + box(b"mdat", data)


def main():
    with open(os.path.join(HERE, "still.heic"), "wb") as out:
        out.write(heic(hevc_picture()))


if __name__ == "__main__":
    main()
