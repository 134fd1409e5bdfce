/*
 * Guards a store with an flock on a file beside it. Take checks that the store can be read, makes
 * its folder, opens the lock file and locks it without waiting, then writes its process id there,
 * which Holder reads back for a process that is refused. The StoreLock returned owns the
 * descriptor, and closing that lets the lock go; the lock file itself stays behind.
 */
#include "desktop/store_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/decimal.h"

namespace cavetap {
namespace fs = std::filesystem;
namespace {

std::string Reason(int code) { return std::generic_category().message(code); }

// "(process 1234)" from what the holder wrote in the lock, or nothing when it is unreadable.
std::string Holder(int fd) {
  char text[32] = {};
  const ssize_t read = ::pread(fd, text, sizeof text - 1, 0);
  // Nothing is read when the holder has the lock but has not written its id yet; the message then
  // names no process.
  if (read <= 0) return {};
  std::string_view digits(text, static_cast<std::size_t>(read));
  while (!digits.empty() && (digits.back() == '\n' || digits.back() == ' ')) digits.remove_suffix(1);
  const auto pid = ParseInt32(digits);
  if (!pid || *pid <= 0) return {};
  return " (process " + std::to_string(*pid) + ")";
}

}  // namespace

fs::path StoreLock::FileFor(const fs::path& store) {
  fs::path lock = store;
  lock += ".lock";
  return lock;
}

std::optional<StoreLock> StoreLock::Take(const fs::path& store, std::string& error, Refusal* why) {
  Refusal ignored;
  Refusal& refusal = why != nullptr ? *why : ignored;
  // A saved game this user may not read is not a damaged one: it is left alone.
  const bool there = ::faccessat(AT_FDCWD, store.c_str(), F_OK, AT_EACCESS) == 0;
  // A missing store passes, but EACCES on the way to it leaves unknown whether one exists, so that
  // counts as unreadable too.
  if ((there && ::faccessat(AT_FDCWD, store.c_str(), R_OK, AT_EACCESS) != 0) || (!there && errno == EACCES)) {
    error = "the saved game " + store.string() + " cannot be opened: " + Reason(errno);
    refusal = Refusal::Unreadable;
    return std::nullopt;
  }
  std::error_code folderError;
  if (store.has_parent_path() && !fs::is_directory(store.parent_path(), folderError)) {
    fs::create_directories(store.parent_path(), folderError);
    if (folderError) {
      error = "the saved game " + store.string() + " cannot be kept: its folder cannot be made (" +
              folderError.message() + ")";
      refusal = Refusal::NoPlace;
      return std::nullopt;
    }
  }
  const fs::path file = FileFor(store);
  // No O_TRUNC here: the file may carry the id of a holder that this call is about to be refused
  // by. O_CLOEXEC keeps a program started later from inheriting the descriptor, and the lock with
  // it.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    error = "the saved game " + store.string() + " cannot be locked (" + file.string() + ": " + Reason(errno) + ")";
    refusal = Refusal::NoPlace;
    return std::nullopt;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved at once, since the calls below may change errno.
    const int code = errno;
    if (code == EWOULDBLOCK) {
      error = "the saved game " + store.string() + " is in use by another cavetap" + Holder(fd) + "; close it first";
      refusal = Refusal::InUse;
    } else {
      refusal = Refusal::NoPlace;
      error = "the saved game " + store.string() + " cannot be locked (" + file.string() + ": " + Reason(code) + ")";
    }
    ::close(fd);
    return std::nullopt;
  }
  const std::string pid = std::to_string(::getpid()) + "\n";
  // Emptied first, or a shorter id would leave digits of a longer one behind: 99 written over
  // 12345 would leave a stray 45 on the next line.
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
    // The lock holds all the same; only the name of its holder is missing.
  }
  return StoreLock(store, fd);
}

// The source's -1 makes its destructor skip the close, so one object alone owns the descriptor.
StoreLock::StoreLock(StoreLock&& other) noexcept : store_(std::move(other.store_)), fd_(other.fd_) { other.fd_ = -1; }

StoreLock& StoreLock::operator=(StoreLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    store_ = std::move(other.store_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

StoreLock::~StoreLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace cavetap
