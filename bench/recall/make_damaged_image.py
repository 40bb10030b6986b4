#!/usr/bin/env python3
"""Builds a disk image like those people bring to be rescued: FAT partitions
holding documents in six languages and many forms (LF and CR LF text, UTF-8
and Windows-1252, word-processor files, UTF-16 in both byte orders with and
without a byte-order mark), binary files between them, some documents
fragmented, a third of them deleted, and then the partition table wrecked.
Writes a manifest (JSON) of every document's lines for score_recall.py.

Usage: make_damaged_image.py IMAGE MEBIBYTES MANIFEST [--seed N] [--share PERCENT]
Needs sfdisk, mkfs.vfat, mmd, mcopy and mdel.
"""
import argparse
import json
import os
import random
import subprocess
import sys
import tempfile

WORDS = {
    "en": "the survey of north field is finished and report attached to this note we found old boundary stones "
          "where map shows them drainage ditch along lane needs clearing before winter rains arrive please let "
          "me know whether meeting on thursday still suits you orchard produced apples cider press paid for "
          "itself within season committee approved cycle path river budget".split(),
    "fr": "rapport mensuel de la bibliothèque municipale le nombre lecteurs inscrits a augmenté douze pour cent "
          "ce mois-ci nouveaux rayonnages salle des enfants sont installés et collection romans policiers été "
          "complétée fermeture annuelle aura lieu premier au quinze août pour inventaire élève château forêt "
          "déjà très après où ça".split(),
    "de": "protokoll der vereinssitzung vom dienstag kassenwart berichtet dass die beiträge für das laufende "
          "jahr fast vollständig eingegangen sind sommerfest findet wie geplant am letzten samstag im juli auf "
          "wiese hinter dem vereinsheim statt freiwillige aufbau melden sich bitte beim vorstand größe straße "
          "müssen über".split(),
    "it": "caro marco ti scrivo per confermare la prenotazione della sala conferenza di ottobre il proiettore e "
          "microfono sono compresi nel prezzo mentre rinfresco va ordinato parte entro fine del mese fammi "
          "sapere quante persone prevedi così preparo le sedie città perché già più università".split(),
    "es": "informe de la cooperativa agrícola cosecha aceitunas este año ha sido mejor lo esperado gracias a "
          "las lluvias primavera almazara trabajará en dos turnos durante noviembre y los socios recibirán "
          "el aceite su cuota antes navidad niño mañana señor pequeño también".split(),
    "ro": "stimate domnule popescu vă mulțumim pentru comanda trimisă săptămâna trecută marfa va fi livrată "
          "luni dimineața la adresa din contract iar factura o veți primi prin poștă orice întrebare ne puteți "
          "suna numărul de telefon pe site echipa vânzări".split(),
}
LANGUAGES = sorted(WORDS)
FORMS = ["lf-utf8", "crlf-8bit", "word", "utf16le-bom", "utf16le", "utf16be-bom", "utf16be"]


def sentence(rng, language, low, high):
    words = WORDS[language]
    out = []
    while len(" ".join(out)) < low:
        out.append(rng.choice(words))
    text = " ".join(out)[:high].rstrip()
    return text[0].upper() + text[1:] + "."


def document_lines(rng, language):
    count = rng.randint(5, 60)
    return [sentence(rng, language, 40, 110) for _ in range(count)]


def eight_bit(text):
    """Windows-1252 where the text fits it, else UTF-8."""
    try:
        return text.encode("cp1252"), "cp1252"
    except UnicodeEncodeError:
        return text.encode("utf-8"), "utf-8"


def word_file(rng, lines):
    """A word processor's file: a binary header, the text with paragraph
    marks (CR, cell marks, line breaks) from offset 0x600, binary after it."""
    _, encoding = eight_bit("".join(lines))
    marks = [b"\r", b"\r", b"\r", b"\x07", b"\x0b"]
    body = b"".join(line.encode(encoding) + rng.choice(marks) for line in lines)
    header = rng.randbytes(0x200) + bytes(0x400)
    trailer = bytes(0x200) + rng.randbytes(0x400)
    return header + body + trailer, encoding


def encode_document(rng, form, lines):
    if form == "word":
        return word_file(rng, lines)
    if form == "lf-utf8":
        return ("\n".join(lines) + "\n").encode("utf-8"), "utf-8"
    text = "\r\n".join(lines) + "\r\n"
    if form == "crlf-8bit":
        return eight_bit(text)
    big = "be" in form
    codec = "utf-16-be" if big else "utf-16-le"
    data = text.encode(codec)
    if form.endswith("-bom"):
        data = ("\ufeff".encode(codec)) + data
    return data, codec


