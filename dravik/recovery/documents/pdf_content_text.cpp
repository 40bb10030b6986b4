/*
 * Reads a PDF content stream and reports its text to TextOps. Read lexes tokens and collects
 * operand values until an operator keyword comes, then Operator applies it and the operands are
 * cleared. Text state (matrices, leading, font size, spacing) and the saved CTM stack live in the
 * reader. Each string shown first goes through StartShowing, which signals a line break, a
 * geometry change or an x position before the glyph bytes. ReadContentText builds a new reader for
 * each stream, so no state carries over between calls.
 */
#include "dravik/recovery/documents/pdf_content_text.h"

#include <array>
#include <cmath>
#include <vector>

#include "dravik/recovery/documents/pdf_value.h"

namespace orlamo::documents {
namespace {

constexpr std::size_t kMaxOperands = 32;
constexpr std::size_t kMaxSavedStates = 64;
// Baselines closer than this (in page units) are one line.
constexpr double kSameLine = 0.01;

// a b c d e f, as the operators give them.
using Matrix = std::array<double, 6>;
constexpr Matrix kIdentity = {1, 0, 0, 1, 0, 0};

Matrix Multiply(const Matrix &m, const Matrix &n) {
  // Row-vector product m·n: Multiply(a, b) applies a first, then b.
  return {m[0] * n[0] + m[1] * n[2], m[0] * n[1] + m[1] * n[3],        m[2] * n[0] + m[3] * n[2],
          m[2] * n[1] + m[3] * n[3], m[4] * n[0] + m[5] * n[2] + n[4], m[4] * n[1] + m[5] * n[3] + n[5]};
}

class ContentTextReader {
 public:
  explicit ContentTextReader(TextOps &ops) : ops_(ops) {}

  void Read(std::string_view content) {
    PdfLexer lexer(content);
    PdfToken token;
    while (true) {
      const std::size_t at = lexer.Position();
      if (!lexer.Next(token)) break;
      if (token.type == PdfTokenType::kKeyword) {
        Operator(token.text, lexer);
        operands_.clear();
        continue;
      }
      // The reader goes back to the token's start so ReadPdfValue can read a whole array or
      // dictionary from it.
      lexer.Seek(at);
      std::optional<PdfValue> value = ReadPdfValue(lexer);
      if (!value) {
        // A token that starts no value is consumed, so the loop always moves forward.
        lexer.Next(token);
        continue;
      }
      // Only the newest kMaxOperands values are kept; operators read from the end, so the oldest
      // are dropped.
      if (operands_.size() >= kMaxOperands) operands_.erase(operands_.begin());
      operands_.push_back(std::move(*value));
    }
  }

 private:
  // Counts from the last operand: in "10 20 Td", Number(1) is 10 and Number(0) is 20. A missing or
  // non-number operand reads as 0.
  double Number(std::size_t fromEnd) const {
    if (fromEnd >= operands_.size()) return 0;
    const PdfValue &value = operands_[operands_.size() - 1 - fromEnd];
    return value.kind == PdfValue::Kind::kNumber ? value.number : 0;
  }
  const PdfValue *Last(PdfValue::Kind kind) const {
    return !operands_.empty() && operands_.back().kind == kind ? &operands_.back() : nullptr;
  }
  Matrix MatrixOperands() const { return {Number(5), Number(4), Number(3), Number(2), Number(1), Number(0)}; }

  void Operator(const std::string &op, PdfLexer &lexer) {
    if (op == "BT") {
      textMatrix_ = lineMatrix_ = kIdentity;
      positioned_ = true;
    } else if (op == "Tf") {
      if (operands_.size() >= 2 && operands_[operands_.size() - 2].kind == PdfValue::Kind::kName) {
        ops_.Font(operands_[operands_.size() - 2].text);
        fontSize_ = std::fabs(Number(0));
        // fontSize_ is the size's absolute value, for spacing sums; the geometry keeps its sign.
        geometry_.fontSize = static_cast<float>(Number(0));
      }
    } else if (op == "Tc") {
      charSpacing_ = Number(0);
    } else if (op == "Tw") {
      geometry_.wordSpacing = static_cast<float>(Number(0));
    } else if (op == "Tz") {
      geometry_.horizontalScale = static_cast<float>(Number(0) / 100);
    } else if (op == "Td" || op == "TD") {
      // "0 -14 TD" sets leading_ to 14, so a later T* moves down by 14.
      if (op == "TD") leading_ = -Number(0);
      MoveLine(Number(1), Number(0));
    } else if (op == "Tm") {
      textMatrix_ = lineMatrix_ = MatrixOperands();
      positioned_ = true;
    } else if (op == "T*") {
      NextLine();
    } else if (op == "TL") {
      leading_ = Number(0);
    } else if (op == "Tj") {
      if (const PdfValue *text = Last(PdfValue::Kind::kString)) Show(text->text);
    } else if (op == "'" || op == "\"") {
      if (op == "\"" && operands_.size() >= 3) {
        // In `aw ac string "`, ac is Number(1) and aw is Number(2); the string is last.
        charSpacing_ = Number(1);
        geometry_.wordSpacing = static_cast<float>(Number(2));
      }
      NextLine();
      if (const PdfValue *text = Last(PdfValue::Kind::kString)) Show(text->text);
    } else if (op == "TJ") {
      if (const PdfValue *array = Last(PdfValue::Kind::kArray)) ShowArray(*array);
    } else if (op == "cm") {
      // The new matrix is applied before the current CTM, as cm requires.
      ctm_ = Multiply(MatrixOperands(), ctm_);
    } else if (op == "q") {
      // Only the CTM is saved; text state lives outside q/Q here.
      if (saved_.size() < kMaxSavedStates) saved_.push_back(ctm_);
    } else if (op == "Q") {
      if (!saved_.empty()) {
        ctm_ = saved_.back();
        saved_.pop_back();
      }
    } else if (op == "ID") {
      // The inline image data is skipped so its bytes are not read as operators.
      lexer.SkipInlineImage();
    }
  }

