/*
 * Keeps each saved game as one plain file in a folder and answers requests about it through
 * callbacks. A request copies what it needs into a job; the worker runs the jobs one after
 * another, so a request made right after SignIn already sees its outcome. Open, Read and Commit
 * first pass through Refusal, which needs saved games switched on by Initialise and a successful
 * SignIn. Read and Commit also need the open Metadata that Open handed out. The file helpers
 * return error texts, which Failed logs and turns into a status.
 */
#include "desktop/folder_cloud_saves.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "desktop/store_location.h"
#include "engine/log.h"

namespace cavetap {
namespace {

namespace fs = std::filesystem;

// Temporary files are named "." + what they stand for + kTemporary + six random characters.
constexpr std::string_view kTemporary = ".tmp.";
constexpr std::size_t kLongestName = 100;

std::string Reason(int error) { return std::error_code(error, std::generic_category()).message(); }

// A name that is a plain file name: letters, digits, "_", "-" and "." but not first.
bool IsGameName(const std::string& name) {
  // Refusing a leading dot keeps out "." and "..", and keeps game names apart from the temporary
  // files, which all start with one. With "/" refused below as well, a name cannot lead out of the
  // folder.
  if (name.empty() || name.size() > kLongestName || name.front() == '.') return false;
  for (const char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                       c == '-' || c == '.';
    if (!plain) return false;
  }
  return true;
}

bool IsTemporary(const std::string& fileName) {
  if (fileName.empty() || fileName.front() != '.') return false;
  // Searches from the end because a game's own name may contain ".tmp.". For ".save1.tmp.a1B2c3"
  // the marker is at 6, and 6 + 5 + 6 is the whole length of 17.
  const std::size_t at = fileName.rfind(kTemporary);
  return at != std::string::npos && at > 0 && fileName.size() == at + kTemporary.size() + 6;
}

// Closes `fd` when it goes.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { Close(); }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now; false (with errno set) if the close failed.
  bool Close() {
    if (fd_ < 0) return true;
    // The number is forgotten before the close, so neither a second Close nor the destructor can
    // close it again, when another thread may already have been given the same number.
    const int fd = std::exchange(fd_, -1);
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Writes all of `bytes`; false with errno set on failure.
bool WriteAll(int fd, const std::uint8_t* bytes, std::size_t size) {
  while (size > 0) {
    // A write may take only part of the bytes, so the loop moves on by what was taken; one
    // interrupted by a signal before taking any is tried again.
    const ssize_t written = ::write(fd, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool SyncFolder(const fs::path& folder) {
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return dir.valid() && ::fsync(dir.get()) == 0 && dir.Close();
}

// Puts `bytes` in place of `target` in one step: nothing, or an error text.
std::optional<std::string> ReplaceFile(const fs::path& folder, const std::string& name,
                                       const std::vector<std::uint8_t>& bytes) {
  // The temporary file stands in the same folder as its target, since a rename replaces a file in
  // one step only within one file system.
  std::string temporary = (folder / ("." + name + std::string(kTemporary) + "XXXXXX")).string();
  Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
  if (!file.valid()) return "cannot create a file in " + folder.string() + ": " + Reason(errno);
  const auto failed = [&](const char* step) {
    // The reason is built first: the close and the unlink that follow may overwrite errno.
    const std::string why = std::string(step) + " " + temporary + ": " + Reason(errno);
    file.Close();
    ::unlink(temporary.c_str());
    return why;
  };
  if (!WriteAll(file.get(), bytes.data(), bytes.size())) return failed("cannot write");
  // The bytes must be on the device before the rename; otherwise a crash could leave the game's
  // name on a file whose content never arrived.
  if (::fsync(file.get()) != 0) return failed("cannot flush");
  if (!file.Close()) return failed("cannot close");
  const fs::path target = folder / name;
  // Until this succeeds the old save is untouched. After it the new bytes stand under the name,
  // even if flushing the folder then fails and an error is returned.
  if (::rename(temporary.c_str(), target.c_str()) != 0) return failed("cannot rename");
  // The new file is complete; what may still be lost in a crash is the rename.
  if (!SyncFolder(folder)) return "cannot flush the folder " + folder.string() + ": " + Reason(errno);
  return std::nullopt;
}

// The file's bytes, none if there is no file; an error text if it cannot be read.
std::optional<std::string> ReadFile(const fs::path& path, std::vector<std::uint8_t>& bytes) {
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.valid()) {
    // A missing file is not an error: a game never saved reads as no bytes.
    if (errno == ENOENT) return std::nullopt;
    return "cannot open " + path.string() + ": " + Reason(errno);
  }
  std::uint8_t chunk[1 << 16];
  for (;;) {
    const ssize_t got = ::read(file.get(), chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      return "cannot read " + path.string() + ": " + Reason(errno);
    }
    if (got == 0) return std::nullopt;
    // The limit is checked after each chunk, so at most 64 KB beyond it is ever held. A file of
    // exactly 4 MB is still accepted.
    bytes.insert(bytes.end(), chunk, chunk + got);
    // A saved game is a few kilobytes: a file far larger is no cloud save, and is not read on.
    if (bytes.size() > FolderCloudSaves::kMostBytes) {
      bytes.clear();
      return path.string() + " is larger than " + std::to_string(FolderCloudSaves::kMostBytes / (1024 * 1024)) +
             " MB, far more than a saved game";
    }
  }
}

}  // namespace

FolderCloudSaves::FolderCloudSaves(std::filesystem::path folder, Log* log)
    : folder_(std::move(folder)), log_(log) {}

// The worker is the last member and so is destroyed first: the jobs it still runs find the folder,
// the log and the flags alive.
FolderCloudSaves::~FolderCloudSaves() = default;

fs::path FolderCloudSaves::DefaultFolder() { return DefaultStorePath().parent_path() / "cloud"; }

void FolderCloudSaves::Flush() { worker_.Flush(); }

CloudSaves::Status FolderCloudSaves::Failed(const std::string& what) const {
  if (log_ != nullptr) log_->Warning("Cloud folder: " + what);
  return Status::Error(Status::kInternal);
}

void FolderCloudSaves::Debug(const std::string& what) const {
  if (log_ != nullptr && debugLog_) log_->Info("Cloud folder: " + what);
}

// Runs inside the job, so it judges by the state at the request's turn, not when it was made.
// Whether a game is open is read from the caller's Metadata alone; no list of open games is kept
// here.
std::optional<CloudSaves::Status> FolderCloudSaves::Refusal(const std::string& name, const Metadata* game) const {
  if (!savedGames_) return Status::Error(Status::kNotConfigured);
  if (!signedIn_) return Status::Error(Status::kNotAuthorized);
  if (!IsGameName(name)) return Status::Error(Status::kBadInput);
  if (game != nullptr && !game->isOpen) return Status::Error(Status::kBadInput);
  return std::nullopt;
}

// Takes effect at once on the caller's thread, not in turn with the queued jobs, which is why the
// flags are atomic.
void FolderCloudSaves::Initialise(const Configuration& configuration) {
  savedGames_ = configuration.savedGames;
  debugLog_ = configuration.debugLog;
}

bool FolderCloudSaves::PrepareFolder() {
  std::error_code error;
  fs::create_directories(folder_, error);
  if (error) {
    Failed("cannot make the folder " + folder_.string() + ": " + error.message());
    return false;
  }
  // Creating and writing a real file shows that the folder takes one, which its mere existence
  // would not.
  std::string probe = (folder_ / (".signin" + std::string(kTemporary) + "XXXXXX")).string();
  Descriptor file(::mkostemp(probe.data(), O_CLOEXEC));
  if (!file.valid()) {
    Failed("cannot write in the folder " + folder_.string() + ": " + Reason(errno));
    return false;
  }
  const std::uint8_t byte = 0;
  const bool written = WriteAll(file.get(), &byte, 1) && file.Close();
  // Saved before the unlink, which may change errno.
  const int writeError = errno;
  ::unlink(probe.c_str());
  if (!written) {
    Failed("cannot write in the folder " + folder_.string() + ": " + Reason(writeError));
    return false;
  }
  // Commits run on this same worker, so none of this object's own is halfway while leftovers are
  // cleared. A failure here ends or skips the clearing without failing the sign-in.
  for (fs::directory_iterator entry(folder_, error), end; !error && entry != end; entry.increment(error)) {
    if (IsTemporary(entry->path().filename().string())) fs::remove(entry->path(), error);
  }
  return true;
}

void FolderCloudSaves::SignIn(SignInCallback done) {
  Submit([this, done = std::move(done)] {
    Debug("sign in to " + folder_.string());
    // Set before the callback, so that IsSignedIn already agrees with the answer. A later sign-in
    // that fails signs the player out.
    signedIn_ = PrepareFolder();
    if (done) done(signedIn_);
  });
}

void FolderCloudSaves::Open(const std::string& name, DataSource, ConflictPolicy, OpenCallback done) {
  Submit([this, name, done = std::move(done)] {
    Debug("open " + name);
    Status status;
    Metadata game;
    if (auto refused = Refusal(name, nullptr)) {
      status = *refused;
    } else {
      std::error_code error;
      const auto kind = fs::status(folder_ / name, error).type();
      // A name with no file yet opens too, and none is created until the first commit. A folder
      // under that name, or a status that cannot be read, is a failure.
      if (kind != fs::file_type::not_found && kind != fs::file_type::regular) {
        status = Failed((folder_ / name).string() + " is not a file" + (error ? ": " + error.message() : ""));
      } else {
        game = {name, true, {}, std::chrono::milliseconds{0}};
      }
    }
    if (done) done(std::move(status), std::move(game));
  });
}

void FolderCloudSaves::Read(const Metadata& game, ReadCallback done) {
  Submit([this, game, done = std::move(done)] {
    Debug("read " + game.name);
    Status status;
    std::vector<std::uint8_t> bytes;
    if (auto refused = Refusal(game.name, &game)) {
      status = *refused;
    } else if (auto error = ReadFile(folder_ / game.name, bytes)) {
      status = Failed(*error);
      // A read that fails midway leaves the chunks read so far; the callback must not receive part
      // of a save.
      bytes.clear();
    }
    if (done) done(std::move(status), std::move(bytes));
  });
}

void FolderCloudSaves::Commit(const Metadata& game, std::vector<std::uint8_t> bytes, const MetadataUpdate& update,
                              CommitCallback done) {
  // The update is asked now because it is only a reference, which may be gone when the job runs.
  Submit([this, game, bytes = std::move(bytes), keepsMetadata = update.changesNothing(), done = std::move(done)] {
    Debug("commit " + std::to_string(bytes.size()) + " bytes to " + game.name);
    Status status;
    Metadata committed;
    if (auto refused = Refusal(game.name, &game)) {
      status = *refused;
    } else if (!keepsMetadata) {
      if (log_ != nullptr) {
        log_->Warning("Cloud folder: only the saved game's bytes are kept, not a description, cover image or played time");
      }
      status = Status::Error(Status::kBadInput);
    } else if (auto error = ReplaceFile(folder_, game.name, bytes)) {
      status = Failed(*error);
    } else {
      // The answer is marked as closed, so passing it to another Commit is refused with kBadInput;
      // Open gives a fresh one.
      committed = {game.name, false, {}, std::chrono::milliseconds{0}};
    }
    if (done) done(std::move(status), std::move(committed));
  });
}

}  // namespace cavetap