def run(*command, **kwargs):
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kwargs)


class Partition:
    def __init__(self, image, first_sector, sectors):
        self.image = image
        self.at = first_sector * 512
        self.sectors = sectors
        self.target = f"{image}@@{self.at}"
        self.folders = 0
        self.where = {}

    def make(self):
        run("mkfs.vfat", "--offset", str(self.at // 512), "-n", "DOCS", self.image, str(self.sectors // 2))

    def copy(self, paths):
        """Copies files in the given order, 200 to a folder (a FAT root
        directory holds only so many)."""
        for at in range(0, len(paths), 200):
            self.folders += 1
            folder = f"::/F{self.folders}"
            run("mmd", "-i", self.target, folder)
            run("mcopy", "-o", "-i", self.target, *paths[at:at + 200], folder + "/")
            for path in paths[at:at + 200]:
                self.where[os.path.basename(path)] = folder

    def delete(self, names):
        paths = [self.where[n] + "/" + n for n in names]
        for at in range(0, len(paths), 200):
            run("mdel", "-i", self.target, *paths[at:at + 200])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("image")
    parser.add_argument("mebibytes", type=int)
    parser.add_argument("manifest")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--share", type=int, default=45, help="percent of each partition filled with files")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    total = args.mebibytes * 2048
    if os.path.exists(args.image):
        os.remove(args.image)
    with open(args.image, "wb") as f:
        f.truncate(total * 512)
    # Two primary partitions and a logical one in an extended partition.
    p1 = (2048, (total - 4096) * 4 // 10)
    ext = (p1[0] + p1[1], total - 2048 - p1[0] - p1[1])
    p2 = (ext[0] + 2048, ext[1] // 2 - 2048)
    p3 = (p2[0] + p2[1] + 2048, ext[0] + ext[1] - (p2[0] + p2[1] + 2048))
    table = (f"label: dos\nstart={p1[0]}, size={p1[1]}, type=c\nstart={ext[0]}, size={ext[1]}, type=5\n"
             f"start={p2[0]}, size={p2[1]}, type=c\nstart={p3[0]}, size={p3[1]}, type=c\n")
    subprocess.run(["sfdisk", "--quiet", args.image], input=table.encode(), check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    partitions = [Partition(args.image, *p) for p in (p1, p2, p3)]
    for p in partitions:
        p.make()

    documents = []
    with tempfile.TemporaryDirectory() as work:
        for number, p in enumerate(partitions):
            budget = p.sectors * 512 * args.share // 100
            used = 0
            # Filler files that are deleted again leave holes: the
            # documents written after them are fragmented.
            fillers = []
            for i in range(8):
                path = os.path.join(work, f"FILL{number}{i}.BIN")
                with open(path, "wb") as f:
                    f.write(rng.randbytes(rng.randint(1, 6) * 2048))
                fillers.append(path)
            p.copy(fillers)
            p.delete([os.path.basename(f) for f in fillers[::2]])
            batch = []
            index = 0
            while used < budget:
                index += 1
                if index % 5 == 0:
                    # A binary file between the documents.
                    path = os.path.join(work, f"B{number}{index:05d}.BIN")
                    size = rng.randint(1, 16) * 1024
                    with open(path, "wb") as f:
                        f.write(rng.randbytes(size) if rng.random() < 0.5 else bytes(size))
                    batch.append(path)
                    used += size
                    continue
                language = rng.choice(LANGUAGES)
                form = FORMS[(index + number) % len(FORMS)]
                lines = document_lines(rng, language)
                data, encoding = encode_document(rng, form, lines)
                name = f"D{number}{index:05d}.{'DOC' if form == 'word' else 'TXT'}"
                path = os.path.join(work, name)
                with open(path, "wb") as f:
                    f.write(data)
                batch.append(path)
                used += len(data)
                documents.append({"name": name, "partition": number, "language": language, "form": form,
                                  "encoding": encoding, "deleted": False, "lines": lines})
            p.copy(batch)
            deleted = []
            for doc in documents:
                if doc["partition"] == number and rng.random() < 1 / 3:
                    deleted.append(doc["name"])
                    doc["deleted"] = True
            p.delete(deleted)
    # The wrecked table: the four entries of the master boot record overwritten.
    with open(args.image, "r+b") as f:
        f.seek(446)
        f.write(rng.randbytes(64))
    with open(args.manifest, "w", encoding="utf-8") as f:
        json.dump({"image": os.path.basename(args.image), "documents": documents}, f, ensure_ascii=False)
    lines = sum(len(d["lines"]) for d in documents)
    print(f"{len(documents)} documents, {lines} lines", file=sys.stderr)


if __name__ == "__main__":
    main()
