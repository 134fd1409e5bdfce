// cavetap: the game's command line.
//   cavetap                 play on the saved game in the default place
//   cavetap console [...]   the console driver, on simulated time (--help lists its commands)
//   cavetap check-texts     list every text missing in some language
//   cavetap assets DIR      write every picture and every sound of the game into DIR
//   cavetap art-sheet FILE  every picture of the game on one sheet, for review
//   cavetap icon SIZE FILE  the game's icon, SIZE pixels square, as a PNG
//   cavetap export | import | backups | restore   the save commands (commands/save_commands.h)
//   cavetap simulate [...]  the balance simulator
//   cavetap --help | --version
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "art/art_library.h"
#include "art/art_sheet.h"
#include "art/png.h"
#include "audio/sound_library.h"
#include "commands/save_commands.h"
#include "balance/simulate_command.h"
#include "console/console_driver.h"
#include "engine/constants.h"
#include "engine/parallel.h"
#include "desktop/folder_cloud_saves.h"
#include "desktop/game_window.h"
#include "desktop/sdl_audio.h"
#include "desktop/sqlite_store.h"
#include "desktop/store_location.h"
#include "desktop/store_lock.h"
#include "lang/game_texts.h"
#include "scene/game_data.h"
#include "scene/game_scene.h"
#include "sim/asking_cloud_saves.h"
#include "sim/service_stand_ins.h"
#include "sim/simulated_ad_service.h"
#include "view/art_sprites.h"
#include "view/fonts.h"
#include "view/layout_book.h"
#include "view/layout_mark.h"

namespace {

void PrintUsage(std::ostream& out) {
  out << "usage: cavetap [--store PATH] [--cloud FOLDER] [--window WxH] [--fullscreen]\n"
         "               [--renderer software|accelerated] [--frame-times FILE]\n"
         "       cavetap console [--store PATH] [--seed N] [--clock YYYY-MM-DDTHH:MM:SS] "
         "[--screen WxH] [--cloud FOLDER] [--audio]\n"
         "       cavetap check-texts\n"
         "       cavetap assets DIR\n"
         "       cavetap art-sheet FILE.png\n"
         "       cavetap icon SIZE FILE.png\n"
         "       cavetap simulate --hours H --strategy greedy|idle|active|patient [--taps-per-second T]\n"
         "                        [--videos] [--csv FILE] [--svg FILE] [--seed N]\n"
      << cavetap::SaveCommandsUsage() << "       cavetap --help | --version\n"
         "The game's data is read from $CAVETAP_DATA_DIR, else from data/ beside the program, else from\n"
         "share/games/cavetap/ beside the program's folder, else from the folder it was built for; now from\n"
      << cavetap::GameData::DefaultFolder().string() << ".\n";
}

// A command line the game does not understand: the usage on standard error, status 2.
int Usage() {
  PrintUsage(std::cerr);
  return 2;
}

int CheckTexts() {
  const auto folder = cavetap::GameData::DefaultFolder() / "lang";
  const auto texts = cavetap::TextTables::Load(folder);
  const auto problems =
      texts.Problems(cavetap::GameTexts::NeededTextNames(), cavetap::GameTexts::NeededCountWordNames());
  for (const std::string& problem : problems) std::cout << problem << '\n';
  if (problems.empty()) std::cout << "All texts are there in every language.\n";
  return problems.empty() ? 0 : 1;
}

std::optional<cavetap::ArtLibrary> OpenArt(std::string& error) {
  return cavetap::ArtLibrary::Open(cavetap::GameData::DefaultFolder(), cavetap::ArtLibrary::DefaultCacheFolder(), error);
}

int ArtSheet(const std::string& file) {
  std::string error;
  auto art = OpenArt(error);
  const auto data = art ? cavetap::GameData::Load(cavetap::GameData::DefaultFolder(), error) : std::nullopt;
  std::vector<std::string> names;
  if (data) {
    for (int k = 0; k < 188; ++k) names.push_back(data->texts["mon" + std::to_string(k + 1)][0]);
  }
  const auto sheet = data ? cavetap::MakeArtSheet(*art, names, error) : std::nullopt;
  if (!sheet || !cavetap::art::WritePng(file, *sheet, error)) {
    std::cerr << "cavetap: " << error << '\n';
    return 1;
  }
  return 0;
}

// The game's icon (the sprite game_icon), drawn afresh at SIZE x SIZE pixels.
int WriteIcon(const std::string& size, const std::string& file) {
  constexpr int kSmallest = 16, kLargest = 1024;
  int pixels = 0;
  const bool digits = !size.empty() && size.size() <= 4 && size.find_first_not_of("0123456789") == std::string::npos;
  if (digits) pixels = std::stoi(size);
  if (!digits || pixels < kSmallest || pixels > kLargest) {
    std::cerr << "cavetap: the icon's size is a whole number of pixels from " << kSmallest << " to " << kLargest << ", not \""
              << size << "\"\n";
    return 2;
  }
  std::string error;
  auto art = OpenArt(error);
  const auto icon = art ? art->Render("game_icon", pixels, pixels, error) : std::nullopt;
  if (!icon || !cavetap::art::WritePng(file, *icon, error)) {
    std::cerr << "cavetap: " << error << '\n';
    return 1;
  }
  return 0;
}

// Every picture as DIR/NAME.png at its largest drawn size, every sound as DIR/NAME.wav.
int WriteAssets(const std::string& dir) {
  std::string error;
  auto art = OpenArt(error);
  if (!art || !art->WriteAll(dir, error) || !cavetap::WriteSoundAssets(cavetap::GameData::DefaultFolder(), dir, error)) {
    std::cerr << "cavetap: " << error << '\n';
    return 1;
  }
  return 0;
}

}  // namespace

