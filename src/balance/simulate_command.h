// The `cavetap simulate` command: runs the balance simulator and prints when
// each cave opened, the income at 1, 10, 100 and 1000 hours and how long the
// run took; optionally writes one CSV row per simulated minute and the pacing
// plot as SVG. A progress line goes to standard error on runs over a second.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "balance/simulation.h"

namespace cavetap {

struct GameData;

struct SimulateArguments {
  SimulationOptions simulation;
  std::optional<std::string> csv;
  std::optional<std::string> svg;

  // Reads "--hours H --strategy S [--taps-per-second T] [--videos] [--csv FILE] [--svg FILE] [--seed N]".
  static std::optional<SimulateArguments> Parse(const std::vector<std::string>& arguments, std::string& error);
};

extern const char* const kSimulateUsage;

// The report's lines as the command prints them (without the timing line).
std::string FormatReport(const SimulationReport& report);
// The CSV file: a header, then one row per simulated minute.
void WriteCsv(const SimulationReport& report, std::ostream& out);

// Runs the command; the exit status.
int RunSimulateCommand(const std::vector<std::string>& arguments, const GameData& data, std::ostream& out,
                       std::ostream& err);

}  // namespace cavetap
