#!/usr/bin/env python3
"""Scores a thorough pass's output against a manifest of
make_document_image.py, kind by kind.

A truth line counts as found when it stands as a whole line (white space
at both ends aside) in the text the pass wrote: for a document kind (docx,
pdf, eml, ...) in the files the index gives that kind, for the plain kinds
(txt, doc) in any file the index names.

  recall     found / truth lines
  any        the share of truth lines found in any file, whatever its kind
             (text the plain runs hold)
  cut        the same over the lines of cut documents that lie before the
             cut (those one can fairly expect back)
  junk       the share of the lines written in the files of a document
             kind that are in no truth line of any document
  split      split documents that came back whole: every truth line in
             one file whose index state is reassembled or complete

The index is read by its header's column names (with or without a state
column), all its parts (index.tsv, index-2.tsv, ...).

Usage: score_documents.py MANIFEST DEST [--json] [--missed N]
"""
import argparse
import csv
import glob
import json
import os
import re
import sys
from collections import Counter, defaultdict

DOCUMENT_KINDS = ["docx", "xlsx", "pptx", "odt", "ods", "odp", "pdf", "gz", "rtf", "html", "eml"]
PLAIN_KINDS = ["txt", "doc"]
WHOLE_STATES = {"reassembled", "complete"}


def index_rows(dest):
    def part(path):
        match = re.search(r"index-(\d+)\.tsv$", path)
        return int(match.group(1)) if match else 1

    paths = sorted(glob.glob(os.path.join(dest, "index*.tsv")), key=part)
    csv.field_size_limit(1 << 30)
    for path in paths:
        with open(path, encoding="utf-8", errors="replace", newline="") as f:
            reader = csv.reader(f, delimiter="\t", quoting=csv.QUOTE_NONE)
            header = None
            for row in reader:
                if header is None or row[:1] == ["offset"]:
                    header = row
                    continue
                yield dict(zip(header, row))


def decoded_lines(data, encoding, kind):
    """The stripped, non-empty lines of a run. Runs of other kinds are
    decoded line by line: UTF-8 where a line is valid UTF-8, else the
    run's 8-bit code page (a run judged 8-bit may hold UTF-8 lines beside
    stray high bytes)."""
    if kind in DOCUMENT_KINDS:
        return lines_of(data.decode("utf-8", "replace"))
    if encoding.startswith("utf16") and data.count(0) * 4 > len(data):
        return lines_of(data.decode("utf-16-be" if encoding.endswith("be") else "utf-16-le", "replace"))
    out = []
    for raw in re.split(rb"\r\n|\r|\n", data):
        try:
            line = raw.decode("utf-8")
        except UnicodeDecodeError:
            line = raw.decode("cp1252", "replace")
        if line.strip():
            out.append(line.strip())
    return out


def lines_of(text):
    return [line.strip() for line in re.split(r"\r\n|\r|\n", text) if line.strip()]


class Output:
    """The text a pass wrote: per document kind the lines of its files, and
    every line of every file for the plain kinds."""

    def __init__(self, dest):
        self.kind_lines = defaultdict(set)
        self.kind_written = defaultdict(list)
        self.file_lines = {}  # (kind, file) -> set of lines
        self.file_state = {}
        self.any_lines = set()
        cache = {}
        for row in index_rows(dest):
            name = row.get("file", "")
            if not name:
                continue
            kind = row.get("kind", "")
            path = os.path.join(dest, name)
            if path not in cache:
                try:
                    with open(path, "rb") as f:
                        cache = {path: f.read()}
                except OSError:
                    continue
            data = cache[path]
            try:
                start = int(row.get("file_offset") or 0)
                size = int(row.get("bytes_out") or len(data) - start)
            except ValueError:
                start, size = 0, len(data)
            lines = decoded_lines(data[start:start + size], row.get("enc", ""), kind)
            self.any_lines.update(lines)
            if kind in DOCUMENT_KINDS:
                self.kind_lines[kind].update(lines)
                self.kind_written[kind].extend(lines)
                self.file_lines.setdefault((kind, name), set()).update(lines)
                state = row.get("state", "")
                if state:
                    self.file_state[(kind, name)] = state

    def pool(self, kind):
        return self.kind_lines[kind] if kind in DOCUMENT_KINDS else self.any_lines

    def whole_in_one_file(self, kind, lines):
        wanted = {line.strip() for line in lines if line.strip()}
        for key, found in self.file_lines.items():
            if key[0] == kind and self.file_state.get(key) in WHOLE_STATES and wanted <= found:
                return True
        return False


