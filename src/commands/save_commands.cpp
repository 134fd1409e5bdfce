#include "commands/save_commands.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <iostream>
#include <istream>
#include <optional>
#include <ostream>

#include "cloud/cloud_record.h"
#include "cloud/save_file.h"
#include "desktop/backups.h"
#include "desktop/sqlite_store.h"
#include "desktop/store_location.h"
#include "engine/decimal.h"
#include "engine/engine.h"
#include "scene/game_data.h"
#include "scene/tuning.h"
#include "sim/simulated_services.h"
#include "state/data_controller.h"

namespace cavetap {
namespace fs = std::filesystem;
namespace {

struct Request {
  std::string command;
  std::vector<std::string> operands;
  fs::path store = DefaultStorePath();
  bool yes = false;
};

struct Streams {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
};

// The game's tuning: the rules of play (a saved game without gold holds a new
// game's) and the rows' highest levels. Read before any saved game is touched.
std::optional<Tuning> LoadTuning(std::ostream& err) {
  std::string error;
  auto tuning = Tuning::Load(GameData::DefaultFolder() / "tuning.jsonc", error);
  if (!tuning) err << "cavetap: the game's data cannot be read: " << error << '\n';
  return tuning;
}

// The saved game as the game itself sees it: its store in an engine of its own, with no scene.
class SavedGame {
 public:
  // On the store file under `lock`, for a command that rewrites it.
  SavedGame(StoreLock lock, const GameRules& rules)
      : engine_(SimulatedServices([this, &lock](Log& log) -> std::unique_ptr<KeyValueStore> {
                  auto store = SqliteStore::Open(std::move(lock), log);
                  opened_ = store != nullptr;
                  return store;
                }),
                DeviceClock::FollowingSystem()),
        data_(engine_, rules) {}
  // On a copy in memory of `keys`, for a command that only reads.
  SavedGame(const std::vector<std::pair<std::string, StoredValue>>& keys, const GameRules& rules)
      : engine_(SimulatedServices([&keys](Log&) {
                  auto store = std::make_unique<MemoryStore>();
                  for (const auto& [key, value] : keys) store->Set(key, value);
                  store->Commit();
                  return store;
                }),
                DeviceClock::FollowingSystem()),
        data_(engine_, rules) {}

  // False when the store file could not be opened and the game is only in memory.
  bool opened() const { return opened_; }
  DataController& data() { return data_; }
  KeyValueStore& store() { return engine_.store(); }
  // Commits what was written and pushes it to the disk; false if the device refused.
  bool Save() {
    engine_.store().Commit();
    if (engine_.store().hasPendingWrites()) return false;
    engine_.store().Sync();
    return true;
  }
  // Passes on what the store had to say (a damaged file set aside, a store it could not open).
  void ReportTo(std::ostream& err) {
    for (const auto& line : engine_.log().TakeLines()) err << FormatLogLine(line) << '\n';
  }

