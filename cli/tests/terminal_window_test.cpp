/*
 * Drives TerminalWindow through a fake clock and temporary files. It checks how the window paces
 * status output, redraws a status box in place, routes messages and reports, and reads a yes/no
 * answer. Each test builds a Terminal, whose window writes to the out and err Streams and reads
 * the in Stream. Time passes between calls only by changing clockMs, and terminal or log behaviour
 * is chosen by the interactive flag.
 */
#include "cli/terminal_window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace orlamo {
namespace {

// A FILE the window writes to or reads from, and what ended up in it.
class Stream {
 public:
  // The typed input is written first and the file rewound, so the window reads it from the start.
  explicit Stream(const std::string &input = "") : file_(std::tmpfile()) {
    std::fputs(input.c_str(), file_);
    std::rewind(file_);
  }
  ~Stream() { std::fclose(file_); }
  std::FILE *File() { return file_; }
  // Flushes and rewinds before reading, because writes made through the same FILE may still be
  // buffered.
  std::string Text() {
    std::fflush(file_);
    std::rewind(file_);
    std::string text;
    for (int c; (c = std::fgetc(file_)) != EOF;) text += static_cast<char>(c);
    return text;
  }

 private:
  std::FILE *file_;
};

struct Terminal {
  explicit Terminal(bool interactive, bool yes = false, const std::string &typed = "") : in(typed) {
    TerminalOptions options;
    // The window reads the time from this lambda: clockMs milliseconds after the clock's epoch.
    // The lambda captures this, so the window must not outlive the Terminal.
    options.now = [this] { return TerminalOptions::Clock::time_point(std::chrono::milliseconds(clockMs)); };
    options.interactive = interactive;
    options.assumeYes = yes;
    options.out = out.File();
    options.err = err.File();
    options.in = in.File();
    window = std::make_unique<TerminalWindow>(options);
  }
  Stream out, err, in;
  long clockMs = 1000;
  // Declared last, so it is destroyed before the Streams close the files it uses and before
  // clockMs goes.
  std::unique_ptr<TerminalWindow> window;
};

// Status updates every 300 ms for 2.1 s: a log line at most once a second,
// a terminal redraw at most ten times a second, and the last one at the end.
TEST(TerminalWindow, StatusIsPacedAndTheLastOneShown) {
  Terminal log(false);
  // Updates come at 0, 300, ... 2100 ms. Update 0 is logged. The next one at least a second later
  // is update 4, at 1200 ms. Update 7, at 2100 ms, is under a second after that and comes out only
  // through FinishStatus.
  for (int n = 0; n <= 7; ++n, log.clockMs += 300) log.window->ShowStatusLines({std::to_string(n), "kB"});
  log.window->FinishStatus();
  EXPECT_EQ(log.err.Text(), "0 | kB\n4 | kB\n7 | kB\n");
  EXPECT_EQ(log.out.Text(), "");

  Terminal tty(true);
  // Steps are 40 ms, with at least 100 ms between redraws. Update 2, at 80 ms, is skipped; update
  // 3, at 120 ms, is drawn; and so on. Each later redraw of the one-line box first moves the
  // cursor up one line.
  for (int n = 0; n < 10; ++n, tty.clockMs += 40) tty.window->ShowStatusLines({std::to_string(n)});
  tty.window->FinishStatus();
  // Drawn at 0, 120, 240 and 360 ms; the last update is among them.
  EXPECT_EQ(tty.err.Text(), "\r\x1b[2K0\n\x1b[1A\r\x1b[2K3\n\x1b[1A\r\x1b[2K6\n\x1b[1A\r\x1b[2K9\n");
}

TEST(TerminalWindow, TerminalRedrawsTheBoxInPlace) {
  Terminal t(true);
  t.window->ShowStatusLines({"a", "b"});
  t.window->FinishStatus();  // nothing pending: draws nothing more
  // The clock has not moved. The second box goes over the first: the cursor moves up its two lines
  // and each line is cleared and rewritten.
  t.window->ShowStatusLines({"c", "d"});
  t.window->FinishStatus();
  EXPECT_EQ(t.err.Text(), "\r\x1b[2Ka\n\r\x1b[2Kb\n\x1b[2A\r\x1b[2Kc\n\r\x1b[2Kd\n");
}

TEST(TerminalWindow, MessagesAndReport) {
  Terminal t(false);
  t.window->ShowStatusLines({"Current sector 100"});
  // Same instant as the first update, so the once-a-second limit holds it back.
  t.window->ShowStatusLines({"Current sector 200"});
  EXPECT_EQ(t.window->ShowMessage("Tekvora OrlamoRecovery4", "Error writing file.", MessageButtons::kOk),
            MessageAnswer::kOk);
  // The report goes to stdout alone, while messages go to stderr as the title, a colon, then the
  // text.
  t.window->ShowReport("Process completed. 1 KB text and 0 kb .doc saved in the path /r/");
  // The held-back status comes out before the message that follows it.
  EXPECT_EQ(t.err.Text(), "Current sector 100\nCurrent sector 200\nTekvora OrlamoRecovery4: Error writing file.\n");
  EXPECT_EQ(t.out.Text(), "Process completed. 1 KB text and 0 kb .doc saved in the path /r/\n");
}

struct AnswerCase {
  const char *name;
  bool interactive;
  bool yes;
  const char *typed;
  MessageAnswer answer;
  bool refused;
};

TEST(TerminalWindow, StartQuestion) {
  const AnswerCase cases[] = {
      {"--yes", false, true, "", MessageAnswer::kYes, false},
      {"no terminal", false, false, "y\n", MessageAnswer::kNo, true},
      {"typed y", true, false, "y\n", MessageAnswer::kYes, false},
      {"typed oui", true, false, "oui\n", MessageAnswer::kYes, false},
      {"typed Ja", true, false, "Ja\n", MessageAnswer::kYes, false},
      {"typed da", true, false, "da\n", MessageAnswer::kYes, false},
      {"typed n", true, false, "n\n", MessageAnswer::kNo, false},
      {"just Enter", true, false, "\n", MessageAnswer::kNo, false},
      {"end of input", true, false, "", MessageAnswer::kNo, false},
  };
  // With no terminal and no --yes, the answer is No even when y was typed, and QuestionRefused
  // tells this apart from a typed no. Enter alone and end of input also give No.
  for (const AnswerCase &c : cases) {
    Terminal t(c.interactive, c.yes, c.typed);
    EXPECT_EQ(t.window->ShowMessage("Tekvora OrlamoRecovery", "Start recovery?", MessageButtons::kYesNo), c.answer)
        << c.name;
    EXPECT_EQ(t.window->QuestionRefused(), c.refused) << c.name;
    // The prompt is written only when the window really asks, that is, on a terminal without
    // --yes.
    const bool asked = c.interactive && !c.yes;
    EXPECT_EQ(t.err.Text(), asked ? "Tekvora OrlamoRecovery: Start recovery? [y/N] " : "") << c.name;
  }
}

}  // namespace
}  // namespace orlamo