// Takes the window's own options (--window WxH, --fullscreen, --renderer) out of the arguments.
bool TakeWindowOptions(std::vector<std::string>& arguments, cavetap::WindowOptions& window, std::string& error) {
  for (std::size_t i = 0; i < arguments.size();) {
    if (arguments[i] == "--fullscreen") {
      window.fullscreen = true;
      arguments.erase(arguments.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (arguments[i] == "--renderer") {
      const auto choice = i + 1 < arguments.size() ? cavetap::ParseRendererChoice(arguments[i + 1]) : std::nullopt;
      if (!choice) {
        error = "--renderer takes software or accelerated";
        return false;
      }
      window.renderer = *choice;
      arguments.erase(arguments.begin() + static_cast<std::ptrdiff_t>(i),
                      arguments.begin() + static_cast<std::ptrdiff_t>(i + 2));
    } else if (arguments[i] == "--frame-times" && i + 1 < arguments.size()) {
      window.frameTimes = arguments[i + 1];
      arguments.erase(arguments.begin() + static_cast<std::ptrdiff_t>(i),
                      arguments.begin() + static_cast<std::ptrdiff_t>(i + 2));
    } else if (arguments[i] == "--window") {
      int width = 0, height = 0;
      char x = 0, rest = 0;
      if (i + 1 >= arguments.size() ||
          std::sscanf(arguments[i + 1].c_str(), "%d%c%d%c", &width, &x, &height, &rest) != 3 || x != 'x' ||
          width < 90 || height < 160 || width > 20000 || height > 20000) {
        error = "--window takes WIDTHxHEIGHT in pixels, such as 540x960";
        return false;
      }
      window.size = cavetap::ScreenSize{width, height};
      arguments.erase(arguments.begin() + static_cast<std::ptrdiff_t>(i),
                      arguments.begin() + static_cast<std::ptrdiff_t>(i + 2));
    } else {
      i += 1 + (arguments[i].starts_with("--") && i + 1 < arguments.size() ? 1 : 0);
    }
  }
  return true;
}

// Every data file is checked before the saved game is touched: the layout is
// laid over a game in memory (every entry, binding and template checked, as the
// view lays it out; nothing is drawn), and a start it refuses writes nothing.
// The checks give the same answer for the same layout, data and program: once
// they passed, the mark they leave in the player's cache (options.layoutMarks)
// spares them, and the game in memory, until one of the three changes.
// `passed` is the digest of the layout that passed, checked now or before.
bool DataFilesHold(const cavetap::ConsoleOptions& options, const cavetap::GameData& data,
                   std::optional<std::uint64_t>& passed) {
  std::string error;
  std::optional<std::string> problem;
  auto layout = cavetap::LayoutBook::Load(cavetap::LayoutBook::DefaultFile(cavetap::GameData::DefaultFolder()), error);
  const auto mark = layout ? cavetap::LayoutMark::For(layout->digest(), data.digest) : std::nullopt;
  if (!layout) {
    problem = error;
  } else if (!mark || !mark->HeldBy(options.layoutMarks)) {
    cavetap::ConsoleOptions scratch;
    scratch.seed = options.seed;
    scratch.clock = options.clock;
    scratch.screen = options.screen;
    cavetap::ConsoleDriver game(scratch, data);
    problem = layout->Apply(game.engine().scene());
    game.engine().Quit();
    if (!problem && mark) {
      if (auto unkept = mark->Keep(options.layoutMarks)) {
        std::cerr << "cavetap: the mark that the layout passed its checks cannot be kept (" << *unkept
                  << "); the next launch checks it again\n";
      }
    }
  }
  // The fonts the view will draw with are there too (their faces open when first drawn).
  if (!problem && !cavetap::FontBook::Open(error)) problem = error;
  if (problem) std::cerr << "cavetap: " << *problem << '\n';
  if (!problem) passed = layout->digest();
  return !problem;
}

// Takes the saved game for this process alone, for the whole run; false, and
// why, when another game or command has it or it may not be read. Where no
// store can be kept at all the game plays on in memory (its log says why).
bool LockStore(cavetap::ConsoleOptions& options) {
  if (!options.store) return true;
  std::string error;
  cavetap::StoreLock::Refusal why{};
  auto lock = cavetap::StoreLock::Take(*options.store, error, &why);
  if (!lock) {
    if (why == cavetap::StoreLock::Refusal::NoPlace) return true;
    std::cerr << "cavetap: " << error << '\n';
    return false;
  }
  options.storeLock = std::make_shared<cavetap::StoreLock>(std::move(*lock));
  return true;
}

// The window's pictures, tunes and their makings come and go in blocks of
// megabytes. By default the C library raises its mapping threshold to the
// largest block freed and then keeps such blocks inside its heaps, where
// freed pages stay resident: a fixed threshold gives them back when they go.
void GiveBackLargeBlocks() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(cavetap::kOwnMappingBytes));
#endif
}

