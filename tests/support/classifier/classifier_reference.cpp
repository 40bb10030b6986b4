/*
 * Classifies a sector by trying four tests in a fixed order (CR LF text, word-processor text,
 * 16-bit text, then a generic printable run) and stopping at the first that passes. Each test
 * reads the loaded work area through W. Some tests rewrite the work area in place, so a later test
 * sees the bytes an earlier one left behind. The text or document length of the winning test is
 * kept for the caller.
 */
#include "tests/support/classifier/classifier_reference.h"

#include <algorithm>
#include <array>

namespace orlamo {

using namespace classifier;

namespace {

// Linear search of the word-processor control byte table.
bool IsWordControl(std::uint8_t b) {
  return std::find(kWordControlBytes.begin(), kWordControlBytes.end(), b) != kWordControlBytes.end();
}

// Linear search of the table of bytes that let a word run go on past a non-printable stretch.
bool IsWordRunBridge(std::uint8_t b) {
  return std::find(kWordRunBridgeBytes.begin(), kWordRunBridgeBytes.end(), b) != kWordRunBridgeBytes.end();
}

}  // namespace

// Decide may strip or compact bytes in the work area, so the sector is loaded afresh on each call.
SectorVerdict ReferenceClassifier::ClassifySector(const std::uint8_t *sector) {
  work_.Load(sector);
  const SectorVerdict verdict = Decide();
  // Only the length of the chosen kind means anything to a caller.
  if (verdict != SectorVerdict::kText) textLength_ = 0;
  if (verdict != SectorVerdict::kDocument) documentLength_ = 0;
  return verdict;
}

// All three counts are taken before any test rewrites the work area. IsWordSector strips control
// bytes in place, so when it runs and fails, the wide and generic tests see the stripped bytes.
// Each length check only runs once its count reaches its minimum.
SectorVerdict ReferenceClassifier::Decide() {
  const int crlf = CountCrLf();
  textLength_ = 0;
  const int marks = CountWordMarks();
  const int wide = CountWideChars();

  if (crlf >= kMinCrLfPairs && IsTextSector()) return SectorVerdict::kText;
  if (marks >= kMinWordMarks && IsWordSector()) return SectorVerdict::kDocument;
  if (wide >= kMinWideChars && CheckWideSector() != 0) {
    CompactWideText();
    // A compaction that keeps nothing has no ratio to judge.
    if (documentLength_ < 1) return SectorVerdict::kNothing;
    return RatioAcceptable(NonPrintableIn(documentLength_), documentLength_) ? SectorVerdict::kDocument
                                                                             : SectorVerdict::kNothing;
  }
  if (MeasureGenericRun() != 0) {
    const int length = documentLength_;
    if (length < 1) return SectorVerdict::kNothing;
    bool allSpaces = true;
    for (int i = 0; i < length; ++i) allSpaces = allSpaces && W(i) == kSpace;
    if (allSpaces) return SectorVerdict::kNothing;
    return RatioAcceptable(NonPrintableIn(length), length) ? SectorVerdict::kDocument : SectorVerdict::kNothing;
  }
  return SectorVerdict::kNothing;
}

// A pair whose CR sits on the first kEof byte is still counted; nothing after that byte is
// scanned.
int ReferenceClassifier::CountCrLf() const {
  int count = 0;
  for (int i = 0; i < kSize; ++i) {
    if (W(i) == kCr && W(i + 1) == kLf) ++count;
    if (W(i) == kEof) break;
  }
  return count;
}

// A mark is a dot before CR, a CR or VT with printable bytes on both sides, or a CR before a space
// or another CR.
int ReferenceClassifier::CountWordMarks() const {
  int count = 0;
  for (int i = 0; i < kSize; ++i) {
    const std::uint8_t b = W(i);
    const bool framed = IsPrintable(W(i - 1)) && IsPrintable(W(i + 1));
    if ((b == kDot && W(i + 1) == kCr) || (b == kCr && framed) || (b == kVt && framed) ||
        (b == kCr && W(i + 1) == kSpace) || (b == kCr && W(i + 1) == kCr)) {
      ++count;
    }
  }
  return count;
}

// For little-endian "AB" (41 00 42 00), the NUL-B-NUL at offset 1 counts one character. Once more
// than 10 have been seen, four NULs in a row also count as one character and are skipped together.
int ReferenceClassifier::CountWideChars() const {
  int count = 0;
  int seen = 0;
  int i = 0;
  while (i < kSize) {
    if (W(i) == kNul && IsPrintable(W(i + 1)) && W(i + 2) == kNul) {
      ++count;
      ++seen;
      ++i;
    } else if (seen > 10 && W(i) == kNul && W(i + 1) == kNul && W(i + 2) == kNul && W(i + 3) == kNul) {
      ++count;
      i += 4;
    } else {
      ++i;
    }
  }
  return count;
}

// The run ends at a NUL right after LF, or just after the byte that precedes kEof. Two
// non-printable bytes in a row, other than CR or LF, reject the sector. A run of only NULs gives
// 0.
int ReferenceClassifier::MeasureTextRun() const {
  if (W(0) == kEof) return 0;
  bool someNonNul = false;
  int i = 0;
  while (i < kSize) {
    if (W(i) == kNul && W(i - 1) == kLf) return i;
    if (!IsPrintable(W(i)) && !IsPrintable(W(i + 1)) && W(i) != kCr && W(i) != kLf) return 0;
    if (W(i) != kNul) someNonNul = true;
    const std::uint8_t next = W(i + 1);
    ++i;
    if (next == kEof) break;
  }
  return someNonNul ? i : 0;
}

bool ReferenceClassifier::IsTextSector() {
  textLength_ = MeasureTextRun();
  return textLength_ != 0;
}

// Kept bytes shift left in place; bytes past the last kept one are not cleared.
void ReferenceClassifier::StripWordControls() {
  std::uint8_t *w = work_.Data();
  int kept = 0;
  for (int i = 0; i < kSize; ++i) {
    if (!IsWordControl(w[i])) w[kept++] = w[i];
  }
}

// The run ends at a double NUL, at CR before the field mark, or at kCrRunEnd CRs in a row. A spot
// with three non-printable bytes that is not a bridge byte rejects the whole sector.
int ReferenceClassifier::MeasureWordRun() const {
  for (int i = 0; i < kSize; ++i) {
    if (W(i) == kNul && W(i + 1) == kNul) return i;
    if (W(i) == kCr && W(i + 1) == kFieldMark) return i;
    bool crRun = true;
    for (int k = 0; k < kCrRunEnd; ++k) crRun = crRun && W(i + k) == kCr;
    if (crRun) return i;
    if (IsPrintable(W(i)) || IsPrintable(W(i + 1)) || IsPrintable(W(i + 2))) continue;
    if (IsWordRunBridge(W(i))) continue;
    return 0;
  }
  return kSize;
}

bool ReferenceClassifier::IsWordSector() {
  StripWordControls();
  documentLength_ = MeasureWordRun();
  if (documentLength_ == 0) return false;
  return RatioAcceptable(NonPrintableIn(documentLength_), documentLength_);
}

// A sector of only NULs is rejected, and so is any sector with four printable bytes in a row,
// because 16-bit text puts a NUL between its characters.
int ReferenceClassifier::CheckWideSector() {
  bool allNul = true;
  for (int i = 0; i < kSize; ++i) allNul = allNul && W(i) == kNul;
  if (allNul) return 0;
  for (int i = 0; i < kSize; ++i) {
    if (IsPrintable(W(i)) && IsPrintable(W(i + 1)) && IsPrintable(W(i + 2)) && IsPrintable(W(i + 3))) return 0;
  }
  documentLength_ = kSize;
  return kSize;
}

// First drops every NUL, then skips non-printable stretches three bytes at a time. For six
// non-printable bytes followed by 'A', the stretch check passes at 0 and 3, and only 'A' is kept,
// giving length 1.
void ReferenceClassifier::CompactWideText() {
  const int n = documentLength_;
  std::array<std::uint8_t, kSize> t{};
  int k = 0;
  for (int i = 0; i < n; ++i) {
    if (W(i) != kNul) t[static_cast<std::size_t>(k++)] = W(i);
  }
  std::uint8_t *w = work_.Data();
  std::copy_n(t.begin(), k, w);

  // Positions at or past k are outside the compacted text.
  const auto printableAt = [&](int p) { return p < k && IsPrintable(t[static_cast<std::size_t>(p)]); };
  int i = 0;
  int out = 0;
  while (i < k) {
    if (!printableAt(i) && !printableAt(i + 1) && !printableAt(i + 3)) {
      bool printable = false;
      do {
        printable = printableAt(i + 3);
        i += 3;
      } while (!printable && i < k);
      if (i >= k) break;
    }
    w[out++] = t[static_cast<std::size_t>(i)];
    ++i;
  }
  documentLength_ = out;
}

// A run ends before a double NUL, or before a NUL with printable bytes on both sides. The length
// stops one byte short of the NUL: "AB\0\0" gives 1. Three non-printable bytes in a row give 0.
int ReferenceClassifier::MeasureGenericRun() {
  for (int i = 0; i < kSize; ++i) {
    if (W(i) == kNul && W(i + 1) == kNul) return documentLength_ = i - 1;
    if (W(i) == kNul && IsPrintable(W(i + 1)) && IsPrintable(W(i - 1))) return documentLength_ = i - 1;
    if (!IsPrintable(W(i)) && !IsPrintable(W(i + 1)) && !IsPrintable(W(i + 2))) return 0;
  }
  return documentLength_ = kSize;
}

int ReferenceClassifier::NonPrintableIn(int length) const {
  int count = 0;
  for (int i = 0; i < length; ++i) count += IsPrintable(W(i)) ? 0 : 1;
  return count;
}

}  // namespace orlamo
