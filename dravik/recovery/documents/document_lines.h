#pragma once
// The lines a reader makes, sent to the document it has open.

#include <string_view>

#include "dravik/recovery/documents/document_sink.h"
#include "dravik/recovery/documents/part_text.h"

namespace orlamo::documents {

class DocumentLines final : public LineSink {
 public:
  explicit DocumentLines(DocumentSink &sink) : sink_(sink) {}
  void SetDocument(DocumentId id) { id_ = id; }
  void Line(std::string_view line) override { sink_.DocumentLine(id_, line); }

 private:
  DocumentSink &sink_;
  DocumentId id_ = 0;
};

}  // namespace orlamo::documents
