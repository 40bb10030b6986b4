#!/usr/bin/env python3
"""Builds a disk image holding the documents people keep today (.docx,
.xlsx, .pptx, .odt, .ods, .odp, .pdf, .gz logs, .rtf, .html, .eml) in the
six languages of make_damaged_image.py, a few plain text files beside them
for comparison, and binary files between. Each document comes to one kind
of harm, recorded in the manifest with the lines a reader of the document
sees (one per paragraph; a line break inside a paragraph starts a new line):

  whole       copied and left alone
  deleted     copied, then deleted (FAT keeps the data)
  fragmented  3-5 pieces a few clusters apart, written straight into free
              clusters of the partition
  split       two pieces, the second 3-40 clusters after the first, written
              the same way
  cut         copied, then the last 25-65% of its bytes overwritten with
              random bytes where it lies
  dented      copied, then one 512-byte sector inside a compressed stream
              overwritten with random bytes

Fragmented and split documents are laid out by hand: a reserve file is
copied first (so its clusters are contiguous and on cluster boundaries),
deleted once everything else is copied, and the pieces written into its
clusters with random bytes or zeros between them. The manifest records each
document's offset on the image (found by searching its bytes), the pieces'
places, the cluster size and, for cut and dented documents, the lines that
lie wholly before the damage ("recoverable").

Usage: make_document_image.py IMAGE MEBIBYTES MANIFEST [--seed N] [--count N] [--keep-table]
Needs sfdisk, mkfs.vfat, mmd, mcopy and mdel. One FAT32 partition below
128 MiB, two from there on.
"""
import argparse
import base64
import datetime
import email.header
import email.utils
import html.entities
import io
import json
import os
import quopri
import random
import struct
import subprocess
import sys
import tempfile
import unicodedata
import zipfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_damaged_image import LANGUAGES, FORMS, Partition, run, sentence, encode_document  # noqa: E402

DOCUMENT_KINDS = ["docx", "xlsx", "pptx", "odt", "ods", "odp", "pdf", "gz", "rtf", "html", "eml"]
# How often each kind turns up among the documents (plain text: "txt").
WEIGHTS = {"docx": 3, "pdf": 3, "xlsx": 2, "html": 2, "eml": 2, "pptx": 1, "odt": 1, "ods": 1, "odp": 1,
           "gz": 1, "rtf": 1, "txt": 1}
COMPRESSED = {"docx", "xlsx", "pptx", "odt", "ods", "odp", "pdf", "gz"}
DAMAGES = ["whole", "deleted", "cut", "split", "fragmented", "dented", "whole"]

PEOPLE = {
    "en": ["Margaret Hollis", "Tom Brennan", "Alice Whitford"],
    "fr": ["André Dupont", "Hélène Garnier", "François Lemaître"],
    "de": ["Jürgen Weiß", "Käthe Müller", "Stefan Groß"],
    "it": ["Marco Rossi", "Niccolò Ferri", "Lucia Benedetti"],
    "es": ["Begoña Núñez", "José Ibáñez", "Carmen Ortega"],
    "ro": ["Ștefan Popescu", "Ana Țurcanu", "Mihai Brătescu"],
}
DOMAINS = {"en": "example.org", "fr": "exemple.fr", "de": "beispiel.de", "it": "esempio.it",
           "es": "ejemplo.es", "ro": "exemplu.ro"}


# ---------------------------------------------------------------- text

def paragraph(rng, language):
    text = sentence(rng, language, 40, 110)
    words = text.split(" ")
    if len(words) > 4 and rng.random() < 0.12:
        at = rng.randrange(1, len(words) - 1)
        words.insert(at, "&")
    if len(words) > 4 and rng.random() < 0.1:
        at = rng.randrange(1, len(words) - 1)
        words[at] = "(" + words[at] + ")"
    return " ".join(words)


def heading(rng, language):
    return sentence(rng, language, 24, 50)[:-1]


def phrase(rng, language):
    """A short line (a cell, a list item): still long enough that two
    documents seldom share it."""
    return sentence(rng, language, 22, 50)[:-1]


def person(rng, language):
    """A first name and a surname of the language, mixed."""
    first = rng.choice(PEOPLE[language]).split(" ")[0]
    return first + " " + rng.choice(PEOPLE[language]).split(" ")[1]


