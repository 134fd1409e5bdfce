// A run of the game's own program that a test talks to while it runs: its
// standard input and output are pipes, its standard error goes to a file. For
// the tests where two programs meet on one saved game.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace cavetap::testing {

class RunningProgram {
 public:
  // Starts `program` with `arguments`, with `environment` ("NAME=VALUE") added to
  // the test's own; standard error is kept in `errFile`.
  RunningProgram(const std::string& program, const std::vector<std::string>& arguments, std::filesystem::path errFile,
                 const std::vector<std::string>& environment = {})
      : errFile_(std::move(errFile)) {
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], STDIN_FILENO);
      ::dup2(out[1], STDOUT_FILENO);
      const int err = ::open(errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (err >= 0) ::dup2(err, STDERR_FILENO);
      for (const std::string& setting : environment) ::putenv(const_cast<char*>(setting.c_str()));
      std::vector<char*> argv{const_cast<char*>(program.c_str())};
      for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
      argv.push_back(nullptr);
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    in_ = in[1];
    out_ = out[0];
  }
  ~RunningProgram() {
    if (in_ >= 0) ::close(in_);
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
  }
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  pid_t pid() const { return pid_; }
  void Send(std::string_view text) {
    while (!text.empty()) {
      const ssize_t wrote = ::write(in_, text.data(), text.size());
      if (wrote <= 0) return;
      text.remove_prefix(static_cast<std::size_t>(wrote));
    }
  }
  void CloseInput() {
    if (in_ >= 0) ::close(in_);
    in_ = -1;
  }
  // Everything printed until `wanted` has appeared (and no more than that read
  // so far), or until the output ends. A program that says nothing for a whole
  // minute counts as ended, so a broken game fails the test instead of hanging it.
  std::string ReadUntil(std::string_view wanted) {
    while (seen_.find(wanted) == std::string::npos) {
      pollfd ready{out_, POLLIN, 0};
      if (::poll(&ready, 1, 60'000) <= 0) break;
      char chunk[4096];
      const ssize_t got = ::read(out_, chunk, sizeof chunk);
      if (got <= 0) break;
      seen_.append(chunk, static_cast<std::size_t>(got));
    }
    return seen_;
  }
  // Closes its input and waits for it to end: its exit status, or -1 if a signal ended it.
  int Wait() {
    CloseInput();
    ReadUntil(std::string(1, '\0'));  // drains the output to its end
    int status = 0;
    ::waitpid(pid_, &status, 0);
    reaped_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string err() const {
    std::ifstream in(errFile_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::filesystem::path errFile_;
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  bool reaped_ = false;
  std::string seen_;
};

}  // namespace cavetap::testing
