// Fuzzes the saved game on disk: any bytes, as the store's SQLite file, must
// open as a saved game, be set aside as a damaged one, or be refused with a
// message; then the game plays on it, quits and starts again, and never
// crashes whatever values the file held.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fuzz_support.h"

namespace {

// A folder of this process's own, emptied for every input.
const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "cavetap-fuzz-store-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return std::filesystem::path(pattern);
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::filesystem::path& folder = Folder();
  for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry.path());
  const std::filesystem::path store = folder / "store.db";
  std::ofstream(store, std::ios::binary).write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));

  cavetap::ConsoleOptions options = cavetap::fuzz::Options();
  options.store = store;
  {
    cavetap::ConsoleDriver game(options, cavetap::fuzz::Data());
    std::istringstream script("frames 90\ndump\ntap 540 960\ncall InstateManager.GroundUnlock1\nquit\nstart\nframes 2\n");
    std::ostringstream out;
    game.Run(script, out);
  }
  return 0;
}