  void MoveLine(double tx, double ty) {
    lineMatrix_ = Multiply({1, 0, 0, 1, tx, ty}, lineMatrix_);
    textMatrix_ = lineMatrix_;
    positioned_ = true;
  }

  void NextLine() {
    MoveLine(0, -leading_);
    breakPending_ = true;
  }

  bool Spaced() const { return fontSize_ > 0 && charSpacing_ * 1000 >= kCharSpacingSpaceThreshold * fontSize_; }

  // Where the baseline of the next glyph lies on the page.
  double BaselineY() const { return Multiply(textMatrix_, ctm_)[5]; }

  void StartShowing() {
    const double y = BaselineY();
    // A new line starts after T*, ' or ", or when the baseline moves by more than kSameLine;
    // nothing comes before the first string shown.
    if (shown_ && (breakPending_ || std::fabs(y - lineY_) > kSameLine)) ops_.Line();
    breakPending_ = false;
    shown_ = true;
    lineY_ = y;
    // Where strings start and how wide they are set, so that a gap between
    // two of them on one line can be told from their widths at the end.
    const Matrix device = Multiply(textMatrix_, ctm_);
    TextGeometry geometry = geometry_;
    geometry.charSpacing = static_cast<float>(charSpacing_);
    geometry.scale = static_cast<float>(device[0]);
    // Geometry goes out only when it changes, so runs set alike add no ops.
    if (!(geometry == lastGeometry_)) ops_.Geometry(geometry);
    lastGeometry_ = geometry;
    // The x position goes out only after BT, Tm, Td, TD or T*, since glyph widths are not tracked
    // here.
    if (positioned_) ops_.At(static_cast<float>(device[4]));
    positioned_ = false;
  }

  void Show(const std::string &bytes) {
    if (bytes.empty()) return;
    StartShowing();
    ops_.Show(bytes, Spaced());
  }

  // Between two strings of an array the blank is the character spacing
  // after the first, less the adjustments between them (in thousandths of
  // the font size). Wider than the kern threshold, or, where the spacing
  // already sets characters apart, as wide as that spacing: a space.
  void ShowArray(const PdfValue &array) {
    bool started = false;
    double adjustment = 0;
    for (const PdfValue &item : array.items) {
      if (item.kind == PdfValue::Kind::kString && !item.text.empty()) {
        if (!started) StartShowing();
        // Character spacing in thousandths of the font size: Tc 2 at size 10 gives 200.
        const double spacing = fontSize_ > 0 ? charSpacing_ * 1000 / fontSize_ : 0;
        const double blank = spacing - adjustment;
        // With Tc 0, [(a) -300 (b)] gives a blank of 300, so a space goes out if 300 exceeds
        // kKernSpaceThreshold.
        if (started && (blank > kKernSpaceThreshold || (Spaced() && blank >= kCharSpacingSpaceThreshold))) {
          ops_.Space();
        }
        started = true;
        adjustment = 0;
        ops_.Show(item.text, Spaced());
      } else if (item.kind == PdfValue::Kind::kNumber && started) {
        adjustment += item.number;
        ops_.Kern(static_cast<float>(item.number));
      }
    }
  }

  TextOps &ops_;
  std::vector<PdfValue> operands_;
  std::vector<Matrix> saved_;
  Matrix ctm_ = kIdentity;
  Matrix textMatrix_ = kIdentity;
  Matrix lineMatrix_ = kIdentity;
  double leading_ = 0;
  double fontSize_ = 0;
  double charSpacing_ = 0;
  TextGeometry geometry_;
  TextGeometry lastGeometry_{0, 0, 0, 0, 0};
  bool positioned_ = true;
  double lineY_ = 0;
  bool shown_ = false;
  bool breakPending_ = false;
};

}  // namespace

void ReadContentText(std::string_view content, TextOps &ops) { ContentTextReader(ops).Read(content); }

}  // namespace orlamo::documents
