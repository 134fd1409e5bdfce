// cavetap: the game's command line.
//   cavetap                 play on the saved game in the default place
//   cavetap console [...]   the console driver, on simulated time
#include <iostream>
#include <string>
#include <vector>

#include "console/console_driver.h"
#include "platform/store_location.h"

namespace {

int Usage() {
  std::cerr << "usage: cavetap [console] [--store PATH] [--seed N] [--clock YYYY-MM-DDTHH:MM:SS] "
               "[--screen WxH]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  bool playing = true;
  if (!arguments.empty() && arguments.front() == "console") {
    playing = false;
    arguments.erase(arguments.begin());
  }
  if (!arguments.empty() && (arguments.front() == "--help" || arguments.front() == "-h")) return Usage();

  std::string error;
  auto options = cavetap::ConsoleOptions::Parse(arguments, error);
  if (!options) {
    std::cerr << "cavetap: " << error << '\n';
    return Usage();
  }
  // Until the window arrives, playing means the console on the player's own saved game.
  if (playing && !options->store) options->store = cavetap::DefaultStorePath();

  cavetap::ConsoleDriver driver(*options);
  return driver.Run(std::cin, std::cout);
}