def xml_escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def split_points(rng, text, most):
    """Up to `most` pieces of text cut at random places (inside words too, as
    a word processor's revision marks and spelling checks leave them)."""
    count = min(rng.randint(1, most), max(1, len(text) // 8))
    cuts = sorted(rng.sample(range(1, len(text)), count - 1)) if count > 1 else []
    return [text[a:b] for a, b in zip([0] + cuts, cuts + [len(text)])]


class Doc:
    """One document: its bytes, its truth lines and, for each line, the stream
    and the place in the stream's decoded bytes where the line has ended."""

    def __init__(self, kind, language, name):
        self.kind = kind
        self.language = language
        self.name = name
        self.lines = []
        self.ends = []
        self.streams = []  # [start, end, codec] within data
        self.data = b""
        self.info = {}
        self.plain = False


class Stream:
    """The decoded bytes of one part of a document as they are built."""

    def __init__(self, doc):
        self.doc = doc
        self.parts = []
        self.size = 0
        self.index = None

    def add(self, text):
        data = text.encode("utf-8") if isinstance(text, str) else text
        self.parts.append(data)
        self.size += len(data)

    def line(self, text):
        """A truth line that has ended where the stream now stands."""
        self.doc.lines.append(text)
        self.doc.ends.append([self, self.size])

    def bytes(self):
        return b"".join(self.parts)

    def placed(self, start, end, codec):
        self.index = len(self.doc.streams)
        self.doc.streams.append([start, end, codec])


def decoded_length(encoded, codec):
    """How many decoded bytes the first bytes of a stream give."""
    if codec == "raw":
        return len(encoded)
    if codec == "deflate":
        return len(zlib.decompressobj(-15).decompress(encoded))
    if codec == "base64":
        letters = b"".join(encoded.split())
        letters = letters[:len(letters) // 4 * 4]
        return len(base64.b64decode(letters))
    if codec == "qp":
        return len(quopri.decodestring(encoded.replace(b"\r\n", b"\n")))
    raise ValueError(codec)


def recoverable_lines(doc, bad_from, bad_to):
    """The lines that lie wholly in what a reader can decode around a damaged
    stretch [bad_from, bad_to) of the document's bytes: lines of streams
    before it, of streams after it, and of the stream it hits up to the
    damage."""
    out = []
    for text, (stream, position) in zip(doc.lines, doc.ends):
        start, end, codec = doc.streams[stream.index]
        if end <= bad_from or start >= bad_to:
            out.append(text)
        elif start < bad_from and position <= decoded_length(doc.data[start:bad_from], codec):
            out.append(text)
    return out


# ---------------------------------------------------------------- zip kinds

ZIP_TIME = (2025, 11, 3, 14, 22, 8)


def zip_document(doc, members):
    """members: (name, Stream or bytes, stored). Records where each stream's
    compressed bytes lie in the archive."""
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as archive:
        for name, content, stored in members:
            data = content.bytes() if isinstance(content, Stream) else content
            info = zipfile.ZipInfo(name, ZIP_TIME)
            info.compress_type = zipfile.ZIP_STORED if stored else zipfile.ZIP_DEFLATED
            archive.writestr(info, data)
    doc.data = buffer.getvalue()
    with zipfile.ZipFile(io.BytesIO(doc.data)) as archive:
        infos = {i.filename: i for i in archive.infolist()}
    for name, content, stored in members:
        if isinstance(content, Stream):
            info = infos[name]
            n, m = struct.unpack_from("<HH", doc.data, info.header_offset + 26)
            start = info.header_offset + 30 + n + m
            content.placed(start, start + info.compress_size, "raw" if stored else "deflate")


CONTENT_TYPES_HEAD = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n'
                      '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                      '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                      '<Default Extension="xml" ContentType="application/xml"/>'
                      '<Default Extension="png" ContentType="image/png"/>')
RELS_HEAD = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n'
             '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">')
OFFICE_REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"


def content_types(overrides):
    body = "".join(f'<Override PartName="{p}" ContentType="{t}"/>' for p, t in overrides)
    return (CONTENT_TYPES_HEAD + body + "</Types>").encode()


def rels(targets):
    body = "".join(f'<Relationship Id="rId{i + 1}" Type="{t}" Target="{p}"/>' for i, (t, p) in enumerate(targets))
    return (RELS_HEAD + body + "</Relationships>").encode()


def core_properties(doc, rng):
    stream = Stream(doc)
    title = heading(rng, doc.language)
    stream.add('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n'
               '<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties" '
               'xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:dcterms="http://purl.org/dc/terms/" '
               'xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">'
               f'<dc:title>{xml_escape(title)}</dc:title>')
    stream.line(title)
    stream.add(f'<dc:creator>{xml_escape(person(rng, doc.language))}</dc:creator>'
               '<dcterms:created xsi:type="dcterms:W3CDTF">2025-11-03T14:22:08Z</dcterms:created>'
               '</cp:coreProperties>')
    return stream


def picture(rng):
    return b"\x89PNG\r\n\x1a\n" + rng.randbytes(rng.randint(2000, 12000))


def word_runs(rng, text):
    out = ""
    for piece in split_points(rng, text, 4):
        props = rng.choice(["", "", "<w:rPr><w:b/></w:rPr>", "<w:rPr><w:i/><w:lang w:val=\"en-GB\"/></w:rPr>"])
        out += f'<w:r w:rsidR="00{rng.randrange(16**6):06X}">{props}<w:t xml:space="preserve">{xml_escape(piece)}</w:t></w:r>'
        if rng.random() < 0.1:
            out += '<w:proofErr w:type="spellStart"/>'
    return out


def make_docx(rng, doc, paragraphs):
    body = Stream(doc)
    body.add('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n'
             '<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" '
             f'xmlns:r="{OFFICE_REL}"><w:body>')
    title = heading(rng, doc.language)
    body.add(f'<w:p><w:pPr><w:pStyle w:val="Heading1"/></w:pPr>{word_runs(rng, title)}</w:p>')
    body.line(title)
    count = 0
    while count < paragraphs:
        shape = rng.random()
        if shape < 0.08:
            # A line break inside a paragraph: two lines.
            a, b = paragraph(rng, doc.language), paragraph(rng, doc.language)
            body.add(f'<w:p><w:r><w:t>{xml_escape(a)}</w:t><w:br/><w:t>{xml_escape(b)}</w:t></w:r></w:p>')
            body.line(a)
            body.line(b)
        elif shape < 0.16:
            a, b = phrase(rng, doc.language), phrase(rng, doc.language)
            body.add(f'<w:p><w:r><w:t>{xml_escape(a)}</w:t></w:r><w:r><w:tab/><w:t>{xml_escape(b)}</w:t></w:r></w:p>')
            body.line(a + "\t" + b)
        elif shape < 0.2:
            # A small table: each cell's paragraph a line.
            cells = [phrase(rng, doc.language) for _ in range(rng.choice([4, 6]))]
            body.add("<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr>")
            for row in range(len(cells) // 2):
                body.add("<w:tr>")
                for cell in cells[row * 2:row * 2 + 2]:
                    body.add(f"<w:tc><w:p>{word_runs(rng, cell)}</w:p></w:tc>")
                    body.line(cell)
                body.add("</w:tr>")
            body.add("</w:tbl>")
        else:
            text = paragraph(rng, doc.language)
            mark = '<w:bookmarkStart w:id="0" w:name="_GoBack"/><w:bookmarkEnd w:id="0"/>' if count == 3 else ""
            body.add(f'<w:p w:rsidR="00{rng.randrange(16**6):06X}">{mark}{word_runs(rng, text)}</w:p>')
            body.line(text)
        count += 1
    body.add('<w:sectPr><w:pgSz w:w="11906" w:h="16838"/></w:sectPr></w:body></w:document>')
    members = [
        ("[Content_Types].xml", content_types([
            ("/word/document.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"),
            ("/word/styles.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"),
            ("/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml")]), False),
        ("_rels/.rels", rels([(OFFICE_REL + "/officeDocument", "word/document.xml"),
                              ("http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties",
                               "docProps/core.xml")]), False),
        ("word/_rels/document.xml.rels", rels([(OFFICE_REL + "/styles", "styles.xml")]), False),
        ("word/document.xml", body, False),
        ("word/styles.xml", ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n'
                             '<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">'
                             '<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/>'
                             '</w:style></w:styles>').encode(), False),
    ]
    if rng.random() < 0.4:
        members.append(("word/media/image1.png", picture(rng), True))
    members.append(("docProps/core.xml", core_properties(doc, rng), False))
    zip_document(doc, members)


def make_xlsx(rng, doc, paragraphs):
    strings = Stream(doc)
    count = max(6, paragraphs)
    strings.add('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n'
                '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
                f'count="{count}" uniqueCount="{count}">')
    for i in range(count):
        text = phrase(rng, doc.language) if i % 3 else paragraph(rng, doc.language)
        if rng.random() < 0.15:
            runs = "".join(f'<r>{"<rPr><b/></rPr>" if j == 0 else ""}<t xml:space="preserve">{xml_escape(p)}</t></r>'
                           for j, p in enumerate(split_points(rng, text, 3)))
            strings.add(f"<si>{runs}</si>")
        else:
            strings.add(f"<si><t>{xml_escape(text)}</t></si>")
        strings.line(text)
    strings.add("</sst>")
    rows = []
    for i in range(count):
        number = f"{rng.randint(100000, 9999999) / 100:.2f}"
        rows.append(f'<row r="{i + 1}"><c r="A{i + 1}" t="s"><v>{i}</v></c><c r="B{i + 1}"><v>{number}</v></c></row>')
    sheet = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n'
             '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
             + "".join(rows) + "</sheetData></worksheet>").encode()
    workbook = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n'
                '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
                f'xmlns:r="{OFFICE_REL}"><sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>'
                ).encode()
    sml = "application/vnd.openxmlformats-officedocument.spreadsheetml"
    zip_document(doc, [
        ("[Content_Types].xml", content_types([("/xl/workbook.xml", sml + ".sheet.main+xml"),
                                               ("/xl/worksheets/sheet1.xml", sml + ".worksheet+xml"),
                                               ("/xl/sharedStrings.xml", sml + ".sharedStrings+xml")]), False),
        ("_rels/.rels", rels([(OFFICE_REL + "/officeDocument", "xl/workbook.xml")]), False),
        ("xl/_rels/workbook.xml.rels", rels([(OFFICE_REL + "/worksheet", "worksheets/sheet1.xml"),
                                             (OFFICE_REL + "/sharedStrings", "sharedStrings.xml")]), False),
        ("xl/workbook.xml", workbook, False),
        ("xl/worksheets/sheet1.xml", sheet, False),
        ("xl/sharedStrings.xml", strings, False),
    ])


