// Fuzzes the console driver: any bytes, read as command lines, must be taken
// or refused with a clear error, never crash the game or corrupt its state.
//
// With clang: cmake -DCAVETAP_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ builds a
// libFuzzer target; with g++ the same file builds a replayer that runs the
// files named on its command line.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "console/console_driver.h"
#include "scene/game_data.h"

namespace {

const cavetap::GameData& Data() {
  static const cavetap::GameData data = [] {
    std::string error;
    return std::move(*cavetap::GameData::Load(cavetap::GameData::DefaultFolder(), error));
  }();
  return data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  cavetap::ConsoleOptions options;
  options.clock = cavetap::ParseLocalIso("2026-03-01T12:00:00");
  cavetap::ConsoleDriver game(options, Data());
  std::istringstream in(std::string(reinterpret_cast<const char*>(bytes), size));
  std::ostringstream out;
  game.Run(in, out);
  return 0;
}
