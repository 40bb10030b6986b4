#pragma once
// Runs a program with its output captured in files, for the end-to-end tests.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"

extern char **environ;

namespace orlamo::testing {

struct ProgramResult {
  int status = -1;  // exit status, or 128 + signal
  std::string out;
  std::string err;
};

class ProgramRun {
 public:
  // Starts `argv` with stdin from /dev/null and stdout, stderr into files.
  ProgramRun(const std::vector<std::string> &argv, const TempDir &scratch, std::vector<std::string> env = {})
      : outPath_(scratch.File("stdout")), errPath_(scratch.File("stderr")) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char *> args;
    for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    for (char **e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    std::vector<char *> envp;
    for (const std::string &e : env) envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);
    if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }

  pid_t Pid() const { return pid_; }
  std::string ErrSoFar() const { return ReadFileBytes(errPath_); }

  // True once the program has ended (or never started).
  bool Ended() {
    if (pid_ <= 0 || reaped_) return true;
    reaped_ = waitpid(pid_, &raw_, WNOHANG) == pid_;
    return reaped_;
  }

  ProgramResult Wait() {
    ProgramResult result;
    if (pid_ > 0 && !reaped_) reaped_ = waitpid(pid_, &raw_, 0) == pid_;
    if (reaped_) result.status = WIFEXITED(raw_) ? WEXITSTATUS(raw_) : 128 + WTERMSIG(raw_);
    result.out = ReadFileBytes(outPath_);
    result.err = ReadFileBytes(errPath_);
    return result;
  }

 private:
  std::string outPath_;
  std::string errPath_;
  pid_t pid_ = -1;
  bool reaped_ = false;
  int raw_ = 0;
};

inline ProgramResult RunProgram(const std::vector<std::string> &argv, const TempDir &scratch,
                                std::vector<std::string> env = {}) {
  ProgramRun run(argv, scratch, std::move(env));
  return run.Wait();
}

// Waits until `marker` shows on the program's error output, then interrupts
// it with SIGINT. False when the program ended first.
inline bool InterruptOnceUnderWay(ProgramRun &run, const std::string &marker) {
  while (run.ErrSoFar().find(marker) == std::string::npos && !run.Ended())
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return !run.Ended() && ::kill(run.Pid(), SIGINT) == 0;
}

// The last line of a program's output.
inline std::string LastLine(const std::string &text) {
  std::string trimmed = text;
  while (!trimmed.empty() && trimmed.back() == '\n') trimmed.pop_back();
  const std::size_t newline = trimmed.rfind('\n');
  return newline == std::string::npos ? trimmed : trimmed.substr(newline + 1);
}

}  // namespace orlamo::testing
