// cavetap: the game's command line.
//   cavetap                 play on the saved game in the default place
//   cavetap console [...]   the console driver, on simulated time (--help lists its commands)
//   cavetap check-texts     list every text missing in some language
//   cavetap assets DIR      write every sound of the game into DIR
//   cavetap export | import | backups | restore   the save commands (commands/save_commands.h)
//   cavetap simulate [...]  the balance simulator
//   cavetap --help | --version
#include <iostream>
#include <string>
#include <vector>

#include "audio/sound_library.h"
#include "commands/save_commands.h"
#include "balance/simulate_command.h"
#include "console/console_driver.h"
#include "desktop/folder_cloud_saves.h"
#include "desktop/store_location.h"
#include "lang/local_manage.h"
#include "scene/game_data.h"

namespace {

void PrintUsage(std::ostream& out) {
  out << "usage: cavetap [console] [--store PATH] [--seed N] [--clock YYYY-MM-DDTHH:MM:SS] "
         "[--screen WxH] [--cloud FOLDER]\n"
         "       cavetap check-texts\n"
         "       cavetap assets DIR\n"
         "       cavetap simulate --hours H --strategy greedy|idle|active|patient [--taps-per-second T]\n"
         "                        [--videos] [--csv FILE] [--svg FILE] [--seed N]\n"
      << cavetap::SaveCommandsUsage() << "       cavetap --help | --version\n"
         "The game's data is read from $CAVETAP_DATA_DIR, else from "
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
      texts.Problems(cavetap::LocalManage::NeededTextNames(), cavetap::LocalManage::NeededCountWordNames());
  for (const std::string& problem : problems) std::cout << problem << '\n';
  if (problems.empty()) std::cout << "All texts are there in every language.\n";
  return problems.empty() ? 0 : 1;
}

int WriteAssets(const std::string& dir) {
  std::string error;
  if (!cavetap::WriteSoundAssets(cavetap::GameData::DefaultFolder(), dir, error)) {
    std::cerr << "cavetap: " << error << '\n';
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() == 1 && arguments[0] == "--version") {
    std::cout << "cavetap " << CAVETAP_VERSION << '\n';
    return 0;
  }
  if (!arguments.empty() && arguments.front() == "check-texts") return arguments.size() == 1 ? CheckTexts() : Usage();
  if (!arguments.empty() && arguments.front() == "assets") return arguments.size() == 2 ? WriteAssets(arguments[1]) : Usage();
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
  auto options = cavetap::ConsoleOptions::Parse(arguments, error);
  if (!options) {
    std::cerr << "cavetap: " << error << '\n';
    return Usage();
  }
  const auto data = cavetap::GameData::Load(cavetap::GameData::DefaultFolder(), error);
  if (!data) {
    std::cerr << "cavetap: the game's data cannot be read: " << error << '\n';
    return 1;
  }
  // Until the window arrives, playing means the console on the player's own saved game.
  if (playing && !options->store) options->store = cavetap::DefaultStorePath();
  // ...and the cloud save in a folder (one a sync tool may carry between machines).
  if (playing && !options->cloud) options->cloud = cavetap::FolderCloudSaves::DefaultFolder();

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
