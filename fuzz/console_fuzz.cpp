// Fuzzes the console driver: any bytes, read as command lines, must be taken
// or refused with a clear error, never crash the game; and a line answered
// with "error:" must change nothing, which the saved state shows: `dump` after
// it prints what it printed before.
//
// With clang: cmake -DCAVETAP_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ builds a
// libFuzzer target over the instrumented game; with g++ the same file builds
// a replayer of the files (or folders) named on its command line.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  cavetap::ConsoleDriver game(cavetap::fuzz::Options(), cavetap::fuzz::Data());
  cavetap::fuzz::DumpWatch saved(game);
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A screenshot writes a file wherever it is told: not something to hand to a fuzzer.
    if (line.find("screenshot") != std::string_view::npos) continue;

    saved.NoteBefore();
    std::ostringstream answer;
    game.Execute(line, answer);
    if (answer.str().starts_with("error:") && saved.ChangedSinceBefore()) {
      std::fprintf(stderr, "a refused command changed the saved state: %.*s\n%s", static_cast<int>(line.size()),
                   line.data(), answer.str().c_str());
      std::abort();
    }
  }
  return 0;
}
