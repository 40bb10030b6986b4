/*
 * Checks the texts a pass shows when it ends and after each block. It fills a PassState with
 * chosen totals and compares what ClosingReportText, UpdateElapsed and BlockStatusLines return, in
 * English and five other languages.
 */
#include "dravik/recovery/pass_report.h"

#include <gtest/gtest.h>

#include "common/message_table.h"

namespace orlamo {
namespace {

// Only the two byte totals are set. Aborted is negated into the completed flag, and the folder is
// fixed as /r/ so the expected strings can spell out the path.
std::string Report(double text, double document, bool aborted, int language) {
  PassState state;
  state.textBytes = text;
  state.documentBytes = document;
  return ClosingReportText(state, !aborted, "/r/", language);
}

struct ReportCase {
  const char *name;
  double text;
  double document;
  bool aborted;
  const char *expected;
};

// Totals are whole kilobytes rounded down, so 500 bytes is 0 KB and 5000 bytes is 4 kb. In these
// cases the path appears only when a rounded total is above zero. 3e12 bytes gives 2929687500 KB,
// past 2^31.
TEST(ClosingReport, FormFollowsTotalsAndAbortedFlag) {
  const ReportCase cases[] = {
      {"nothing found", 0, 0, false, "Process completed. 0 KB text and 0 kb .doc saved "},
      {"500 bytes of text", 500, 0, false, "Process completed. 0 KB text and 0 kb .doc saved "},
      {"a kilobyte of text", 1024, 0, false, "Process completed. 1 KB text and 0 kb .doc saved in the path /r/"},
      {"documents only", 0, 5000, false, "Process completed. 0 KB text and 4 kb .doc saved in the path /r/"},
      {"stopped early", 900, 100, true, "Process aborted!. 0 KB text and 0 kb saved"},
      {"stopped late", 10240, 2047, true, "Process aborted!. 10 KB text and 1 kb .doc saved in the path /r/"},
      {"past 2^31 kB", 3e12, 0, false,
       "Process completed. 2929687500 KB text and 0 kb .doc saved in the path /r/"},
  };
  for (const ReportCase &c : cases)
    EXPECT_EQ(Report(c.text, c.document, c.aborted, kEnglish), c.expected) << c.name;
}

TEST(ClosingReport, SixLanguages) {
  const char *completed[] = {
      "Process completed. 2 KB text and 3 kb .doc saved in the path /r/",
      "Le processus a accompli.  2 KBS de textes et 3 KBS de doc sauvé dans le chemin /r/",
      "Prozeß führte durch.  2 KBS Text und 3 KBS doc gespeichert im Weg /r/",
      "Il processo ha completato.  2 Kb di testo e 3 Kb di doc conservato nel percorso /r/",
      "Proceso terminado.  2 KB de texto y 3 KB de doc ahorrado en la trayectoria /r/",
      "Process terminat. 2 KB text and 3 kb .doc s-a recuperat in directorul /r/",
  };
  const char *aborted[] = {
      "Process aborted!. 0 KB text and 0 kb saved",
      "Le processus s'est interrompu.  0 KBS de textes et 0 KBS doc sauvé",
      "Prozeß unterbrochen.  0 KBS Text und 0 KBS doc gespeichert",
      "Processo interrotto. 0 Kb di testo e 0 Kb conservato",
      "El proceso interrumpió.  0 KB de texto y 0 KB ahorrado",
      "Process terminat. 0 KB text and 0 kb recuperat",
  };
  // The tables are indexed by language minus one, so the six constants must run consecutively from
  // kEnglish, which must equal one.
  for (int language = kEnglish; language <= kRomanian; ++language) {
    EXPECT_EQ(Report(2048, 3072, false, language), completed[language - 1]);
    EXPECT_EQ(Report(0, 0, true, language), aborted[language - 1]);
  }
}

TEST(BlockStatus, ElapsedTimeIsSplitAndRightAligned) {
  PassState state;
  state.startTime = 100;
  // 3725 seconds after the start is 3600 + 120 + 5, which is 1 hour, 2 minutes and 5 seconds, each
  // printed two places wide.
  UpdateElapsed(state, 100 + 3725);
  EXPECT_EQ(state.hours, 1);
  EXPECT_EQ(state.minutes, 2);
  EXPECT_EQ(state.seconds, 5);
  state.textBytes = 2047;
  state.documentBytes = 1024 * 70;
  // The totals on the state do not appear in the result; only the caller's lines sit between the
  // sector line and the time line.
  EXPECT_EQ(BlockStatusLines(state, 4000000000LL, {"txt recovered: 1 KB"}, kEnglish),
            (std::vector<std::string>{"Current sector 4000000000", "txt recovered: 1 KB", "Time elapsed:  1: 2: 5"}));
  EXPECT_EQ(BlockStatusLines(state, 100, {}, kRomanian),
            (std::vector<std::string>{"Procent 100", "Timpul scurs:  1: 2: 5"}));
}

}  // namespace
}  // namespace orlamo
