/*
 * Turns the words of a command line into simulation options, runs the simulation and prints its
 * report, with optional CSV and SVG output. RunSimulateCommand parses first, then opens the output
 * files, then calls Simulate, and writes the files last, so bad arguments and unwritable paths end
 * the command before a long run. The report goes to `out`; progress, warnings and errors go to
 * `err`.
 */
#include "balance/simulate_command.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>

#include "balance/pacing_plot.h"
#include "engine/decimal.h"

namespace cavetap {
namespace {

// The error text for --hours spells this limit out as 100000, so the two must change together.
constexpr double kMostHours = 100000;

// Play time as hours:minutes:seconds, with the fraction of a second dropped. 3725.9 becomes 3725,
// which gives 1:02:05. Hours are neither padded nor wrapped into days.
std::string Clock(double seconds) {
  const auto whole = static_cast<std::int64_t>(seconds);
  char text[48];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(whole / 3600),
                static_cast<long long>(whole / 60 % 60), static_cast<long long>(whole % 60));
  return text;
}

std::string Hours(double hours) {
  std::ostringstream text;
  text << hours;
  return text.str();
}

}  // namespace

const char* const kSimulateUsage =
    "usage: cavetap simulate --hours H --strategy greedy|idle|active|patient [--taps-per-second T] [--videos]\n"
    "                        [--csv FILE] [--svg FILE] [--seed N]\n";

// Walks the words in pairs of flag and value, in whatever order they come; a repeated flag keeps
// its last value. `error` is set just before each empty return and left alone on success.
std::optional<SimulateArguments> SimulateArguments::Parse(const std::vector<std::string>& arguments,
                                                          std::string& error) {
  SimulateArguments parsed;
  bool hours = false, strategy = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& flag = arguments[i];
    // Handled before the check for a following word, because this flag takes no value and may
    // stand last.
    if (flag == "--videos") {
      parsed.simulation.videos = true;
      continue;
    }
    if (i + 1 >= arguments.size()) {
      error = flag.starts_with("--") ? flag + " needs a value" : "unknown argument " + flag;
      return std::nullopt;
    }
    const std::string& value = arguments[++i];
    if (flag == "--hours") {
      const auto number = ParseDouble(value);
      // `!(x > 0)` also refuses NaN, which `x <= 0` would let through.
      if (!number || !(*number > 0) || *number > kMostHours) {
        error = "--hours takes a number of hours above 0 and at most 100000";
        return std::nullopt;
      }
      parsed.simulation.hours = *number;
      hours = true;
    } else if (flag == "--strategy") {
      const auto chosen = ParseStrategy(value);
      if (!chosen) {
        error = "--strategy is greedy, idle, active or patient";
        return std::nullopt;
      }
      parsed.simulation.strategy = *chosen;
      strategy = true;
    } else if (flag == "--taps-per-second") {
      const auto number = ParseDouble(value);
      // At 30 taps a second Simulate taps on every second frame of its 60-a-second grid.
      if (!number || !(*number > 0) || *number > 30) {
        error = "--taps-per-second takes a number above 0 and at most 30";
        return std::nullopt;
      }
      parsed.simulation.tapsPerSecond = *number;
    } else if (flag == "--seed") {
      const auto seed = ParseInt64(value);
      // Read as 64 bits so that 4294967296 is seen and refused instead of wrapping to 0; the cast
      // below then loses nothing.
      if (!seed || *seed < 0 || *seed > UINT32_MAX) {
        error = "--seed takes a whole number from 0 to 4294967295";
        return std::nullopt;
      }
      parsed.simulation.seed = static_cast<std::uint32_t>(*seed);
    } else if (flag == "--csv") {
      parsed.csv = value;
    } else if (flag == "--svg") {
      parsed.svg = value;
    } else {
      error = "unknown option " + flag;
      return std::nullopt;
    }
  }
  // SimulationOptions has defaults for both, so the parsed values can't tell whether the flags
  // were given; the two bools can.
  if (!hours || !strategy) {
    error = "--hours and --strategy are needed";
    return std::nullopt;
  }
  return parsed;
}

