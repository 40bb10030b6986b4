#!/usr/bin/env python3
"""Scores a recovery's output against a manifest of make_damaged_image.py.

Line recall: the share of the documents' lines found whole in one output
file, as their own bytes (the document's encoding) or as UTF-8. Junk: the
share of the output's bytes, white space aside, that lie outside every
found line.

Usage: score_recall.py MANIFEST DEST [--missed N]
DEST is the folder a pass wrote into; every file under it counts as output
except index.tsv.
"""
import argparse
import json
import os
import sys
from collections import Counter

WHITE = set(b" \t\r\n")


def output_files(dest):
    for root, _dirs, files in os.walk(dest):
        for name in sorted(files):
            if name != "index.tsv":
                yield os.path.join(root, name)


def forms_of(line, encoding):
    forms = {line.encode("utf-8")}
    try:
        forms.add(line.encode(encoding))
    except UnicodeEncodeError:
        pass
    return forms


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("manifest")
    parser.add_argument("dest")
    parser.add_argument("--missed", type=int, default=0, help="print this many missed lines")
    args = parser.parse_args()
    with open(args.manifest, encoding="utf-8") as f:
        documents = json.load(f)["documents"]
    # One blob with a NUL between files: a line never holds a NUL, so no
    # line is found across two files.
    blob = b"\0".join(open(path, "rb").read() for path in output_files(args.dest))
    covered = bytearray(len(blob))
    # Lines that stand as whole output lines are looked up in a set, the
    # rest searched for.
    whole = Counter()
    starts = {}
    at = 0
    for piece in blob.replace(b"\r\n", b"\n\n").replace(b"\r", b"\n").split(b"\n"):
        starts.setdefault(piece, []).append(at)
        at += len(piece) + 1
    total = found = 0
    missed = []
    by_form = Counter()
    for doc in documents:
        for line in doc["lines"]:
            total += 1
            hit = False
            for form in forms_of(line, doc["encoding"]):
                for start in starts.get(form, []):
                    covered[start:start + len(form)] = b"\1" * len(form)
                    hit = True
                if hit:
                    continue
                position = blob.find(form)
                while position >= 0:
                    covered[position:position + len(form)] = b"\1" * len(form)
                    hit = True
                    position = blob.find(form, position + len(form))
            if hit:
                found += 1
            else:
                missed.append((doc["name"], doc["form"], doc["deleted"], line))
                by_form[doc["form"]] += 1
    text_bytes = sum(1 for b in blob if b not in WHITE and b != 0)
    junk = sum(1 for b, c in zip(blob, covered) if not c and b not in WHITE and b != 0)
    recall = found / total if total else 0.0
    junk_share = junk / text_bytes if text_bytes else 0.0
    print(f"recall {recall:.4f} ({found}/{total} lines)  junk {junk_share:.4f} ({junk}/{text_bytes} bytes)")
    if by_form:
        print("missed by form: " + ", ".join(f"{k} {v}" for k, v in sorted(by_form.items())))
    for name, form, deleted, line in missed[:args.missed]:
        print(f"  missed {name} ({form}{', deleted' if deleted else ''}): {line[:70]}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
