// The command line's own options, run as the program itself.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "test_support.h"

namespace cavetap {
namespace {

// `status` is the exit code, or -1 when the program did not exit by itself, for example when a
// signal ended it.
struct Streams {
  int status;
  std::string out;
  std::string err;
};

// Runs the binary with `arguments` and no input, keeping its two streams apart.
Streams RunGame(const std::string& arguments) {
  // A pipe from popen carries only standard output, so standard error goes through a file, named
  // by process id to keep parallel runs apart.
  const std::string err = ::testing::TempDir() + "cavetap-command-line-" + std::to_string(::getpid()) + ".err";
  FILE* pipe = ::popen((std::string(CAVETAP_BINARY) + " " + arguments + " </dev/null 2>" + err).c_str(), "r");
  std::string out;
  char chunk[4096];
  while (std::size_t read = std::fread(chunk, 1, sizeof chunk, pipe)) out.append(chunk, read);
  // pclose waits for the program to end, so the error file is complete when it is read below.
  const int status = ::pclose(pipe);
  std::string errors;
  if (FILE* file = std::fopen(err.c_str(), "r")) {
    char buffer[4096];
    while (std::size_t read = std::fread(buffer, 1, sizeof buffer, file)) errors.append(buffer, read);
    std::fclose(file);
  }
  std::remove(err.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, errors};
}

TEST(CommandLine, HelpAndVersionGoToStandardOutput) {
  for (const char* help : {"--help", "-h", "console --help"}) {
    SCOPED_TRACE(help);
    const auto run = RunGame(help);
    EXPECT_EQ(run.status, 0);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // output begins with the usage.
    EXPECT_EQ(run.out.rfind("usage: cavetap", 0), 0u) << run.out;
    EXPECT_EQ(run.err, "");
  }
  const auto version = RunGame("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("cavetap ") + CAVETAP_VERSION_TEXT + "\n");
  EXPECT_EQ(version.err, "");
}

TEST(CommandLine, AnUnknownOptionShowsTheUsageOnStandardErrorAndExitsTwo) {
  // The cases include two options that each work alone but not together, and an option whose value
  // is left out.
  for (const char* wrong : {"--bogus", "console --bogus 1", "--help --version", "check-texts extra", "--store"}) {
    SCOPED_TRACE(wrong);
    const auto run = RunGame(wrong);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("usage: cavetap"), std::string::npos) << run.err;
  }
  // The reason has to come first, ahead of the usage text.
  EXPECT_EQ(RunGame("--bogus").err.rfind("cavetap: unknown option --bogus\n", 0), 0u);
  EXPECT_EQ(RunGame("console --seed").err.rfind("cavetap: --seed needs a value\n", 0), 0u);
}

}  // namespace
}  // namespace cavetap
