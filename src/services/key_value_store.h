// KeyValueStore: the persistent store of the saved state, text keys mapped to
// 32-bit integers, floats or texts. Reads are served from memory and see every
// write at once. Writes become durable together when the frame ends (Commit):
// one frame is one transaction, so a crash never keeps half of a purchase.
//
// This base class is the in-memory store; SqliteStore adds a file on disk.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace cavetap {

using StoredValue = std::variant<std::int32_t, float, std::string>;

// "int", "float" or "text".
std::string_view KindName(const StoredValue& value);

class KeyValueStore {
 public:
  KeyValueStore() = default;
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;
  virtual ~KeyValueStore() = default;

  // A read of a missing key, or of a key that holds another kind, returns the fallback.
  std::int32_t GetInt(std::string_view key, std::int32_t fallback) const;
  float GetFloat(std::string_view key, float fallback) const;
  std::string GetText(std::string_view key, std::string_view fallback) const;
  const StoredValue* Find(std::string_view key) const;

  // A reader's note of where its key stands, so that asking again skips the
  // hashing until the store's set of keys changes (a key added, all wiped).
  struct Lookup {
    const void* entry = nullptr;
    std::uint64_t keys = 0;  // the set of keys it was found in; 0: never looked up
  };
  // The key's value (null if missing) and the number of its last write, which
  // changes with every write of it: what a reader can keep a parse of.
  struct Found {
    const StoredValue* value;
    std::uint64_t write;
  };
  Found Find(std::string_view key, Lookup& lookup) const {
    if (lookup.keys != keys_) Relook(key, lookup);
    const auto* node = static_cast<const Node*>(lookup.entry);
    return node != nullptr ? Found{&node->second.value, node->second.write} : Found{nullptr, 0};
  }
  bool HasKey(std::string_view key) const { return Find(key) != nullptr; }

  void SetInt(std::string_view key, std::int32_t value) { Put(key, StoredValue{value}); }
  void SetFloat(std::string_view key, float value) { Put(key, StoredValue{value}); }
  void SetText(std::string_view key, std::string_view value) { Put(key, StoredValue{std::string(value)}); }
  // The same through a reader's note of where its key stands (no hashing while
  // it holds, and the text written over the old one in place); the number of the write.
  std::uint64_t SetText(std::string_view key, std::string_view value, Lookup& lookup);
  void Set(std::string_view key, StoredValue value) { Put(key, std::move(value)); }
  void DeleteAll();

  // Every key and value, sorted by key.
  std::vector<std::pair<std::string, StoredValue>> Sorted() const;
  // Rises with every change of the contents (every write, even of the value a
  // key held, and every wipe); reads and commits leave it. While it holds
  // still, Sorted() gives what it gave: a tool that watches the saved state
  // compares the contents only when it moved.
  std::uint64_t writes() const { return writeCount_; }
  std::size_t size() const { return values_.size(); }

  // Ends the frame: every write since the last commit becomes durable in one
  // transaction. If the device refuses, the writes stay pending for the next one.
  void Commit();
  bool hasPendingWrites() const { return wiped_ || !dirty_.empty(); }
  // True from a commit the device refused until one goes through again.
  bool commitsFailing() const { return commitsFailing_; }
  // Pushes everything committed all the way to the device.
  virtual void Sync() {}

  // Keeps a copy of everything committed so far among the store's backups, as
  // one of `kind` ("1min", "hourly", ...), noting the seconds of play it was
  // taken at (negative: not taken in play). Returns the copy's file, or an
  // empty path and why in `error`. A store kept in memory has no backups: it
  // returns an empty path and no error.
  virtual std::filesystem::path BackUp(std::string_view kind, double playSeconds, std::string& error) {
    (void)kind;
    (void)playSeconds;
    error.clear();
    return {};
  }

 protected:
  struct Write {
    const std::string* key;
    const StoredValue* value;
  };
  // Makes one frame's writes durable, after removing every key first if `wiped`.
  // Returns false if nothing of it was kept.
  virtual bool Persist(bool wiped, const std::vector<Write>& writes);
  // Fills the memory view without marking anything for writing.
  void Preload(std::string key, StoredValue value);

 private:
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  struct Entry {
    StoredValue value;
    bool dirty = false;
    std::uint64_t write = 0;  // which write set it, counting every write of the store
  };
  using Node = std::pair<const std::string, Entry>;
  // Finds the key again for a reader whose note is from another set of keys.
  void Relook(std::string_view key, Lookup& lookup) const;
  void Put(std::string_view key, StoredValue value);
  void MarkWritten(Node& node);

  std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>> values_;
  std::vector<std::pair<const std::string, Entry>*> dirty_;  // nodes of values_, which never move
  std::vector<Write> writes_;              // reused by every commit
  bool wiped_ = false;
  bool commitsFailing_ = false;
  std::uint64_t keys_ = 1;    // changes whenever a key is added or all are wiped
  std::uint64_t writeCount_ = 0;
};

// The store of tests and of the console's default game: nothing reaches a disk.
using MemoryStore = KeyValueStore;

}  // namespace cavetap
