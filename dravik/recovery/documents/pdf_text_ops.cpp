/*
 * Records text operations as one flat byte string and reads them back in order with Next. Each op
 * is one kind byte followed by its payload. An object number takes four little-endian bytes, and a
 * float takes its in-memory bytes. A name or shown string takes a 7-bit variable length, then its
 * bytes. Next tolerates a truncated tail: missing floats read as zero and a length is cut to the
 * bytes that remain.
 */
#include "dravik/recovery/documents/pdf_text_ops.h"

#include <algorithm>
#include <cstring>

namespace orlamo::documents {

// Seven bits per byte, low bits first, with the top bit set while more bytes follow: 300 goes out
// as 0xAC 0x02.
void TextOps::PutLength(std::size_t length) {
  while (length >= 0x80) {
    bytes_.push_back(static_cast<char>(0x80 | (length & 0x7F)));
    length >>= 7;
  }
  bytes_.push_back(static_cast<char>(length));
}

void TextOps::Content(std::uint32_t object) {
  bytes_.push_back(static_cast<char>(TextOpKind::kContent));
  for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<char>((object >> shift) & 0xFF));
}

void TextOps::Font(std::string_view name) {
  bytes_.push_back(static_cast<char>(TextOpKind::kFont));
  PutLength(name.size());
  bytes_ += name;
}

void TextOps::Show(std::string_view bytes, bool spaced) {
  // An empty string records no op at all.
  if (bytes.empty()) return;
  bytes_.push_back(static_cast<char>(spaced ? TextOpKind::kSpacedShow : TextOpKind::kShow));
  PutLength(bytes.size());
  bytes_ += bytes;
}

// The float's bytes as they lie in memory; GetFloat copies them back the same way.
void TextOps::PutFloat(float value) {
  char raw[sizeof value];
  std::memcpy(raw, &value, sizeof value);
  bytes_.append(raw, sizeof raw);
}

// Past the end the value is 0, yet pos still advances by the float's size, so the next call to
// Next sees pos at or past the end and returns false.
float TextOps::GetFloat(std::string_view bytes, std::size_t &pos) {
  float value = 0;
  if (pos + sizeof value <= bytes.size()) std::memcpy(&value, bytes.data() + pos, sizeof value);
  pos += sizeof value;
  return value;
}

void TextOps::Geometry(const TextGeometry &geometry) {
  bytes_.push_back(static_cast<char>(TextOpKind::kGeometry));
  for (float value :
       {geometry.fontSize, geometry.charSpacing, geometry.wordSpacing, geometry.horizontalScale, geometry.scale}) {
    PutFloat(value);
  }
}

void TextOps::At(float x) {
  bytes_.push_back(static_cast<char>(TextOpKind::kAt));
  PutFloat(x);
}

void TextOps::Kern(float thousandths) {
  bytes_.push_back(static_cast<char>(TextOpKind::kKern));
  PutFloat(thousandths);
}

void TextOps::Space() { bytes_.push_back(static_cast<char>(TextOpKind::kSpace)); }

void TextOps::Line() { bytes_.push_back(static_cast<char>(TextOpKind::kLine)); }

// kSpace, kLine and any kind byte outside the known ones read no payload.
bool TextOps::Next(std::size_t &pos, TextOp &op) const {
  if (pos >= bytes_.size()) return false;
  op.kind = static_cast<TextOpKind>(bytes_[pos++]);
  op.bytes = {};
  if (op.kind == TextOpKind::kContent) {
    op.object = 0;
    for (int shift = 0; shift < 32 && pos < bytes_.size(); shift += 8, ++pos) {
      op.object |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[pos])) << shift;
    }
  } else if (op.kind == TextOpKind::kGeometry) {
    op.geometry.fontSize = GetFloat(bytes_, pos);
    op.geometry.charSpacing = GetFloat(bytes_, pos);
    op.geometry.wordSpacing = GetFloat(bytes_, pos);
    op.geometry.horizontalScale = GetFloat(bytes_, pos);
    op.geometry.scale = GetFloat(bytes_, pos);
  } else if (op.kind == TextOpKind::kAt || op.kind == TextOpKind::kKern) {
    op.value = GetFloat(bytes_, pos);
  } else if (op.kind == TextOpKind::kFont || op.kind == TextOpKind::kShow || op.kind == TextOpKind::kSpacedShow) {
    std::size_t length = 0;
    // Reverses PutLength: 0xAC 0x02 gives 44 | (2 << 7) = 300. A run cut off by the end keeps the
    // bits already read.
    for (int shift = 0; pos < bytes_.size(); shift += 7) {
      const auto byte = static_cast<unsigned char>(bytes_[pos++]);
      length |= static_cast<std::size_t>(byte & 0x7F) << shift;
      if ((byte & 0x80) == 0) break;
    }
    // A length beyond the record takes only the bytes that remain.
    length = std::min(length, bytes_.size() - pos);
    op.bytes = std::string_view(bytes_).substr(pos, length);
    pos += length;
  }
  return true;
}

}  // namespace orlamo::documents
