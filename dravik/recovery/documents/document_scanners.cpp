/*
 * Builds one reader for each document format over a shared sink, and fans every chunk of the disk,
 * then the end of the disk, out to all of them.
 */
#include "dravik/recovery/documents/document_scanners.h"

#include "dravik/recovery/documents/email_scanner.h"
#include "dravik/recovery/documents/gzip_scanner.h"
#include "dravik/recovery/documents/html_scanner.h"
#include "dravik/recovery/documents/pdf_scanner.h"
#include "dravik/recovery/documents/rtf_scanner.h"
#include "dravik/recovery/documents/zip_scanner.h"

namespace orlamo::documents {

// The readers are fed in this order for each chunk, so for a given chunk the sink hears from the
// zip reader first and the mail reader last.
DocumentScanners::DocumentScanners(DocumentSink &sink) {
  scanners_.push_back(MakeZipScanner(sink));
  scanners_.push_back(MakeGzipScanner(sink));
  scanners_.push_back(MakePdfScanner(sink));
  scanners_.push_back(MakeRtfScanner(sink));
  scanners_.push_back(MakeHtmlScanner(sink));
  scanners_.push_back(MakeEmailScanner(sink));
}

// Each reader gets the same offset and bytes and finds its own starts, so one byte may be seen by
// several readers.
void DocumentScanners::Feed(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  for (const std::unique_ptr<DocumentScanner> &scanner : scanners_) scanner->Feed(offset, bytes);
}

void DocumentScanners::Finish() {
  for (const std::unique_ptr<DocumentScanner> &scanner : scanners_) scanner->Finish();
}

}  // namespace orlamo::documents
