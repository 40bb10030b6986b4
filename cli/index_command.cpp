/*
 * Prints the index of a thorough pass as a table on out. It reads the index from the folder,
 * reports unreadable lines on err without stopping, and prints either every row or, with a search
 * text, the rows whose run holds it, each followed by its matching lines. The exit status is 0
 * when rows were shown, 2 when the index could not be read, and 1 when a search matched nothing.
 */
#include "cli/index_command.h"

#include "cli/exit_status.h"
#include "cli/index_table.h"

namespace orlamo {
namespace {

// grep's convention: 1 when nothing was found.
constexpr int kExitNothingFound = 1;

}  // namespace

int RunIndexCommand(const std::string &destination, const std::string &grep, std::FILE *out, std::FILE *err) {
  // The folder gets a trailing slash, so "out" becomes "out/"; an empty destination stays empty.
  const std::string folder = destination.empty() || destination.back() == '/' ? destination : destination + "/";
  const IndexRead index = ReadIndex(folder);
  if (!index.error.empty()) {
    std::fprintf(err, "dravik-recover: %s\n", index.error.c_str());
    return kExitUsage;
  }
  // Lines that do not parse are reported with their part and line number, and the table is still
  // printed.
  for (const IndexRead::PassedOver &line : index.passedOver)
    std::fprintf(err, "dravik-recover: %s%s: line %llu is not an index line; passed over\n", folder.c_str(),
                 line.part.c_str(), static_cast<unsigned long long>(line.line));
  // The header is printed in both modes, even when the search finds nothing.
  std::fprintf(out, "%s\n", IndexTableHeader().c_str());
  if (grep.empty()) {
    for (const IndexRow &row : index.rows) std::fprintf(out, "%s\n", IndexTableLine(row).c_str());
    std::fprintf(out, "%zu runs\n", index.rows.size());
    return kExitCompleted;
  }
  const std::vector<GrepHit> hits = GrepRuns(folder, index.rows, grep);
  std::size_t runs = 0;
  for (std::size_t i = 0; i < hits.size(); ++i) {
    const GrepHit &hit = hits[i];
    // GrepRuns sorts hits by run offset and then by line, so all hits of one row are adjacent and
    // the row is printed once, before its first hit. For rows 4, 4, 7, rows 4 and 7 are printed
    // and runs ends at 2.
    if (i == 0 || hits[i - 1].row != hit.row) {
      std::fprintf(out, "%s\n", IndexTableLine(index.rows[hit.row]).c_str());
      ++runs;
    }
    std::fprintf(out, "    %s:%llu: %s\n", index.rows[hit.row].file.c_str(), static_cast<unsigned long long>(hit.line),
                 hit.text.c_str());
  }
  std::fprintf(out, "%zu runs hold \"%s\"\n", runs, grep.c_str());
  // Follows grep: 0 when some run matched, 1 when none did.
  return runs > 0 ? kExitCompleted : kExitNothingFound;
}

}  // namespace orlamo