// Plays on the saved game in a window, on real time. `passed`: the digest of
// the layout that passed its checks against this data on this program.
int PlayInWindow(const cavetap::ConsoleOptions& options, cavetap::WindowOptions window, const cavetap::GameData& data,
                 std::optional<std::uint64_t> passed) {
  if (auto missing = cavetap::MissingDisplay()) {
    std::cerr << "cavetap: " << *missing << '\n';
    return 1;
  }
  std::string error;
  std::optional<cavetap::LayoutBook> layout;
  std::string artError;
  std::optional<cavetap::ArtLibrary> library;
  cavetap::Engine engine(
      cavetap::EngineServices{
          .store = [&](cavetap::Log& log) {
            if (!options.storeLock) return cavetap::SqliteStore::Open(*options.store, log);
            return cavetap::SqliteStore::Open(std::move(*options.storeLock), log);
          },
          .ads = [](cavetap::Log&) { return std::make_unique<cavetap::SimulatedAdService>(); },
          .cloud = [&](cavetap::Log& log) -> std::unique_ptr<cavetap::CloudSaves> {
            // The sign-in asks the player before the folder slot is used.
            return std::make_unique<cavetap::AskingCloudSaves>(
                std::make_unique<cavetap::FolderCloudSaves>(*options.cloud, &log));
          },
          .audio = [](cavetap::Log& log) { return cavetap::OpenDesktopAudio(cavetap::GameData::DefaultFolder(), log); }},
      cavetap::DeviceClock::FollowingSystem(),
      cavetap::EngineOptions{.seed = options.seed, .products = data.services.products});
  engine.AddScene([&data](cavetap::Scene& scene) {
    cavetap::BuildGameScene(scene, data);
    cavetap::AddServiceStandIns(scene, /*answersLoads=*/true);
  });
  // The layout and the pictures' recipes are read while the game is built.
  // Not before the services open: the sound's may start a process of the
  // session bus, forked from this one, and a fork taken while other threads
  // allocate can leave the allocator locked in the child, which then hangs
  // (seen under the address sanitizer), and the game with it.
  cavetap::Ahead layoutReading([&] {
    layout = cavetap::LayoutBook::Load(cavetap::LayoutBook::DefaultFile(cavetap::GameData::DefaultFolder()), error);
  });
  cavetap::Ahead artReading([&] { library = OpenArt(artError); });
  engine.audio().KeepPlays(false);  // nobody reads the record of plays here: it keeps none
  engine.Launch();
  layoutReading.Wait();
  if (!layout) {
    std::cerr << "cavetap: " << error << '\n';
    engine.Quit();
    return 1;
  }
  // The layout was checked whole before the saved game was opened, unless the
  // file changed since: then it is checked here, before the window opens.
  if (passed != layout->digest()) {
    if (auto problem = layout->Apply(engine.scene())) {
      std::cerr << "cavetap: " << *problem << '\n';
      engine.Quit();
      return 1;
    }
  }
  layout->TakeAsChecked();
  // The window's size and place are kept beside the saved game, not in it.
  window.geometryFile = options.store->parent_path() / "window.txt";
  std::unique_ptr<cavetap::ArtSprites> sprites;
  artReading.Wait();
  if (library) {
    sprites = std::make_unique<cavetap::ArtSprites>(std::move(*library), &engine.log());
  } else {
    std::cerr << "cavetap: the pictures cannot be read (" << artError << "); placeholders stand in for them\n";
  }
  const int status = cavetap::RunGameWindow(engine, *layout, window, error, sprites.get());
  if (status != 0) std::cerr << "cavetap: " << error << '\n';
  return status;
}

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() == 1 && arguments[0] == "--version") {
    std::cout << "cavetap " << CAVETAP_VERSION << '\n';
    return 0;
  }
  if (!arguments.empty() && arguments.front() == "check-texts") return arguments.size() == 1 ? CheckTexts() : Usage();
  if (!arguments.empty() && arguments.front() == "assets") return arguments.size() == 2 ? WriteAssets(arguments[1]) : Usage();
  if (!arguments.empty() && arguments.front() == "icon") return arguments.size() == 3 ? WriteIcon(arguments[1], arguments[2]) : Usage();
  if (!arguments.empty() && arguments.front() == "art-sheet") return arguments.size() == 2 ? ArtSheet(arguments[1]) : Usage();
  if (const auto status = cavetap::RunSaveCommand(arguments, std::cin, std::cout, std::cerr)) return *status;
  if (!arguments.empty() && arguments.front() == "simulate") {
    std::string error;
    const auto data = cavetap::GameData::Load(cavetap::GameData::DefaultFolder(), error);
    if (!data) {
      std::cerr << "cavetap: the game's data cannot be read: " << error << '\n';
      return 1;
    }
    return cavetap::RunSimulateCommand({arguments.begin() + 1, arguments.end()}, *data, std::cout, std::cerr);
  }
  bool playing = true;
  if (!arguments.empty() && arguments.front() == "console") {
    playing = false;
    arguments.erase(arguments.begin());
  }
  // "cavetap --help"; "cavetap console --help" also lists the console's commands.
  if (arguments.size() == 1 && (arguments.front() == "--help" || arguments.front() == "-h")) {
    PrintUsage(std::cout);
    if (!playing) std::cout << "\nThe console reads one command per line:\n\n" << cavetap::ConsoleDriver::HelpTable();
    return 0;
  }

  std::string error;
  cavetap::WindowOptions window;
  if (playing && !TakeWindowOptions(arguments, window, error)) {
    std::cerr << "cavetap: " << error << '\n';
    return Usage();
  }
  auto options = cavetap::ConsoleOptions::Parse(arguments, error);
  if (!options) {
    std::cerr << "cavetap: " << error << '\n';
    return Usage();
  }
  // Playing is on the player's own saved game, with the cloud save in a folder
  // (one a sync tool may carry between machines).
  if (playing && !options->store) options->store = cavetap::DefaultStorePath();
  if (playing && !options->cloud) options->cloud = cavetap::FolderCloudSaves::DefaultFolder();
  if (playing) {
    if (auto missing = cavetap::MissingDisplay()) {
      std::cerr << "cavetap: " << *missing << '\n';
      return 1;
    }
    GiveBackLargeBlocks();
  }
  // The saved game is this run's alone from before anything else starts.
  if (!LockStore(*options)) return 1;
  // Which renderer suits this display is found out while the game loads.
  cavetap::RendererProbe probe;
  if (playing && window.renderer == cavetap::RendererChoice::Automatic) {
    probe = cavetap::RendererProbe::Start();
    window.probe = &probe;
  }
  const auto data = cavetap::GameData::Load(cavetap::GameData::DefaultFolder(), error);
  if (!data) {
    std::cerr << "cavetap: the game's data cannot be read: " << error << '\n';
    return 1;
  }
  // The layout is checked when the player's cache holds no mark that it passed before.
  options->layoutMarks = cavetap::LayoutMark::DefaultFile();
  std::optional<std::uint64_t> passed;
  if (options->store && !DataFilesHold(*options, *data, passed)) return 1;
  if (playing) return PlayInWindow(*options, window, *data, passed);

  cavetap::ConsoleDriver driver(*options, *data);
  // The layout is checked whole before anything is played.
  if (auto problem = driver.CheckLayout()) {
    std::cerr << "cavetap: " << *problem << '\n';
    driver.engine().Quit();
    return 1;
  }
  const int status = driver.Run(std::cin, std::cout);
  // The input is over: the application quits the way it always does (its quit steps stamp the time).
  driver.engine().Quit();
  return status;
}
