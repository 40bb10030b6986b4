#!/usr/bin/env python3
"""Builds an image full of forged document headers, for the memory and
speed figures of the thorough pass's document readers: zip local headers
claiming 4 GiB members and names of 64 KiB, deflate bombs (a few KiB that
inflate to gigabytes) under zip and gzip headers, %PDF- with streams whose
/Length is huge and whose data never ends, RTF nested thousands deep,
MIME boundaries that never close, each among random bytes and text.

Usage: make_hostile_image.py IMAGE MEBIBYTES [--seed N]
"""
import argparse
import random
import struct
import zlib


def bomb(size):
    """Deflate data that inflates to `size` zero bytes (raw, no header)."""
    c = zlib.compressobj(9, zlib.DEFLATED, -15)
    chunk = bytes(1 << 20)
    out = []
    for _ in range(size >> 20):
        out.append(c.compress(chunk))
    out.append(c.flush())
    return b"".join(out)


def zip_header(name, method, crc, csize, usize, flags=0):
    return struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, flags, method, 0, 0, crc, csize, usize, len(name), 0) + name


def pieces(rng, bomb_bytes):
    yield zip_header(b"word/document.xml", 8, 0, 0xFFFFFFFF, 0xFFFFFFFF) + bomb_bytes
    yield zip_header(b"word/document.xml" + b"x" * 65000, 8, 0, 100, 100) + rng.randbytes(100)
    yield zip_header(b"content.xml", 8, 0, 0, 0, flags=8) + bomb_bytes
    gz = b"\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03"
    yield gz + bomb_bytes
    yield b"%PDF-1.4\n1 0 obj\n<< /Length 4000000000 /Filter /FlateDecode >>\nstream\n" + zlib.compress(bytes(1 << 24), 9)
    yield b"%PDF-1.7\n" + b"2 0 obj\n<< /Filter /FlateDecode >>\nstream\n" + rng.randbytes(200000)
    yield b"{\\rtf1" + b"{" * 20000 + b"text" * 1000
    yield (b"From: a@b\r\nTo: c@d\r\nSubject: x\r\nMIME-Version: 1.0\r\n"
           b"Content-Type: multipart/mixed; boundary=\"" + b"b" * 69 + b"\"\r\n\r\n" + b"line of text\r\n" * 5000)
    yield b"<html>" + b"<div>" * 50000 + b"&amp;" * 10000
    yield ("The survey of the north field is finished and the report is attached.\n" * 40).encode()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("image")
    parser.add_argument("mebibytes", type=int)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    total = args.mebibytes << 20
    bomb_bytes = bomb(1 << 30)  # 1 GiB of zeros in about 1 MiB
    with open(args.image, "wb") as out:
        written = 0
        while written < total:
            for piece in pieces(rng, bomb_bytes):
                filler = rng.randbytes(rng.randrange(512, 65536))
                block = piece + filler
                block = block[: total - written]
                out.write(block)
                written += len(block)
                if written >= total:
                    break


if __name__ == "__main__":
    main()
