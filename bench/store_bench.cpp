// The saved state's hot paths, each beside its peer in the same run: a
// property read (as every component does many times a frame) against a plain
// hash-map read, the same read just after a write (as every tap and tick
// does) against a map written and read, and the end-of-frame commit to the file on the device against
// the same SQL on raw SQLite.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <sqlite3.h>

#include "bench_support.h"
#include "desktop/sqlite_store.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "scene/game_scene.h"
#include "sim/simulated_services.h"
#include "state/data_controller.h"

namespace cavetap {
namespace {

// 2026-03-01 12:00:00 UTC.
constexpr Ticks kSomeMoment = kUnixEpochTicks + Ticks{1'772'366'400} * kTicksPerSecond;

// The game scene on an in-memory store, launched as the console launches it.
struct LaunchedGame {
  LaunchedGame() : engine(SimulatedServices(), DeviceClock::Simulated(kSomeMoment), {}) {
    engine.AddScene([](Scene& scene) { BuildGameScene(scene, bench::Data()); });
    engine.Launch();
  }
  DataController& data() { return *engine.scene().Find("DataController")->Get<DataController>(); }
  Engine engine;
};

// The peer of a property read: the same value under the same key in a plain
// hash map, looked up by the same kind of key.
struct PlainMap {
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  std::unordered_map<std::string, std::int64_t, Hash, std::equal_to<>> values;
  std::int64_t Get(std::string_view key) const { return values.find(key)->second; }
};

constexpr int kReadsPerBatch = 1000;

void BM_PropertyRead_Gold(benchmark::State& state) {
  LaunchedGame game;
  DataController& data = game.data();
  data.Gold = 123'456'789'012;  // kept as its decimal text
  game.engine.RunFrame();
  PlainMap map{{{"gold", 123'456'789'012}}};
  const char* key = "gold";
  bench::SideBySide(
      state, kReadsPerBatch, [&] { benchmark::DoNotOptimize(data.Gold.Get()); },
      [&] { benchmark::DoNotOptimize(map.Get(key)); });
}
BENCHMARK(BM_PropertyRead_Gold)->UseManualTime();

void BM_PropertyRead_Gem(benchmark::State& state) {
  LaunchedGame game;
  DataController& data = game.data();
  data.Gem = 1234;
  game.engine.RunFrame();
  PlainMap map{{{"gem", 1234}}};
  const char* key = "gem";
  bench::SideBySide(
      state, kReadsPerBatch, [&] { benchmark::DoNotOptimize(data.Gem.Get()); },
      [&] { benchmark::DoNotOptimize(map.Get(key)); });
}
BENCHMARK(BM_PropertyRead_Gem)->UseManualTime();

// What a frame does on every tap and tick: gold written, then read. Against a
// plain map that is written and read the same way.
void BM_PropertyReadAfterWrite_Gold(benchmark::State& state) {
  LaunchedGame game;
  DataController& data = game.data();
  PlainMap map{{{"gold", 0}}};
  const char* key = "gold";
  std::int64_t gold = 123'456'789'012, mapped = gold;
  bench::SideBySide(
      state, kReadsPerBatch,
      [&] {
        data.Gold = ++gold;
        benchmark::DoNotOptimize(data.Gold.Get());
      },
      [&] {
        map.values.find(key)->second = ++mapped;
        benchmark::DoNotOptimize(map.Get(key));
      });
}
BENCHMARK(BM_PropertyReadAfterWrite_Gold)->UseManualTime();

// The peer of a frame commit: the same statements on a connection of our own
// to a file of the same schema and settings, each prepared once.
class RawSqlite {
 public:
  explicit RawSqlite(const std::filesystem::path& file) {
    ok_ = sqlite3_open(file.c_str(), &db_) == SQLITE_OK &&
          Run("PRAGMA journal_mode=WAL") && Run("PRAGMA synchronous=NORMAL") &&
          Run("CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value) WITHOUT ROWID") &&
          Prepare("BEGIN IMMEDIATE", begin_) && Prepare("COMMIT", commit_) &&
          Prepare("INSERT INTO kv (key, kind, value) VALUES (?1, ?2, ?3) "
                  "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                  upsert_);
  }
  ~RawSqlite() {
    for (sqlite3_stmt* statement : {begin_, commit_, upsert_}) sqlite3_finalize(statement);
    sqlite3_close(db_);
  }
  bool ok() const { return ok_; }

  void Frame(std::int32_t n) {
    Step(begin_);
    Upsert("a", "int", [&] { sqlite3_bind_int(upsert_, 3, n); });
    Upsert("b", "float", [&] { sqlite3_bind_double(upsert_, 3, static_cast<float>(n)); });
    const std::string text = std::to_string(n);
    Upsert("c", "text", [&] { sqlite3_bind_text(upsert_, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC); });
    Step(commit_);
  }

 private:
  bool Run(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
  bool Prepare(const char* sql, sqlite3_stmt*& statement) {
    return sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) == SQLITE_OK;
  }
  void Step(sqlite3_stmt* statement) {
    sqlite3_step(statement);
    sqlite3_reset(statement);
  }
  template <typename Bind>
  void Upsert(const char* key, const char* kind, Bind bind) {
    sqlite3_bind_text(upsert_, 1, key, -1, SQLITE_STATIC);
    sqlite3_bind_text(upsert_, 2, kind, -1, SQLITE_STATIC);
    bind();
    Step(upsert_);
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  bool ok_ = false;
};

// A frame that changes three values, committed to a store file, against the
// same three writes in one transaction on raw SQLite.
void BM_FrameCommitSqlite(benchmark::State& state) {
  char folder[] = "/tmp/cavetap-bench-XXXXXX";
  if (mkdtemp(folder) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  {
    Log log;
    auto store = SqliteStore::Open(std::filesystem::path(folder) / "save.db", log);
    RawSqlite raw(std::filesystem::path(folder) / "raw.db");
    if (!store || !raw.ok()) {
      state.SkipWithError("no store");
    } else {
      std::int32_t n = 0, m = 0;
      bench::SideBySide(
          state, 100,
          [&] {
            ++n;
            store->SetInt("a", n);
            store->SetFloat("b", static_cast<float>(n));
            store->SetText("c", std::to_string(n));
            store->Commit();
          },
          [&] { raw.Frame(++m); });
    }
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FrameCommitSqlite)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cavetap

BENCHMARK_MAIN();
