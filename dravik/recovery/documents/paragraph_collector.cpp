/*
 * Turns a stream of element starts, ends and character data into lines, with different rules for
 * each PartKind. StartElement and EndElement keep depth counters that decide, through Collecting,
 * whether Text is kept. The same two calls split paragraphs by calling Flush. Text builds up in
 * line_, which goes to the sink through EmitCleanLine at each Flush, or early when it grows past
 * kMaxLineBytes. Forget resets the counters when the input resumes at an unknown point.
 */
#include "dravik/recovery/documents/paragraph_collector.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "dravik/recovery/documents/line_cleaner.h"

namespace orlamo::documents {
namespace {

// A text:s may ask for any number of spaces; a line of thousands of them is
// no reader's text.
constexpr unsigned kMaxSpaces = 64;

std::string_view LocalName(std::string_view name) {
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::string_view Prefix(std::string_view name) {
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
}

// HTML's names are in any case.
std::string AsciiLower(std::string_view name) {
  std::string lower(name);
  for (char &c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsXhtmlBlock(std::string_view local) {
  static constexpr std::array<std::string_view, 20> kBlocks = {
      "p",  "div", "h1",  "h2",         "h3",      "h4",      "h5",     "h6",     "li",    "tr",
      "ul", "ol",  "pre", "blockquote", "section", "article", "header", "footer", "title", "table"};
  return std::find(kBlocks.begin(), kBlocks.end(), local) != kBlocks.end();
}

}  // namespace

ParagraphCollector::ParagraphCollector(PartKind kind, LineSink &lines) : kind_(kind), lines_(lines) {}

bool ParagraphCollector::Collecting() const {
  // Text inside a skipped element (w:tabs, rPh, script, style) is never kept, whatever the other
  // depths say.
  if (skipDepth_ > 0) return false;
  switch (kind_) {
    case PartKind::kWordText:
    case PartKind::kExcelSharedStrings:
    case PartKind::kSlideText:
    case PartKind::kCoreProperties:
    case PartKind::kOdfMeta:
      return textDepth_ > 0;
    case PartKind::kExcelSheet:
      // Sheet text counts only inside an inline string, so cached values in t elements outside
      // "is" are ignored.
      return textDepth_ > 0 && containerDepth_ > 0;
    case PartKind::kOdfContent:
      // ODF text counts anywhere inside text:p or text:h, since spans and links nest inside them.
      return containerDepth_ > 0;
    case PartKind::kXhtml:
    case PartKind::kOtherXml:
    case PartKind::kPlainText:
      return true;
    case PartKind::kNone:
      return false;
  }
  return false;
}

void ParagraphCollector::StartElement(std::string_view name, std::string_view count) {
  const std::string_view local = LocalName(name);
  ++depth_;
  switch (kind_) {
    case PartKind::kWordText:
    case PartKind::kSlideText:
      StartWord(local);
      break;
    case PartKind::kExcelSharedStrings:
    case PartKind::kExcelSheet:
      // Shared strings group runs under "si", and sheets under "is"; each group flushes, so it
      // becomes its own line.
      if (local == (kind_ == PartKind::kExcelSheet ? "is" : "si")) {
        Flush();
        ++containerDepth_;
      } else if (local == "t") {
        ++textDepth_;
      } else if (local == "rPh" || local == "phoneticPr") {
        ++skipDepth_;  // the reading aid of East Asian text, not the text itself
      }
      break;
    case PartKind::kOdfContent:
      // office:body records its depth, and its direct child names the document kind: in
      // office:document-content > office:body > office:text, body is depth 2 and text is depth 3,
      // giving kOdt. The first kind found stays.
      if (local == "body" && Prefix(name) == "office") {
        bodyDepth_ = depth_;
      } else if (depth_ == bodyDepth_ + 1 && bodyDepth_ > 0 && !kindSeen_) {
        if (local == "text") kindSeen_ = DocumentKind::kOdt;
        if (local == "spreadsheet") kindSeen_ = DocumentKind::kOds;
        if (local == "presentation") kindSeen_ = DocumentKind::kOdp;
      }
      StartOdf(local, count);
      break;
    case PartKind::kCoreProperties:
    case PartKind::kOdfMeta:
      if (local == "title") ++textDepth_;
      break;
    case PartKind::kXhtml:
      StartXhtml(AsciiLower(local));
      break;
    case PartKind::kOtherXml:
    case PartKind::kPlainText:
      Flush();
      break;
    case PartKind::kNone:
      break;
  }
}

void ParagraphCollector::EndElement(std::string_view name) {
  const std::string_view local = LocalName(name);
  if (depth_ > 0) --depth_;
  // Leaving office:body resets bodyDepth_, so a later element at the same depth is not taken as
  // its child.
  if (depth_ < bodyDepth_) bodyDepth_ = -1;
  switch (kind_) {
    case PartKind::kWordText:
    case PartKind::kSlideText:
      EndWord(local);
      break;
    case PartKind::kExcelSharedStrings:
    case PartKind::kExcelSheet:
      if (local == (kind_ == PartKind::kExcelSheet ? "is" : "si")) {
        Flush();
        containerDepth_ = std::max(0, containerDepth_ - 1);
      } else if (local == "t") {
        textDepth_ = std::max(0, textDepth_ - 1);
      } else if (local == "rPh" || local == "phoneticPr") {
        skipDepth_ = std::max(0, skipDepth_ - 1);
      }
      break;
    case PartKind::kOdfContent:
      EndOdf(local);
      break;
    case PartKind::kCoreProperties:
    case PartKind::kOdfMeta:
      if (local == "title") {
        Flush();
        textDepth_ = std::max(0, textDepth_ - 1);
      }
      break;
    case PartKind::kXhtml:
      EndXhtml(AsciiLower(local));
      break;
    case PartKind::kOtherXml:
    case PartKind::kPlainText:
      Flush();
      break;
    case PartKind::kNone:
      break;
  }
}

// Word's and PowerPoint's paragraphs: w:p / a:p, text in w:t / a:t.
void ParagraphCollector::StartWord(std::string_view local) {
  if (local == "p") {
    Flush();
  } else if (local == "t") {
    ++textDepth_;
  } else if (local == "tabs" || local == "instrText" || local == "delText") {
    // A paragraph's tab stops are w:tab elements too; field codes and deleted text are not shown.
    ++skipDepth_;
  } else if (local == "tab" && skipDepth_ == 0) {
    // The tab goes through Append directly, not through the Collecting check, so it counts even
    // outside w:t.
    Append("\t");
  } else if (local == "br" || local == "cr") {
    // A break inside field codes or deleted text does not split the visible paragraph.
    if (skipDepth_ == 0) Flush();
  }
}

void ParagraphCollector::EndWord(std::string_view local) {
  if (local == "p") {
    Flush();
  } else if (local == "t") {
    textDepth_ = std::max(0, textDepth_ - 1);
  } else if (local == "tabs" || local == "instrText" || local == "delText") {
    skipDepth_ = std::max(0, skipDepth_ - 1);
  }
}

// OpenDocument: text:p and text:h hold the text, white space collapses, text:s, text:tab and text:line-break
// stand for what they name.
void ParagraphCollector::StartOdf(std::string_view local, std::string_view count) {
  if (local == "p" || local == "h") {
    Flush();
    ++containerDepth_;
  } else if (containerDepth_ == 0) {
    return;
  } else if (local == "s") {
    unsigned spaces = 1;
    // from_chars leaves spaces untouched when count is empty or not a number, so a bare text:s
    // stands for one space; c="0" gives 1 and c="500" gives 64.
    std::from_chars(count.data(), count.data() + count.size(), spaces);
    line_.append(std::clamp(spaces, 1u, kMaxSpaces), ' ');
  } else if (local == "tab") {
    Append("\t");
  } else if (local == "line-break") {
    Flush();
  }
}

void ParagraphCollector::EndOdf(std::string_view local) {
  if (local == "p" || local == "h") {
    Flush();
    containerDepth_ = std::max(0, containerDepth_ - 1);
  }
}

void ParagraphCollector::StartXhtml(std::string_view local) {
  if (local == "script" || local == "style") {
    ++skipDepth_;
  } else if (IsXhtmlBlock(local) || local == "br") {
    Flush();
  } else if ((local == "td" || local == "th") && !line_.empty()) {
    Append("\t");
  }
}

void ParagraphCollector::EndXhtml(std::string_view local) {
  if (local == "script" || local == "style") {
    skipDepth_ = std::max(0, skipDepth_ - 1);
  } else if (IsXhtmlBlock(local)) {
    Flush();
  }
}

void ParagraphCollector::Text(std::string_view text) {
  if (!Collecting()) return;
  if (kind_ == PartKind::kOdfContent || kind_ == PartKind::kXhtml || kind_ == PartKind::kOtherXml) {
    AppendCollapsed(text);
  } else {
    Append(text);
  }
}

void ParagraphCollector::Append(std::string_view text) {
  line_ += text;
  // Once the line reaches kMaxLineBytes, the part before Utf8CutPoint goes out, and the rest stays
  // to join the text that follows.
  if (line_.size() < kMaxLineBytes) return;
  const std::size_t cut = Utf8CutPoint(line_, kMaxLineBytes);
  EmitCleanLine(std::string_view(line_).substr(0, cut), lines_);
  line_.erase(0, cut);
}

// Runs of white space read as one space, the way ODF and HTML show them.
void ParagraphCollector::AppendCollapsed(std::string_view text) {
  std::string collapsed;
  collapsed.reserve(text.size());
  // Starting from the line's last byte lets a run of white space split across two Text calls
  // collapse to one space.
  bool lastSpace = !line_.empty() && line_.back() == ' ';
  for (const char c : text) {
    if (IsSpace(c)) {
      if (!lastSpace) collapsed += ' ';
      lastSpace = true;
    } else {
      collapsed += c;
      lastSpace = false;
    }
  }
  Append(collapsed);
}

void ParagraphCollector::Flush() {
  std::string_view line = line_;
  // Collapsing kinds trim blanks, CR and LF at both ends; Word, Excel and plain text keep theirs.
  if (kind_ == PartKind::kOdfContent || kind_ == PartKind::kXhtml || kind_ == PartKind::kOtherXml) {
    const std::size_t first = line.find_first_not_of(" \t\r\n");
    line = first == std::string_view::npos ? std::string_view() : line.substr(first);
    const std::size_t last = line.find_last_not_of(" \t\r\n");
    line = line.substr(0, last == std::string_view::npos ? 0 : last + 1);
  }
  EmitCleanLine(line, lines_);
  line_.clear();
}

// kindSeen_ survives, so a kind already shown is kept across a lost stretch.
void ParagraphCollector::Forget() {
  line_.clear();
  depth_ = 0;
  textDepth_ = 0;
  containerDepth_ = 0;
  skipDepth_ = 0;
  bodyDepth_ = -1;
}

}  // namespace orlamo::documents