def ratio(a, b):
    return a / b if b else None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("manifest")
    parser.add_argument("dest")
    parser.add_argument("--json", action="store_true", help="print the figures as JSON")
    parser.add_argument("--missed", type=int, default=0, help="print this many missed lines")
    args = parser.parse_args()
    with open(args.manifest, encoding="utf-8") as f:
        documents = json.load(f)["documents"]
    output = Output(args.dest)
    truth = {line.strip() for d in documents for line in d["lines"]}

    kinds = defaultdict(Counter)
    damages = defaultdict(Counter)
    missed = []
    for doc in documents:
        kind = doc["kind"]
        pool = output.pool(kind)
        lines = [line.strip() for line in doc["lines"] if line.strip()]
        found = sum(1 for line in lines if line in pool)
        row = kinds[kind]
        row["documents"] += 1
        row["lines"] += len(lines)
        row["found"] += found
        row["anywhere"] += sum(1 for line in lines if line in output.any_lines)
        damage = damages[doc["damage"]]
        damage["documents"] += 1
        damage["lines"] += len(lines)
        damage["found"] += found
        if doc["damage"] == "cut":
            fair = [line.strip() for line in doc.get("recoverable", []) if line.strip()]
            row["cut_lines"] += len(fair)
            row["cut_found"] += sum(1 for line in fair if line in pool)
        if doc["damage"] in ("cut", "dented"):
            fair = [line.strip() for line in doc.get("recoverable", []) if line.strip()]
            damage["recoverable"] += len(fair)
            damage["recoverable_found"] += sum(1 for line in fair if line in pool)
        if doc["damage"] == "split" and kind in DOCUMENT_KINDS:
            row["split"] += 1
            if output.whole_in_one_file(kind, lines):
                row["split_whole"] += 1
        missed += [(doc["name"], doc["damage"], line) for line in lines if line not in pool]
    for kind in DOCUMENT_KINDS:
        written = output.kind_written[kind]
        kinds[kind]["written"] = len(written)
        kinds[kind]["junk"] = sum(1 for line in written if line not in truth)

    order = [k for k in DOCUMENT_KINDS + PLAIN_KINDS if k in kinds]
    total = Counter()
    for kind in order:
        total.update(kinds[kind])
    figures = {"kinds": {}, "damages": {}}
    for name, row in [(k, kinds[k]) for k in order] + [("all", total)]:
        figures["kinds"][name] = {
            "documents": row["documents"], "lines": row["lines"], "found": row["found"],
            "recall": ratio(row["found"], row["lines"]),
            "anywhere": row["anywhere"], "anywhere_recall": ratio(row["anywhere"], row["lines"]),
            "cut_lines": row["cut_lines"], "cut_found": row["cut_found"],
            "cut_recall": ratio(row["cut_found"], row["cut_lines"]),
            "written": row["written"], "junk_lines": row["junk"], "junk": ratio(row["junk"], row["written"]),
            "split": row["split"], "split_whole": row["split_whole"]}
    for name in ["whole", "deleted", "fragmented", "split", "cut", "dented"]:
        if name in damages:
            row = damages[name]
            figures["damages"][name] = {
                "documents": row["documents"], "lines": row["lines"], "found": row["found"],
                "recall": ratio(row["found"], row["lines"]),
                "recoverable": row["recoverable"], "recoverable_found": row["recoverable_found"],
                "recoverable_recall": ratio(row["recoverable_found"], row["recoverable"])}
    if args.json:
        json.dump(figures, sys.stdout, indent=1)
        print()
        return 0

    def show(value):
        return "-" if value is None else f"{value:.3f}"

    print(f"{'kind':6} {'docs':>5} {'lines':>6} {'found':>6} {'recall':>6} {'any':>6}  {'cut: fair':>9} {'found':>6} "
          f"{'recall':>6}  {'written':>7} {'junk':>6}  {'split whole':>11}")
    for name, row in figures["kinds"].items():
        junk = show(row["junk"]) if name not in PLAIN_KINDS else ""
        written = row["written"] if name not in PLAIN_KINDS else ""
        split = f"{row['split_whole']}/{row['split']}" if name not in PLAIN_KINDS else ""
        print(f"{name:6} {row['documents']:5} {row['lines']:6} {row['found']:6} {show(row['recall']):>6} "
              f"{show(row['anywhere_recall']):>6}  {row['cut_lines']:9} {row['cut_found']:6} {show(row['cut_recall']):>6}  "
              f"{written:>7} {junk:>6}  {split:>11}")
    print()
    print(f"{'damage':10} {'docs':>5} {'lines':>6} {'found':>6} {'recall':>6}  {'fair':>5} {'found':>6} {'recall':>6}")
    for name, row in figures["damages"].items():
        fair = (f"{row['recoverable']:5} {row['recoverable_found']:6} {show(row['recoverable_recall']):>6}"
                if name in ("cut", "dented") else "")
        print(f"{name:10} {row['documents']:5} {row['lines']:6} {row['found']:6} {show(row['recall']):>6}  {fair}")
    for name, damage, line in missed[:args.missed]:
        print(f"  missed {name} ({damage}): {line[:70]}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