 private:
  bool opened_ = true;
  Engine engine_;
  DataController data_;
};

int Refuse(std::ostream& err, const std::string& message) {
  err << "error: " << message << '\n';
  return 1;
}

// The saved game's lock, or the refusal that says who holds it.
std::optional<StoreLock> LockStore(const fs::path& store, std::ostream& err) {
  std::string problem;
  auto lock = StoreLock::Take(store, problem);
  if (!lock) Refuse(err, problem + " (nothing was changed)");
  return lock;
}

// Opens the saved game under `lock`; nothing, and the refusal said, if the file cannot be opened.
std::unique_ptr<SavedGame> OpenSavedGame(StoreLock lock, const GameRules& rules, std::ostream& err) {
  const fs::path store = lock.store();
  auto game = std::make_unique<SavedGame>(std::move(lock), rules);
  game->ReportTo(err);
  if (!game->opened()) {
    Refuse(err, "the saved game " + store.string() + " cannot be opened; nothing was changed");
    return nullptr;
  }
  return game;
}

// What import and restore share once they hold the lock: opens the saved game,
// lets `confirm` look at it first (false: nothing is done), keeps a backup of
// it named for `reason`, makes `change` and writes the game. The backup, once
// the changed game is in the file and on the disk; nothing, with the refusal
// said, when any step fails or is declined, and then the game is as it was.
std::optional<fs::path> ReplaceSavedGame(StoreLock lock, const GameRules& rules, const char* reason, std::ostream& err,
                                         const std::function<bool(SavedGame&)>& confirm,
                                         const std::function<void(SavedGame&)>& change) {
  auto opened = OpenSavedGame(std::move(lock), rules, err);
  if (!opened) return std::nullopt;
  SavedGame& game = *opened;
  if (confirm && !confirm(game)) return std::nullopt;
  std::string problem;
  fs::path backup = game.store().BackUp(reason, -1, problem);
  if (backup.empty()) {
    Refuse(err, "the current game could not be backed up (" + problem + "); nothing was changed");
    return std::nullopt;
  }
  change(game);
  if (!game.Save()) {
    game.ReportTo(err);
    Refuse(err, "the saved game could not be written; it is as it was");
    return std::nullopt;
  }
  return backup;
}  // closed: the changed game is in the file and on the disk

SaveSummary SummaryOf(const DataController& data) {
  return Summarize(std::get<CloudRecord>(ParseCloudRecord(BuildCloudRecord(data))));
}

int Export(const Request& request, Streams io) {
  const fs::path file = request.operands[0];
  std::error_code error;
  if (fs::symlink_status(request.store, error).type() == fs::file_type::not_found) {
    return Refuse(io.err, "there is no saved game at " + request.store.string());
  }
  const auto tuning = LoadTuning(io.err);
  if (!tuning) return 1;
  // Only read: the file is opened read-only and, whatever it holds, left as it is.
  std::string problem;
  const auto keys = SqliteStore::ReadKeys(request.store, problem);
  if (!keys) {
    return Refuse(io.err, "the saved game " + request.store.string() + " cannot be read (" + problem +
                              "); it is left as it is");
  }
  SavedGame game(*keys, tuning->rules);
  const std::string text = SaveFileText(BuildCloudRecord(game.data()));
  if (const auto problem = WriteFileWhole(file, text)) {
    return Refuse(io.err, file.string() + ": " + *problem);
  }
  const SaveSummary summary = SummaryOf(game.data());
  io.out << "Saved the game (" << FormatN0(summary.gold) << " gold, " << FormatN0(summary.gems) << " gems, "
         << summary.caves << " of 9 caves open) to " << file.string() << ".\n";
  return 0;
}

template <typename T>
void ShowChange(std::ostream& out, const char* what, T now, T then) {
  out << "  " << what << ": " << FormatN0(now);
  if (now == then) out << " (unchanged)\n";
  else out << " -> " << FormatN0(then) << '\n';
}

bool Agrees(std::istream& in) {
  std::string answer;
  if (!std::getline(in, answer)) return false;
  answer.erase(std::remove_if(answer.begin(), answer.end(), [](unsigned char c) { return std::isspace(c); }),
               answer.end());
  std::transform(answer.begin(), answer.end(), answer.begin(), [](unsigned char c) { return std::tolower(c); });
  return answer == "y" || answer == "yes";
}

int Import(const Request& request, Streams io) {
  const fs::path file = request.operands[0];
  const auto tuning = LoadTuning(io.err);
  if (!tuning) return 1;
  std::string problem;
  const auto bytes = ReadFileWhole(file, problem);
  if (!bytes) return Refuse(io.err, file.string() + ": " + problem);
  auto read = ReadSaveFile(*bytes, tuning->RecordLimits());
  if (const auto* refused = std::get_if<SaveFileError>(&read)) {
    return Refuse(io.err, file.string() + ": " + refused->message + "; nothing was changed");
  }
  const CloudRecord& record = std::get<CloudRecord>(read);

  // The saved game is this command's alone from before it is read until the new one is in place.
  auto lock = LockStore(request.store, io.err);
  if (!lock) return 1;
  const auto confirm = [&](SavedGame& game) {
    const SaveSummary now = SummaryOf(game.data()), then = Summarize(record);
    io.out << "Loading " << file.string() << " over the saved game in " << request.store.string() << ":\n";
    ShowChange(io.out, "gold", now.gold, then.gold);
    ShowChange(io.out, "gems", now.gems, then.gems);
    ShowChange(io.out, "caves", now.caves, then.caves);
    ShowChange(io.out, "characters bought", now.charactersBought, then.charactersBought);
    io.out << "Overwrite? [y/N] " << std::flush;
    if (request.yes) {
      io.out << "y (--yes)\n";
      return true;
    }
    // An answer typed at a terminal ends its own line; one read from a pipe does not.
    const bool typed = &io.in == &std::cin && ::isatty(STDIN_FILENO) == 1;
    const bool agreed = Agrees(io.in);
    if (!typed) io.out << '\n';
    if (!agreed) io.out << "Nothing was changed.\n";
    return agreed;
  };
  const auto backup = ReplaceSavedGame(std::move(*lock), tuning->rules, "before-import", io.err, confirm,
                                       [&](SavedGame& game) { ApplyCloudRecord(game.data(), record); });
  if (!backup) return 1;
  io.out << "Loaded " << file.string() << ". The game before it is kept as " << backup->string() << ".\n";
  return 0;
}

int ListBackups(const Request& request, Streams io) {
  const Backups backups(request.store);
  const auto copies = backups.List();
  if (copies.empty()) io.err << "There are no backups in " << backups.folder().string() << " yet.\n";
  for (const Backups::Copy& copy : copies) io.out << Backups::Describe(copy) << '\n';
  return 0;
}

int Restore(const Request& request, Streams io) {
  const auto tuning = LoadTuning(io.err);
  if (!tuning) return 1;
  // The saved game and its backups are this command's alone until it is done.
  auto lock = LockStore(request.store, io.err);
  if (!lock) return 1;
  const auto number = ParseInt32(request.operands[0]);
  const auto copies = Backups(request.store).List();
  if (!number || *number < 1 || *number > static_cast<std::int32_t>(copies.size())) {
    return Refuse(io.err, "there is no backup number " + request.operands[0] + " (\"cavetap backups\" lists " +
                              std::to_string(copies.size()) + "); nothing was changed");
  }
  const Backups::Copy& copy = copies[static_cast<std::size_t>(*number - 1)];
  std::string problem;
  const auto keys = SqliteStore::ReadKeys(copy.file, problem);
  if (!keys) return Refuse(io.err, "backup " + copy.file.string() + " cannot be read (" + problem + "); nothing was changed");

  const auto backup = ReplaceSavedGame(std::move(*lock), tuning->rules, "before-restore", io.err, nullptr,
                                       [&](SavedGame& game) {
                                         game.store().DeleteAll();
                                         for (const auto& [key, value] : *keys) game.store().Set(key, value);
                                       });
  if (!backup) return 1;
  io.out << "Restored backup " << *number << " (" << copy.file.string() << "). The game before it is kept as "
         << backup->string() << ".\n";
  return 0;
}

struct Command {
  const char* name;
  std::size_t operands;
  bool takesYes;
  const char* usage;
  int (*run)(const Request&, Streams);
};

constexpr Command kCommands[] = {
    {"export", 1, false, "cavetap export FILE [--store PATH]", Export},
    {"import", 1, true, "cavetap import FILE [--store PATH] [--yes]", Import},
    {"backups", 0, false, "cavetap backups [--store PATH]", ListBackups},
    {"restore", 1, false, "cavetap restore N [--store PATH]", Restore},
};

}  // namespace

std::string SaveCommandsUsage() {
  std::string usage;
  for (const Command& command : kCommands) usage += std::string("       ") + command.usage + "\n";
  return usage;
}

std::optional<int> RunSaveCommand(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out,
                                  std::ostream& err) {
  if (arguments.empty()) return std::nullopt;
  const auto command = std::find_if(std::begin(kCommands), std::end(kCommands),
                                    [&](const Command& each) { return arguments[0] == each.name; });
  if (command == std::end(kCommands)) return std::nullopt;

  Request request;
  request.command = arguments[0];
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--store" && i + 1 < arguments.size()) {
      request.store = arguments[++i];
    } else if (argument == "--yes" && command->takesYes) {
      request.yes = true;
    } else if (argument.starts_with("--") || request.operands.size() == command->operands) {
      err << "cavetap: " << (argument == "--store" ? "--store needs a value" : "unknown argument " + argument) << '\n'
          << "usage: " << command->usage << '\n';
      return 2;
    } else {
      request.operands.push_back(argument);
    }
  }
  if (request.operands.size() != command->operands) {
    err << "usage: " << command->usage << '\n';
    return 2;
  }
  return command->run(request, Streams{in, out, err});
}

}  // namespace cavetap