def slide_paragraphs(rng, stream, texts, breaks=True):
    for text in texts:
        if breaks and rng.random() < 0.1:
            other = phrase(rng, stream.doc.language)
            stream.add(f'<a:p><a:r><a:rPr lang="en-US"/><a:t>{xml_escape(text)}</a:t></a:r><a:br/>'
                       f'<a:r><a:t>{xml_escape(other)}</a:t></a:r></a:p>')
            stream.line(text)
            stream.line(other)
            continue
        bold = ' b="1"'
        runs = "".join(f'<a:r><a:rPr lang="en-US"{bold if i else ""}/><a:t>{xml_escape(p)}</a:t></a:r>'
                       for i, p in enumerate(split_points(rng, text, 3)))
        stream.add(f"<a:p>{runs}</a:p>")
        stream.line(text)


def make_pptx(rng, doc, paragraphs):
    ns = ('xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
          f'xmlns:r="{OFFICE_REL}" xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main"')
    slides = []
    left = max(4, paragraphs)
    number = 0
    while left > 0:
        number += 1
        points = min(left, rng.randint(3, 7) * max(1, paragraphs // 60))
        left -= points
        slide = Stream(doc)
        slide.add(f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n<p:sld {ns}><p:cSld><p:spTree>'
                  '<p:sp><p:nvSpPr><p:cNvPr id="2" name="Title 1"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr>'
                  '<p:spPr/><p:txBody><a:bodyPr/>')
        slide_paragraphs(rng, slide, [heading(rng, doc.language)], breaks=False)
        slide.add('</p:txBody></p:sp><p:sp><p:nvSpPr><p:cNvPr id="3" name="Content 2"/><p:cNvSpPr/><p:nvPr/>'
                  '</p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/>')
        slide_paragraphs(rng, slide, [paragraph(rng, doc.language) for _ in range(points)])
        slide.add("</p:txBody></p:sp></p:spTree></p:cSld></p:sld>")
        notes = Stream(doc)
        notes.add(f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n<p:notes {ns}><p:cSld><p:spTree>'
                  '<p:sp><p:nvSpPr><p:cNvPr id="2" name="Notes 1"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr>'
                  '<p:spPr/><p:txBody><a:bodyPr/>')
        slide_paragraphs(rng, notes, [paragraph(rng, doc.language) for _ in range(rng.randint(1, 2))], breaks=False)
        notes.add("</p:txBody></p:sp></p:spTree></p:cSld></p:notes>")
        slides.append((slide, notes))
    pml = "application/vnd.openxmlformats-officedocument.presentationml"
    overrides = [("/ppt/presentation.xml", pml + ".presentation.main+xml")]
    for i in range(len(slides)):
        overrides.append((f"/ppt/slides/slide{i + 1}.xml", pml + ".slide+xml"))
        overrides.append((f"/ppt/notesSlides/notesSlide{i + 1}.xml", pml + ".notesSlide+xml"))
    ids = "".join(f'<p:sldId id="{256 + i}" r:id="rId{i + 1}"/>' for i in range(len(slides)))
    presentation = (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n<p:presentation {ns}>'
                    f'<p:sldIdLst>{ids}</p:sldIdLst><p:sldSz cx="12192000" cy="6858000"/></p:presentation>').encode()
    members = [("[Content_Types].xml", content_types(overrides), False),
               ("_rels/.rels", rels([(OFFICE_REL + "/officeDocument", "ppt/presentation.xml")]), False),
               ("ppt/presentation.xml", presentation, False),
               ("ppt/_rels/presentation.xml.rels",
                rels([(OFFICE_REL + "/slide", f"slides/slide{i + 1}.xml") for i in range(len(slides))]), False)]
    for i, (slide, notes) in enumerate(slides):
        members.append((f"ppt/slides/slide{i + 1}.xml", slide, False))
        members.append((f"ppt/slides/_rels/slide{i + 1}.xml.rels",
                        rels([(OFFICE_REL + "/notesSlide", f"../notesSlides/notesSlide{i + 1}.xml")]), False))
    if rng.random() < 0.5:
        members.append(("ppt/media/image1.png", picture(rng), True))
    for i, (slide, notes) in enumerate(slides):
        members.append((f"ppt/notesSlides/notesSlide{i + 1}.xml", notes, False))
    zip_document(doc, members)


# ---------------------------------------------------------------- OpenDocument

ODF_NS = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
          'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
          'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
          'xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" '
          'xmlns:presentation="urn:oasis:names:tc:opendocument:xmlns:presentation:1.0" '
          'xmlns:dc="http://purl.org/dc/elements/1.1/" '
          'xmlns:meta="urn:oasis:names:tc:opendocument:xmlns:meta:1.0" office:version="1.3"')
ODF_MIME = {"odt": "application/vnd.oasis.opendocument.text",
            "ods": "application/vnd.oasis.opendocument.spreadsheet",
            "odp": "application/vnd.oasis.opendocument.presentation"}


def odf_text(rng, text):
    """A paragraph's text in ODF markup, and the line a reader sees: some
    spaces doubled (a space and text:s, whose count is given), some words in
    spans."""
    out = ""
    seen = ""
    words = text.split(" ")
    for i, word in enumerate(words):
        if i:
            extra = 1 if rng.random() < 0.04 else 0
            out += " " + ("<text:s/>" if extra else "")
            seen += " " * (1 + extra)
        if rng.random() < 0.08:
            out += f'<text:span text:style-name="T1">{xml_escape(word)}</text:span>'
        else:
            out += xml_escape(word)
        seen += word
    return out, seen


def odf_paragraph(rng, stream, text, element="text:p", style="P1"):
    attributes = f' text:style-name="{style}"' + (' text:outline-level="1"' if element == "text:h" else "")
    shape = rng.random()
    if element == "text:p" and shape < 0.06:
        a, b = phrase(rng, stream.doc.language), phrase(rng, stream.doc.language)
        stream.add(f"<text:p{attributes}>{xml_escape(a)}<text:tab/>{xml_escape(b)}</text:p>")
        stream.line(a + "\t" + b)
    elif element == "text:p" and shape < 0.12:
        b = phrase(rng, stream.doc.language)
        stream.add(f"<text:p{attributes}>{xml_escape(text)}<text:line-break/>{xml_escape(b)}</text:p>")
        stream.line(text)
        stream.line(b)
    elif element == "text:p" and shape < 0.15:
        stream.add(f'<text:p{attributes}>{xml_escape(text)}<text:s text:c="3"/>{xml_escape(text[:9].rstrip())}'
                   "</text:p>")
        stream.line(text + "   " + text[:9].rstrip())
    else:
        markup, seen = odf_text(rng, text)
        stream.add(f"<{element}{attributes}>{markup}</{element}>")
        stream.line(seen)


def make_odf(rng, doc, paragraphs):
    kind = doc.kind
    meta = Stream(doc)
    title = heading(rng, doc.language)
    meta.add(f'<?xml version="1.0" encoding="UTF-8"?>\n<office:document-meta {ODF_NS}><office:meta>'
             f'<meta:generator>OrlamoWriter/7.5</meta:generator><dc:title>{xml_escape(title)}</dc:title>')
    meta.line(title)
    meta.add(f"<dc:creator>{xml_escape(person(rng, doc.language))}</dc:creator>"
             "</office:meta></office:document-meta>")
    content = Stream(doc)
    content.add(f'<?xml version="1.0" encoding="UTF-8"?>\n<office:document-content {ODF_NS}>'
                '<office:automatic-styles/><office:body>')
    if kind == "odt":
        content.add("<office:text>")
        odf_paragraph(rng, content, heading(rng, doc.language), "text:h", "Heading_20_1")
        count = 0
        while count < paragraphs:
            if rng.random() < 0.06:
                content.add('<text:list text:style-name="L1">')
                for _ in range(rng.randint(2, 4)):
                    content.add("<text:list-item>")
                    odf_paragraph(rng, content, phrase(rng, doc.language))
                    content.add("</text:list-item>")
                content.add("</text:list>")
            else:
                odf_paragraph(rng, content, paragraph(rng, doc.language))
            count += 1
        content.add("</office:text>")
    elif kind == "ods":
        content.add('<office:spreadsheet><table:table table:name="Sheet1">')
        for _ in range(max(4, paragraphs)):
            content.add("<table:table-row>")
            text = phrase(rng, doc.language) if rng.random() < 0.6 else paragraph(rng, doc.language)
            content.add('<table:table-cell office:value-type="string">')
            odf_paragraph(rng, content, text)
            content.add("</table:table-cell>")
            value = f"{rng.randint(100000, 9999999) / 100:.2f}"
            content.add(f'<table:table-cell office:value-type="float" office:value="{value}">'
                        f"<text:p>{value}</text:p></table:table-cell>")
            content.line(value)
            content.add('<table:table-cell table:number-columns-repeated="3"/></table:table-row>')
        content.add("</table:table></office:spreadsheet>")
    else:
        content.add("<office:presentation>")
        left = max(4, paragraphs)
        page = 0
        while left > 0:
            page += 1
            points = min(left, rng.randint(3, 6))
            left -= points
            content.add(f'<draw:page draw:name="page{page}"><draw:frame presentation:class="title">'
                        "<draw:text-box>")
            odf_paragraph(rng, content, heading(rng, doc.language))
            content.add('</draw:text-box></draw:frame><draw:frame presentation:class="outline"><draw:text-box>')
            for _ in range(points):
                odf_paragraph(rng, content, paragraph(rng, doc.language))
            content.add("</draw:text-box></draw:frame><presentation:notes><draw:frame><draw:text-box>")
            odf_paragraph(rng, content, paragraph(rng, doc.language))
            content.add("</draw:text-box></draw:frame></presentation:notes></draw:page>")
        content.add("</office:presentation>")
    content.add("</office:body></office:document-content>")
    manifest = ('<?xml version="1.0" encoding="UTF-8"?>\n<manifest:manifest '
                'xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.3">'
                f'<manifest:file-entry manifest:full-path="/" manifest:media-type="{ODF_MIME[kind]}"/>'
                '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>'
                '<manifest:file-entry manifest:full-path="meta.xml" manifest:media-type="text/xml"/>'
                "</manifest:manifest>").encode()
    styles = (f'<?xml version="1.0" encoding="UTF-8"?>\n<office:document-styles {ODF_NS}><office:styles/>'
              "</office:document-styles>").encode()
    zip_document(doc, [("mimetype", ODF_MIME[kind].encode(), True), ("meta.xml", meta, False),
                       ("content.xml", content, False), ("styles.xml", styles, False),
                       ("META-INF/manifest.xml", manifest, False)])


# ---------------------------------------------------------------- PDF

def pdf_literal(rng, data):
    out = bytearray(b"(")
    octal = rng.random() < 0.5
    for c in data:
        if c in b"()\\":
            out += b"\\" + bytes([c])
        elif c >= 0x80 and octal:
            out += b"\\%03o" % c
        else:
            out.append(c)
    return bytes(out + b")")


def pdf_shows(rng, pieces):
    """Operators that show pieces of one line: Tj, or TJ with small kerns."""
    if len(pieces) > 1 and rng.random() < 0.6:
        inner = b"".join(p + (b" %d " % rng.choice([-30, -12, 8, 15, 40]) if i < len(pieces) - 1 else b"")
                         for i, p in enumerate(pieces))
        return b"[" + inner + b"] TJ"
    return b" ".join(p + b" Tj" for p in pieces)


def make_pdf(rng, doc, paragraphs):
    composite = doc.language == "ro" or rng.random() < 0.3
    lines = [heading(rng, doc.language)] + [paragraph(rng, doc.language) for _ in range(max(8, paragraphs))]
    codes = {}
    if composite:
        for ch in "".join(lines):
            codes.setdefault(ch, 3 + len(codes))

    def encode_piece(text):
        if composite:
            return b"<" + "".join(f"{codes[c]:04X}" for c in text).encode() + b">"
        return pdf_literal(rng, text.encode("cp1252"))

    per_page = rng.randint(30, 48) * max(1, paragraphs // 100)
    pages = []
    for first in range(0, len(lines), per_page):
        stream = Stream(doc)
        font = b"/F3" if composite else b"/F1"
        stream.add(b"BT\n" + font + b" 10 Tf\n14 TL\n72 770 Td\n")
        y = 770
        for i, text in enumerate(lines[first:first + per_page]):
            if i:
                move = rng.random()
                if move < 0.5:
                    stream.add(b"T*\n")
                elif move < 0.85:
                    stream.add(b"0 -14 Td\n")
                else:
                    stream.add(b"ET\nBT\n" + font + b" 10 Tf\n14 TL\n1 0 0 1 72 %d Tm\n" % y)
            y -= 14
            if not composite and rng.random() < 0.15 and len(text) > 30:
                # A word in bold in the middle of the line.
                a, b = sorted(rng.sample(range(5, len(text) - 5), 2))
                stream.add(encode_piece(text[:a]) + b" Tj /F2 10 Tf " + encode_piece(text[a:b])
                           + b" Tj /F1 10 Tf " + encode_piece(text[b:]) + b" Tj\n")
            else:
                stream.add(pdf_shows(rng, [encode_piece(p) for p in split_points(rng, text, 4)]) + b"\n")
            stream.line(text)
        stream.add(b"ET\n")
        pages.append(stream)

    objects = {}  # number: body (bytes) or (dictionary, Stream)
    objects[1] = b"<< /Type /Catalog /Pages 2 0 R >>"
    objects[3] = b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"
    objects[4] = b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>"
    if composite:
        objects[5] = (b"<< /Type /Font /Subtype /Type0 /BaseFont /ArialUnicode /Encoding /Identity-H "
                      b"/DescendantFonts [6 0 R] /ToUnicode 8 0 R >>")
        objects[6] = (b"<< /Type /Font /Subtype /CIDFontType2 /BaseFont /ArialUnicode /CIDToGIDMap /Identity "
                      b"/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> "
                      b"/FontDescriptor 7 0 R /DW 500 >>")
        objects[7] = (b"<< /Type /FontDescriptor /FontName /ArialUnicode /Flags 32 /FontBBox [-665 -325 2000 1006] "
                      b"/ItalicAngle 0 /Ascent 905 /Descent -212 /CapHeight 716 /StemV 80 >>")
        entries = sorted(codes.items(), key=lambda item: item[1])
        cmap = ("/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n")
        for at in range(0, len(entries), 100):
            block = entries[at:at + 100]
            cmap += f"{len(block)} beginbfchar\n"
            cmap += "".join(f"<{code:04X}> <{ord(ch):04X}>\n" for ch, code in block)
            cmap += "endbfchar\n"
        cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n"
        objects[8] = zlib.compress(cmap.encode())
    number = 9
    kids = []
    for stream in pages:
        kids.append(number)
        objects[number] = (b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << "
                           b"/F1 3 0 R /F2 4 0 R" + (b" /F3 5 0 R" if composite else b"")
                           + b" >> >> /Contents %d 0 R >>" % (number + 1))
        objects[number + 1] = stream
        number += 2
    objects[2] = b"<< /Type /Pages /Kids [" + b" ".join(b"%d 0 R" % k for k in kids) + b"] /Count %d >>" % len(kids)
    info = number
    objects[info] = b"<< /Producer (Orlamo PDF 2.1) /CreationDate (D:20251103142208+01'00') >>"
    out = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = {}
    for n in sorted(objects):
        offsets[n] = len(out)
        body = objects[n]
        out += b"%d 0 obj\n" % n
        if isinstance(body, Stream) or n == 8:
            raw = body.bytes() if isinstance(body, Stream) else None
            packed = zlib.compress(raw) if raw is not None else body
            out += b"<< /Length %d /Filter /FlateDecode >>\nstream\n" % len(packed)
            if isinstance(body, Stream):
                # zlib's two-byte header comes first; the deflate data after it.
                body.placed(len(out) + 2, len(out) + len(packed) - 4, "deflate")
            out += packed + b"\nendstream"
        else:
            out += body
        out += b"\nendobj\n"
    xref = len(out)
    size = max(objects) + 1
    out += b"xref\n0 %d\n0000000000 65535 f \n" % size
    for n in range(1, size):
        out += (b"%010d 00000 n \n" % offsets[n]) if n in offsets else b"0000000000 65535 f \n"
    out += b"trailer\n<< /Size %d /Root 1 0 R /Info %d 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (size, info, xref)
    doc.data = bytes(out)
    doc.info["fonts"] = "type0-identity-h" if composite else "winansi"


# ---------------------------------------------------------------- gzip, RTF, HTML, e-mail

def make_gz(rng, doc, paragraphs):
    stream = Stream(doc)
    second = rng.randrange(86400 * 300)
    for _ in range(max(20, paragraphs * 3)):
        second += rng.randint(1, 900)
        day, rest = divmod(second, 86400)
        level = rng.choice(["INFO", "INFO", "INFO", "WARN", "ERROR", "DEBUG"])
        module = rng.choice(["sync", "backup", "mailer", "indexer", "cron"])
        line = (f"2025-{1 + day // 28 % 12:02d}-{1 + day % 28:02d} {rest // 3600:02d}:{rest // 60 % 60:02d}:"
                f"{rest % 60:02d} {level} {module}[{rng.randint(100, 32000)}]: {paragraph(rng, doc.language)}")
        stream.add(line + "\n")
        stream.line(line)
    raw = stream.bytes()
    packer = zlib.compressobj(6, zlib.DEFLATED, -15)
    packed = packer.compress(raw) + packer.flush()
    header = b"\x1f\x8b\x08\x08" + struct.pack("<I", 1762176128 + rng.randrange(10**6)) + b"\x00\x03"
    header += doc.name[:-3].encode() + b"\0"
    doc.data = header + packed + struct.pack("<II", zlib.crc32(raw), len(raw) & 0xFFFFFFFF)
    stream.placed(len(header), len(header) + len(packed), "deflate")


def rtf_text(text, codepage):
    out = []
    for ch in text:
        if ch in "\\{}":
            out.append("\\" + ch)
        elif ord(ch) < 0x80:
            out.append(ch)
        else:
            try:
                out.append("\\'%02x" % ch.encode(codepage)[0])
            except UnicodeEncodeError:
                out.append("\\u%d?" % ord(ch))
    return out


def make_rtf(rng, doc, paragraphs):
    codepage, number = ("cp1250", 1250) if doc.language == "ro" else ("cp1252", 1252)
    stream = Stream(doc)
    tokens = [f"{{\\rtf1\\ansi\\ansicpg{number}\\deff0\\nouicompat\\deflang1033",
              "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman\\fcharset238 Times New Roman;}}",
              "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green77\\blue187;}",
              "{\\*\\generator Orlamo Pad 10.0;}\\viewkind4\\uc1 \r\n", "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22 "]

    def flush():
        # Source lines broken between tokens, as writers do: the breaks are
        # not text.
        width = 0
        for token in tokens:
            if width > rng.randint(60, 250) and not token.startswith("\\'") and not token.startswith("\\u"):
                stream.add("\r\n")
                width = 0
            stream.add(token)
            width += len(token)
        tokens.clear()

    title = heading(rng, doc.language)
    tokens += ["{\\b\\fs28 "] + rtf_text(title, codepage) + ["}\\par\r\n"]
    flush()
    stream.line(title)
    for i in range(paragraphs):
        shape = rng.random()
        if shape < 0.08:
            a, b = phrase(rng, doc.language), phrase(rng, doc.language)
            tokens += rtf_text(a, codepage) + ["\\tab "] + rtf_text(b, codepage) + ["\\par\r\n"]
            flush()
            stream.line(a + "\t" + b)
        elif shape < 0.14:
            a, b = paragraph(rng, doc.language), phrase(rng, doc.language)
            tokens += rtf_text(a, codepage) + ["\\line "] + rtf_text(b, codepage)
            flush()
            stream.line(a)
            tokens.append("\\par\r\n")
            flush()
            stream.line(b)
        else:
            text = paragraph(rng, doc.language)
            pieces = split_points(rng, text, 3)
            for j, piece in enumerate(pieces):
                if j == 1:
                    tokens += [rng.choice(["{\\b ", "{\\i ", "{\\cf1 "])] + rtf_text(piece, codepage) + ["}"]
                else:
                    tokens += rtf_text(piece, codepage)
            tokens.append("\\par\r\n")
            flush()
            stream.line(text)
    tokens.append("}\r\n")
    flush()
    doc.data = stream.bytes()
    stream.placed(0, len(doc.data), "raw")
    doc.info["charset"] = codepage


def html_text(rng, text, charset):
    out = []
    for ch in text:
        if ch == "&":
            out.append("&amp;")
        elif ch == "<":
            out.append("&lt;")
        elif ord(ch) < 0x80:
            out.append(ch)
        else:
            try:
                ch.encode(charset)
                fits = True
            except UnicodeEncodeError:
                fits = False
            name = html.entities.codepoint2name.get(ord(ch))
            if name and rng.random() < 0.3:
                out.append(f"&{name};")
            elif not fits or rng.random() < 0.1:
                out.append(f"&#{ord(ch)};" if rng.random() < 0.5 else f"&#x{ord(ch):x};")
            else:
                out.append(ch)
    return "".join(out)


def html_wrapped(rng, text, charset):
    """Inline elements in some places, and source line breaks at some spaces
    (a reader sees one space)."""
    words = text.split(" ")
    out = []
    for word in words:
        piece = html_text(rng, word, charset)
        if rng.random() < 0.06:
            piece = rng.choice(["<b>{}</b>", "<em>{}</em>", '<a href="https://example.org/x">{}</a>',
                                '<span class="n">{}</span>'])
            piece = piece.format(html_text(rng, word, charset))
        out.append(piece)
    joined = ""
    for i, piece in enumerate(out):
        if i:
            joined += "\n      " if rng.random() < 0.07 else " "
        joined += piece
    return joined


def make_html(rng, doc, paragraphs, charset=None):
    if charset is None:
        charset = rng.choice(["utf-8", "windows-1250"] if doc.language == "ro"
                             else ["utf-8", "windows-1252", "iso-8859-1"])
    stream = Stream(doc)
    title = heading(rng, doc.language)
    declaration = (f'<meta charset="{charset}">' if rng.random() < 0.5 else
                   f'<meta http-equiv="Content-Type" content="text/html; charset={charset}">')

    def add(text):
        stream.add(text.encode(charset))

    add(f'<!DOCTYPE html>\n<html lang="{doc.language}">\n<head>\n  {declaration}\n'
        f"  <title>{html_text(rng, title, charset)}</title>\n"
        "  <style>body { font-family: sans-serif; } p.note { color: #555; }</style>\n"
        '  <script>window.dataLayer = window.dataLayer || []; function track(e) { dataLayer.push({"event": e}); }'
        "</script>\n</head>\n<body>\n")
    add(f"  <h1>{html_text(rng, title, charset)}</h1>\n")
    stream.line(title)
    count = 0
    while count < paragraphs:
        shape = rng.random()
        if shape < 0.08:
            items = [phrase(rng, doc.language) for _ in range(rng.randint(2, 4))]
            add("  <ul>\n")
            for item in items:
                add(f"    <li>{html_wrapped(rng, item, charset)}</li>\n")
                stream.line(item)
            add("  </ul>\n")
        elif shape < 0.14:
            a, b = paragraph(rng, doc.language), phrase(rng, doc.language)
            add(f"  <p>{html_wrapped(rng, a, charset)}<br>")
            stream.line(a)
            add(f"{html_wrapped(rng, b, charset)}</p>\n")
            stream.line(b)
        elif shape < 0.18:
            cells = [phrase(rng, doc.language) for _ in range(4)]
            add("  <table>\n")
            for row in range(2):
                add("    <tr>")
                for cell in cells[row * 2:row * 2 + 2]:
                    add(f"<td>{html_text(rng, cell, charset)}</td>")
                    stream.line(cell)
                add("</tr>\n")
            add("  </table>\n")
        elif shape < 0.22:
            text = heading(rng, doc.language)
            add(f"  <h2>{html_text(rng, text, charset)}</h2>\n")
            stream.line(text)
        else:
            text = paragraph(rng, doc.language)
            tag = rng.choice(["p", "p", "p", "div"])
            add(f"  <{tag}>{html_wrapped(rng, text, charset)}</{tag}>\n")
            stream.line(text)
        count += 1
    add('  <script>track("view");</script>\n</body>\n</html>\n')
    doc.data = stream.bytes()
    stream.placed(0, len(doc.data), "raw")
    doc.info["charset"] = charset


def mail_address(rng, language):
    name = person(rng, language)
    plain = unicodedata.normalize("NFKD", name.lower()).encode("ascii", "ignore").decode()
    user = ".".join(plain.split(" "))
    return name, f"{user}{rng.randint(1, 99)}@{DOMAINS[language]}"


def encoded_header(name, value):
    try:
        value.encode("ascii")
        return f"{name}: {value}"
    except UnicodeEncodeError:
        words = email.header.Header(value, "utf-8", header_name=name).encode()
        return f"{name}: {words}"


def make_eml(rng, doc, paragraphs):
    end = "\r\n" if rng.random() < 0.5 else "\n"
    head = Stream(doc)
    sender, sender_at = mail_address(rng, doc.language)
    to, to_at = mail_address(rng, "en" if rng.random() < 0.3 else doc.language)
    subject = heading(rng, doc.language)
    when = datetime.datetime(2025, 1, 1, 7, tzinfo=datetime.timezone(datetime.timedelta(hours=1)))
    date = email.utils.format_datetime(when + datetime.timedelta(seconds=rng.randrange(330 * 86400)))
    head.add(f"Return-Path: <{sender_at}>{end}Received: from mail.{DOMAINS[doc.language]} "
             f"(mail.{DOMAINS[doc.language]} [192.0.2.{rng.randint(1, 254)}]){end}\tby mx.example.net with ESMTPS;"
             f" {date}{end}Message-ID: <{rng.randrange(16**12):012x}@{DOMAINS[doc.language]}>{end}")
    for field, value in [("Date", date), ("From", f"{sender} <{sender_at}>"), ("To", f"{to} <{to_at}>"),
                         ("Subject", subject)]:
        shown = value
        if field in ("From", "To"):
            name, address = value.rsplit(" ", 1)
            header = encoded_header(field, name) + " " + address
        else:
            header = encoded_header(field, value)
        head.add(header.replace("\n", end) + end)
        head.line(f"{field}: {shown}")
    head.add(f"MIME-Version: 1.0{end}")
    greeting = f"{rng.choice(['Hello', 'Bonjour', 'Hallo', 'Ciao', 'Hola', 'Bună ziua'])} {to.split(' ')[0]},"
    body_lines = [greeting] + [paragraph(rng, doc.language) + " " + paragraph(rng, doc.language)
                               for _ in range(paragraphs)] + [sender]
    # A blank line between paragraphs.
    sequence = [x for line in body_lines for x in (line, "")]
    text = "".join(line + end for line in sequence)
    charset = rng.choice(["utf-8", "iso-8859-16" if doc.language == "ro" else "iso-8859-1"])
    try:
        raw = text.encode(charset)
    except UnicodeEncodeError:
        charset = "utf-8"
        raw = text.encode(charset)
    transfer = rng.choice(["quoted-printable", "base64"])
    if transfer == "base64":
        encoded = base64.encodebytes(raw).replace(b"\n", end.encode())
        codec, step = "base64", len(end)
    else:
        # Quoted-printable encodes LF lines; the decoding of a prefix counts in them too.
        encoded = quopri.encodestring(raw.replace(b"\r\n", b"\n")).replace(b"\n", end.encode())
        codec, step = "qp", 1
    # Where each body line ends in the decoded part.
    body = Stream(doc)
    for line in sequence:
        body.size += len(line.encode(charset)) + step
        if line:
            body.line(line)
    alternative = rng.random() < 0.4
    boundary = f"=_{rng.randrange(16**16):016x}"
    parts = bytearray(head.bytes())
    if alternative:
        parts += (f'Content-Type: multipart/alternative; boundary="{boundary}"{end}{end}'
                  f"This is a multi-part message in MIME format.{end}{end}--{boundary}{end}").encode()
    parts += (f'Content-Type: text/plain; charset="{charset}"{end}Content-Transfer-Encoding: {transfer}'
              f"{end}{end}").encode()
    body.placed(len(parts), len(parts) + len(encoded), codec)
    parts += encoded
    if alternative:
        markup = "<html><body>" + "".join(f"<p>{html_text(rng, line, 'utf-8')}</p>\n" for line in body_lines)
        markup += "</body></html>\n"
        packed = base64.encodebytes(markup.encode("utf-8")).replace(b"\n", end.encode())
        parts += (f"{end}--{boundary}{end}Content-Type: text/html; charset=\"utf-8\"{end}"
                  f"Content-Transfer-Encoding: base64{end}{end}").encode() + packed
        parts += f"{end}--{boundary}--{end}".encode()
    doc.data = bytes(parts)
    head.placed(0, len(head.bytes()), "raw")
    doc.info["charset"] = charset
    doc.info["transfer"] = transfer


def make_plain(rng, doc, paragraphs):
    form = FORMS[rng.randrange(len(FORMS))]
    lines = [sentence(rng, doc.language, 40, 110) for _ in range(paragraphs)]
    data, encoding = encode_document(rng, form, lines)
    doc.kind = "doc" if form == "word" else "txt"
    doc.data = data
    doc.lines = lines
    doc.info["form"] = form
    doc.info["charset"] = encoding
    doc.plain = True


BUILDERS = {"docx": make_docx, "xlsx": make_xlsx, "pptx": make_pptx, "odt": make_odf, "ods": make_odf,
            "odp": make_odf, "pdf": make_pdf, "gz": make_gz, "rtf": make_rtf, "html": make_html,
            "eml": make_eml, "txt": make_plain}
SUFFIX = {"gz": "log.gz", "txt": "txt"}


def build(rng, kind, damage, language, number, cluster):
    """A document of the kind, big enough for its harm: a dent needs a whole
    sector inside a compressed stream, a split or fragments a few clusters."""
    paragraphs = rng.randint(12, 60)
    # Four-KiB clusters ask for larger documents before they can be split.
    for _ in range(8):
        doc = Doc(kind, language, f"D{number:05d}.{SUFFIX.get(kind, kind)}")
        BUILDERS[kind](rng, doc, paragraphs)
        if doc.kind == "doc":
            doc.name = doc.name[:-3] + "doc"
        need_clusters = {"split": 3, "fragmented": 4}.get(damage, 0)
        if damage == "dented":
            big = max((s[1] - s[0] for s in doc.streams if s[2] == "deflate"), default=0)
            if big >= 1100:
                return doc
        elif len(doc.data) > need_clusters * cluster:
            return doc
        paragraphs *= 2
    return doc


# ---------------------------------------------------------------- the image

class Fat32(Partition):
    def __init__(self, image, first_sector, sectors):
        super().__init__(image, first_sector, sectors)
        # FAT32 as mtools reads it needs 65,525 clusters at least.
        self.cluster_sectors = next(s for s in (8, 4, 2, 1) if sectors // s >= 70000)

    def make(self):
        run("mkfs.vfat", "-F", "32", "-s", str(self.cluster_sectors), "--offset", str(self.at // 512),
            "-n", "DOCS", self.image, str(self.sectors // 2))
        with open(self.image, "rb") as f:
            f.seek(self.at)
            boot = f.read(512)
        reserved, fats = struct.unpack_from("<HB", boot, 14)
        fat_sectors = struct.unpack_from("<I", boot, 36)[0]
        self.data_area = self.at + (reserved + fats * fat_sectors) * 512
        self.cluster = self.cluster_sectors * 512


def choose_kinds(rng, count):
    kinds = []
    names = sorted(WEIGHTS)
    total = sum(WEIGHTS.values())
    # Every kind at least once, then by weight.
    for kind in names:
        kinds.append(kind)
    while len(kinds) < count:
        pick = rng.randrange(total)
        for kind in names:
            pick -= WEIGHTS[kind]
            if pick < 0:
                kinds.append(kind)
                break
    rng.shuffle(kinds)
    return kinds[:max(count, len(names))]


def damage_for(kind, turn):
    """The harms in turn for each kind; a dent only where there is a
    compressed stream."""
    damage = DAMAGES[turn % len(DAMAGES)]
    if damage == "dented" and kind not in COMPRESSED:
        damage = "cut" if turn % 2 else "whole"
    return damage


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("image")
    parser.add_argument("mebibytes", type=int)
    parser.add_argument("manifest")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--count", type=int, default=0, help="documents (default: twice the mebibytes)")
    parser.add_argument("--keep-table", action="store_true", help="leave the partition table whole")
    args = parser.parse_args()
    if args.mebibytes < 48:
        parser.error("FAT32 partitions need 48 MiB at least")
    rng = random.Random(args.seed)
    count = args.count or args.mebibytes * 2
    total = args.mebibytes * 2048
    if os.path.exists(args.image):
        os.remove(args.image)
    with open(args.image, "wb") as f:
        f.truncate(total * 512)
    if args.mebibytes < 128:
        spans = [(2048, total - 2048 - 2048)]
    else:
        first = (total - 4096) // 2 // 2048 * 2048
        spans = [(2048, first), (2048 + first, total - 2048 - first - 2048)]
    table = "label: dos\n" + "".join(f"start={a}, size={n}, type=c\n" for a, n in spans)
    subprocess.run(["sfdisk", "--quiet", args.image], input=table.encode(), check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    partitions = [Fat32(args.image, *span) for span in spans]
    for p in partitions:
        p.make()

    kinds = choose_kinds(rng, count)
    turns = {}
    documents = []
    for number, kind in enumerate(kinds):
        turn = turns.get(kind, 0)
        turns[kind] = turn + 1
        damage = damage_for(kind, turn)
        partition = number % len(partitions)
        doc = build(rng, kind, damage, rng.choice(LANGUAGES), number, partitions[partition].cluster)
        doc.damage = damage
        doc.partition = partition
        documents.append(doc)

    with tempfile.TemporaryDirectory() as work:
        for number, p in enumerate(partitions):
            mine = [d for d in documents if d.partition == number]
            by_hand = [d for d in mine if d.damage in ("split", "fragmented")]
            # The pieces' places in the reserve, in clusters from its start.
            # Each piece goes to the first free clusters at or after the
            # place it wants, so the next documents' pieces fill the gaps of
            # the last ones: other documents lie between a split document's
            # halves and between fragments.
            used = bytearray()

            def free_at(want, length):
                while len(used) < want + length + 64:
                    used.extend(bytes(1024))
                while any(used[want:want + length]):
                    want += 1
                    if len(used) < want + length + 64:
                        used.extend(bytes(1024))
                used[want:want + length] = b"\1" * length
                return want

            plan = []
            for doc in by_hand:
                clusters = -(-len(doc.data) // p.cluster)
                if doc.damage == "split":
                    first = rng.randint(1, clusters - 1)
                    cuts = [0, first, clusters]
                    gaps = [rng.randint(3, 40)]
                else:
                    pieces = min(clusters, rng.randint(3, 5))
                    cuts = [0] + sorted(rng.sample(range(1, clusters), pieces - 1)) + [clusters]
                    gaps = [rng.randint(1, 4) for _ in range(pieces - 1)]
                places = []
                want = 1
                for i in range(len(cuts) - 1):
                    at = free_at(want, cuts[i + 1] - cuts[i])
                    places.append((at, cuts[i], cuts[i + 1]))
                    want = at + cuts[i + 1] - cuts[i] + (gaps[i] if i < len(gaps) else 0)
                plan.append((doc, places))
            cursor = max((i for i, u in enumerate(used) if u), default=0) + 2
            reserve = rng.randbytes((cursor + 2) * p.cluster)
            # Some of the space between pieces holds zeros, as free space often does.
            reserve = bytearray(reserve)
            for at in range(1, cursor + 2):
                if rng.random() < 0.2:
                    reserve[at * p.cluster:(at + 1) * p.cluster] = bytes(p.cluster)
            reserve = bytes(reserve)
            reserve_path = os.path.join(work, f"RESERVE{number}.BIN")
            with open(reserve_path, "wb") as f:
                f.write(reserve)
            p.copy([reserve_path])

            batch = []
            copied = []
            for index, doc in enumerate(d for d in mine if d.damage not in ("split", "fragmented")):
                if rng.random() < 0.5:
                    path = os.path.join(work, f"B{number}{index:05d}.BIN")
                    size = rng.randint(1, 32) * 1024
                    with open(path, "wb") as f:
                        f.write(bytes(size) if rng.random() < 0.2 else rng.randbytes(size))
                    batch.append(path)
                path = os.path.join(work, doc.name)
                with open(path, "wb") as f:
                    f.write(doc.data)
                batch.append(path)
                copied.append(doc)
            p.copy(batch)
            p.delete([d.name for d in copied if d.damage == "deleted"] + [os.path.basename(reserve_path)])

            with open(args.image, "r+b") as f:
                f.seek(p.at)
                space = f.read(p.sectors * 512)
                start = space.find(reserve[:4096])
                assert start >= 0 and (p.at + start - p.data_area) % p.cluster == 0, "reserve not found"
                for doc, places in plan:
                    doc.pieces = []
                    for at, first, last in places:
                        where = p.at + start + at * p.cluster
                        piece = doc.data[first * p.cluster:last * p.cluster]
                        f.seek(where)
                        f.write(piece)
                        doc.pieces.append([where, len(piece)])
                    doc.offset = doc.pieces[0][0]
                # Files were copied in order into fresh space: each lies after the last.
                cursor = 0
                for doc in copied:
                    found = space.find(doc.data, cursor)
                    if found < 0:
                        found = space.find(doc.data)
                    assert found >= 0, f"{doc.name} not found on the image"
                    cursor = found + len(doc.data)
                    doc.offset = p.at + found
                    doc.pieces = [[doc.offset, len(doc.data)]]
                for doc in copied:
                    if doc.damage == "cut":
                        cut = len(doc.data) * rng.randint(35, 75) // 100
                        f.seek(doc.offset + cut)
                        f.write(rng.randbytes(len(doc.data) - cut))
                        doc.info["cut_at"] = doc.offset + cut
                        doc.recoverable = (plain_before(doc, cut) if doc.plain else
                                           recoverable_lines(doc, cut, len(doc.data)))
                    elif doc.damage == "dented":
                        stream = max((s for s in doc.streams if s[2] == "deflate"), key=lambda s: s[1] - s[0])
                        first = -(-(doc.offset + stream[0]) // 512) * 512
                        last = (doc.offset + stream[1]) // 512 * 512 - 512
                        sector = rng.randrange(first, last + 1, 512) if last >= first else first
                        f.seek(sector)
                        f.write(rng.randbytes(512))
                        doc.info["dent_at"] = sector
                        doc.recoverable = recoverable_lines(doc, sector - doc.offset, sector - doc.offset + 512)
    if not args.keep_table:
        # The wrecked table: the four entries of the master boot record overwritten.
        with open(args.image, "r+b") as f:
            f.seek(446)
            f.write(rng.randbytes(64))

    out = []
    for doc in documents:
        entry = {"name": doc.name, "kind": doc.kind, "language": doc.language, "damage": doc.damage,
                 "partition": doc.partition, "offset": doc.offset, "size": len(doc.data), "pieces": doc.pieces,
                 "deleted": doc.damage in ("deleted", "split", "fragmented")}
        entry.update(doc.info)
        entry["lines"] = doc.lines
        if doc.damage in ("cut", "dented"):
            entry["recoverable"] = doc.recoverable
        out.append(entry)
    with open(args.manifest, "w", encoding="utf-8") as f:
        json.dump({"image": os.path.basename(args.image), "cluster_bytes": [p.cluster for p in partitions],
                   "documents": out}, f, ensure_ascii=False, indent=0)
    lines = sum(len(d.lines) for d in documents)
    print(f"{len(documents)} documents, {lines} lines", file=sys.stderr)


def plain_before(doc, cut):
    """The lines of a plain file that end before the cut."""
    out = []
    for line in doc.lines:
        for form in {line.encode(doc.info["charset"], "replace"), line.encode("utf-8")}:
            at = doc.data.find(form)
            if 0 <= at and at + len(form) <= cut:
                out.append(line)
                break
    return out


if __name__ == "__main__":
    main()
