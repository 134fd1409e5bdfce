// The window's own options on the command line: --window WxH and --fullscreen.
#include <gtest/gtest.h>

#include "test_support.h"

namespace cavetap {
namespace {

// Display variables and SDL's driver choice are removed, so the outcome does not depend on the
// desktop the tests run under. The arguments are pasted in as text, so one case can hold several
// options.
testing::ProgramRun Play(const std::string& arguments) {
  // No display: a well-formed command line gets as far as saying so.
  return testing::RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + std::string(CAVETAP_BINARY) +
                             " --store /nonexistent/store.db " + arguments);
}

// The exit status tells the outcomes apart: 1 when the options were accepted and the run failed
// later, 2 when the command line was refused.
TEST(WindowOptions, ASizeIsWidthByHeightAndFullscreenTakesNoValue) {
  for (const char* good : {"--window 540x960", "--window 1080x1920 --fullscreen", "--fullscreen"}) {
    const auto run = Play(good);
    EXPECT_EQ(run.status, 1) << good;
    EXPECT_NE(run.output.find("cavetap console"), std::string::npos) << good << ": " << run.output;
  }
  // 10x10 has the right shape, so it has to be refused for its value; the others lack a part, add
  // one or carry a sign.
  for (const char* bad : {"--window", "--window 540", "--window 540x", "--window x960", "--window 10x10",
                          "--window 540x960x2", "--window -540x960"}) {
    const auto run = Play(bad);
    EXPECT_EQ(run.status, 2) << bad;
    EXPECT_NE(run.output.find("--window takes WIDTHxHEIGHT"), std::string::npos) << bad << ": " << run.output;
  }
}

TEST(WindowOptions, TheRendererIsSoftwareOrAccelerated) {
  for (const char* good : {"--renderer software", "--renderer accelerated", "--window 540x960 --renderer software"}) {
    const auto run = Play(good);
    EXPECT_EQ(run.status, 1) << good;
    EXPECT_NE(run.output.find("cavetap console"), std::string::npos) << good << ": " << run.output;
  }
  // The value must match exactly: a capital letter or an empty value is refused like an unknown
  // name.
  for (const char* bad : {"--renderer", "--renderer opengl", "--renderer Software", "--renderer ''"}) {
    const auto run = Play(bad);
    EXPECT_EQ(run.status, 2) << bad;
    EXPECT_NE(run.output.find("--renderer takes software or accelerated"), std::string::npos) << bad << ": " << run.output;
  }
}

}  // namespace
}  // namespace cavetap
