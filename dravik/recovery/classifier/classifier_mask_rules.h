#pragma once
// The classifier's counters and measurements, computed on the byte-class bit
// sets of a work area rather than byte by byte. Each function gives the same
// number as the step-by-step rule it is named after; the zero bytes around
// the work area are taken into account through the fill of the shifts.

#include <cstdint>

#include "dravik/recovery/classifier/classifier_byte_masks.h"

namespace orlamo::classifier {

// Whether a CR LF pair stands before the first EOF byte.
bool HasCrLf(const ByteMasks &m);

// Whether `work` (whose masks are `m`) holds at least `wanted` positions that
// look like paragraph or line marks of word-processor text.
bool HasWordMarks(const ByteMasks &m, const std::uint8_t *work, int wanted);

// Whether there are at least `wanted` of: NUL-printable-NUL triples, plus,
// once more than ten triples were seen, runs of four NUL bytes taken four at
// a time.
bool HasWideChars(const ByteMasks &m, int wanted);

// Length of the leading plain-text run, 0 when the sector holds none.
int MeasureTextRun(const ByteMasks &m);

// Length of the leading word-processor run of `work` (whose masks are `m`),
// 0 when a non-printable stretch breaks it.
int MeasureWordRun(const ByteMasks &m, const std::uint8_t *work);

// Whether the sector may be 16-bit text: not all NUL and no four printable
// bytes in a row.
bool MayBeWideText(const ByteMasks &m);

// Length of the leading mostly printable run; below 1 when there is none to
// keep (a run cut by three non-printable bytes, or one that ends at once).
int MeasureGenericRun(const ByteMasks &m);

}  // namespace orlamo::classifier