std::string FormatReport(const SimulationReport& report) {
  std::ostringstream out;
  for (int cave = 0; cave < kStageCount; ++cave) {
    // A cave that never opened has no time and gets no line. Caves count from 0 here and from 1 in
    // the text.
    if (report.caveSeconds[cave]) out << "cave " << cave + 1 << ' ' << Clock(*report.caveSeconds[cave]) << '\n';
  }
  for (const auto& milestone : report.milestones) {
    out << "at " << Hours(milestone.hours) << "h gold-per-second " << milestone.goldPerSecond << " gold-per-tap "
        << milestone.goldPerClick << '\n';
  }
  return out.str();
}

// The values must stay in the order of the header's column names.
void WriteCsv(const SimulationReport& report, std::ostream& out) {
  out << "minute,gold,gold_per_second,gold_per_tap,caves,purchases,rows_at_top\n";
  for (const SimulationSample& row : report.minutes) {
    out << row.minute << ',' << row.gold << ',' << row.goldPerSecond << ',' << row.goldPerClick << ',' << row.caves
        << ',' << row.purchases << ',' << row.rowsAtTop << '\n';
  }
}

// Returns 0 on success, 1 when a file can't be opened or written, and 2 for arguments that don't
// parse. Help is recognised only as the sole argument.
int RunSimulateCommand(const std::vector<std::string>& arguments, const GameData& data, std::ostream& out,
                       std::ostream& err) {
  if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
    out << kSimulateUsage;
    return 0;
  }
  std::string error;
  const auto parsed = SimulateArguments::Parse(arguments, error);
  if (!parsed) {
    err << "cavetap simulate: " << error << '\n' << kSimulateUsage;
    return 2;
  }
  // Files that cannot be written are found out before the run, not after it.
  std::ofstream csv, svg;
  for (auto [path, file] : {std::pair{&parsed->csv, &csv}, std::pair{&parsed->svg, &svg}}) {
    if (!*path) continue;
    // Truncating empties an existing file before the run starts. Binary mode keeps the line ends
    // as plain "\n" on platforms that would translate them.
    file->open(**path, std::ios::binary | std::ios::trunc);
    if (!*file) {
      err << "cavetap simulate: cannot write " << **path << '\n';
      return 1;
    }
  }

  using Clock = std::chrono::steady_clock;
  // Within this function Clock now means the steady clock and hides the formatting function above.
  // A steady clock keeps the elapsed time right if the system time is changed during the run.
  const auto start = Clock::now();
  bool shownProgress = false;
  const double total = parsed->simulation.hours;
  auto lastShown = start;
  // Simulate calls this at each full simulated hour. `seconds` is play time, while `elapsed` is
  // the real time the run has taken.
  const auto report = Simulate(parsed->simulation, data, [&](double seconds) {
    const auto now = Clock::now();
    const std::chrono::duration<double> elapsed = now - start;
    // Only on runs over a second, and a few times a second at most.
    if (elapsed.count() < 1 || now - lastShown < std::chrono::milliseconds(250)) return;
    lastShown = now;
    // The carriage return redraws the same line. Both numbers only grow, so the new text covers
    // the old one.
    err << "\rsimulating: " << static_cast<long long>(seconds / 3600) << " of " << total << " hours, "
        << static_cast<long long>(elapsed.count()) << " s" << std::flush;
    shownProgress = true;
  });
  const std::chrono::duration<double> elapsed = Clock::now() - start;
  // Erases the progress line, and only if one was drawn, so short runs send no control codes to
  // `err`.
  if (shownProgress) err << "\r\033[K" << std::flush;

  out << FormatReport(report);
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", elapsed.count());
  out << "simulated " << Hours(report.simulatedHours) << " hours in " << seconds << " s\n";
  // Only a warning: the exit status stays 0.
  if (report.refusedPurchases > 0) {
    err << "cavetap simulate: the game refused " << report.refusedPurchases << " planned purchases\n";
  }
  if (parsed->csv) WriteCsv(report, csv);
  if (parsed->svg) {
    std::string title = std::string(StrategyName(parsed->simulation.strategy));
    // The idle player never taps, so a rate in its title would mean nothing.
    if (parsed->simulation.strategy != Strategy::Idle) title += ", " + Hours(parsed->simulation.tapsPerSecond) + " taps/s";
    if (parsed->simulation.videos) title += ", videos";
    WritePacingSvg(report, title, svg);
  }
  // Written data may still sit in the stream's buffer, so a full disk can first show at this
  // flush. Streams never opened are skipped.
  for (std::ofstream* file : {&csv, &svg}) {
    if (file->is_open() && !file->flush()) {
      err << "cavetap simulate: writing a file failed\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace cavetap
