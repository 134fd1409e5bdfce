// LayoutMark: what says, in the player's cache folder, that the layout passed
// its checks against the game: which layout (a digest of its file's bytes),
// which game data (a digest of its files' bytes) and which program (the size,
// times and place on the disk of the running program's file). The checks give
// the same answer for the same three, so a launch that finds its own mark
// there lays the layout out without them. Anything else (another layout, data
// or program, a mark missing, cut short, damaged or of another format) is no
// mark, and the checks run again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace cavetap {

class LayoutMark {
 public:
  // The mark of this layout and data on the running program; none when the
  // program cannot be told apart from another build of it (see ProgramStamp),
  // and then no mark is trusted or kept.
  static std::optional<LayoutMark> For(std::uint64_t layoutDigest, std::uint64_t dataDigest);
  // The same for the program that `program` stamps.
  static std::optional<LayoutMark> For(std::uint64_t layoutDigest, std::uint64_t dataDigest,
                                       const std::optional<std::string>& program);
  // What tells the program file apart from any other build of it: its size,
  // its times of change to the nanosecond, its device and its file number.
  // None when it cannot be read, or when its file system keeps whole seconds
  // only (two builds within one second could then look alike).
  static std::optional<std::string> ProgramStamp(const std::filesystem::path& program);
  // The running program's stamp (its file, as /proc/self/exe names it).
  static std::optional<std::string> RunningProgram();
  // $XDG_CACHE_HOME/cavetap/layout-checked, beside the art cache.
  static std::filesystem::path DefaultFile();

  // Whether `file` holds exactly this mark.
  bool HeldBy(const std::filesystem::path& file) const;
  // Writes the mark to `file` (as a new file beside it, renamed into place, so
  // that it is whole or not there); what went wrong, or nothing.
  std::optional<std::string> Keep(const std::filesystem::path& file) const;

  const std::string& text() const { return text_; }
  bool operator==(const LayoutMark&) const = default;

 private:
  explicit LayoutMark(std::string text) : text_(std::move(text)) {}

  std::string text_;
};

}  // namespace cavetap
