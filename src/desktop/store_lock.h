// StoreLock: one game at a time on a saved game. Whoever plays on a store file,
// or rewrites it (an import, a restore), first takes its lock, a file named
// like the store with ".lock" added, locked for this process alone and holding
// its process id, and keeps it until the store is closed. A second game or
// command on the same file is refused and told who holds it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace cavetap {

class StoreLock {
 public:
  // The lock of the store at `store`, or nothing and why in `error`: another
  // process holds it ("... is in use by another cavetap (process 1234) ..."),
  // or the store or its lock cannot be opened (a permission, a folder in the
  // way). Nothing is created or moved when it is refused.
  // `why`, when given, says which of these it was: the store may be a good
  // one that a game must leave alone (InUse, Unreadable), or no store can be
  // kept there at all (NoPlace: a folder that cannot be made, no room for the lock).
  enum class Refusal { InUse, Unreadable, NoPlace };
  static std::optional<StoreLock> Take(const std::filesystem::path& store, std::string& error,
                                       Refusal* why = nullptr);

  StoreLock(StoreLock&& other) noexcept;
  StoreLock& operator=(StoreLock&& other) noexcept;
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;
  ~StoreLock();

  const std::filesystem::path& store() const { return store_; }
  static std::filesystem::path FileFor(const std::filesystem::path& store);

 private:
  StoreLock(std::filesystem::path store, int fd) : store_(std::move(store)), fd_(fd) {}
  std::filesystem::path store_;
  int fd_ = -1;
};

}  // namespace cavetap
