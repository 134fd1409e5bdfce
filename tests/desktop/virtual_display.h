// VirtualDisplay: an X server of the test's own (Xvfb) for tests of the real
// window. Xvfb picks a free display number itself and reports it, so tests
// running side by side never meet on one display.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace cavetap::testing {

class VirtualDisplay {
 public:
  // Whether Xvfb and xdotool are installed (scripts/setup.sh installs them).
  static bool Available() { return std::system("command -v Xvfb >/dev/null && command -v xdotool >/dev/null") == 0; }

  VirtualDisplay() {
    int report[2];
    if (pipe(report) != 0) return;
    server_ = fork();
    if (server_ == 0) {
      close(report[0]);
      const std::string fd = std::to_string(report[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "720x1280x24", "-nolisten", "tcp", nullptr);
      _exit(127);
    }
    close(report[1]);
    // Xvfb writes the display's number and a newline once it takes clients.
    std::string number;
    char c = 0;
    while (server_ > 0 && read(report[0], &c, 1) == 1 && c != '\n') number += c;
    close(report[0]);
    if (!number.empty()) name_ = ":" + number;
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  ~VirtualDisplay() {
    if (server_ <= 0) return;
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
  }

  // ":N", or empty when the server did not start.
  const std::string& name() const { return name_; }

 private:
  pid_t server_ = -1;
  std::string name_;
};

}  // namespace cavetap::testing
