/*
 * Records on disk that a layout has passed its checks, as a short text made of the layout's
 * digest, the data's digest and a stamp of the executable. For builds that text, HeldBy compares a
 * file with it byte for byte, and Keep writes it out. When one of the three parts differs, the
 * text differs too, so a file kept earlier no longer matches.
 */
#include "view/layout_mark.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>

#include "art/art_library.h"

namespace cavetap {
namespace {

constexpr const char* kFormat = "cavetap layout checked 1\n";

std::string Hex(std::uint64_t value) {
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(value));
  return digits;
}

// The nanoseconds are padded to nine digits, so 5 s and 70 ns gives "5.000000070".
std::string Time(const timespec& time) {
  char text[40];
  std::snprintf(text, sizeof text, "%lld.%09ld", static_cast<long long>(time.tv_sec), static_cast<long>(time.tv_nsec));
  return text;
}

}  // namespace

std::optional<std::string> LayoutMark::ProgramStamp(const std::filesystem::path& program) {
  struct stat info {};
  if (program.empty() || ::stat(program.c_str(), &info) != 0) return std::nullopt;
  // Whole seconds in both times suggest a file system that keeps nothing finer, where two builds
  // within a second could look alike; without a stamp, For gives no mark.
  if (info.st_ctim.tv_nsec == 0 && info.st_mtim.tv_nsec == 0) return std::nullopt;
  return "size=" + std::to_string(info.st_size) + " modified=" + Time(info.st_mtim) + " changed=" +
         Time(info.st_ctim) + " file=" + std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
}

std::optional<std::string> LayoutMark::RunningProgram() { return ProgramStamp("/proc/self/exe"); }

std::optional<LayoutMark> LayoutMark::For(std::uint64_t layoutDigest, std::uint64_t dataDigest) {
  return For(layoutDigest, dataDigest, RunningProgram());
}

std::optional<LayoutMark> LayoutMark::For(std::uint64_t layoutDigest, std::uint64_t dataDigest,
                                          const std::optional<std::string>& program) {
  // Data that was not read from files has no digest to be told apart by.
  if (!program || dataDigest == 0) return std::nullopt;
  return LayoutMark(std::string(kFormat) + "layout " + Hex(layoutDigest) + "\ndata " + Hex(dataDigest) +
                    "\nprogram " + *program + "\n");
}

std::filesystem::path LayoutMark::DefaultFile() {
  return ArtLibrary::DefaultCacheFolder().parent_path() / "layout-checked";
}

bool LayoutMark::HeldBy(const std::filesystem::path& file) const {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  // One byte more than the mark, so that a mark with more after it is no mark.
  std::string held(text_.size() + 1, '\0');
  // A file of just the mark's length ends this read early and sets the stream's fail state, so
  // gcount, not the stream, tells how much arrived.
  in.read(held.data(), static_cast<std::streamsize>(held.size()));
  held.resize(static_cast<std::size_t>(in.gcount()));
  return held == text_;
}

std::optional<std::string> LayoutMark::Keep(const std::filesystem::path& file) const {
  static std::atomic<std::uint64_t> writes{0};
  std::error_code code;
  std::filesystem::create_directories(file.parent_path(), code);
  if (code) return "cannot make " + file.parent_path().string() + ": " + code.message();
  // A name of this process's and this write's own, so that two games never write into one file.
  std::filesystem::path partial = file;
  partial += "." + std::to_string(::getpid()) + "." + std::to_string(++writes) + ".part";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(text_.data(), static_cast<std::streamsize>(text_.size()));
    // Closing flushes the buffer, so a full disk shows in the test below, before the rename.
    out.close();
    if (!out) {
      std::filesystem::remove(partial, code);
      return "cannot write " + partial.string();
    }
  }
  // Both names are in one folder, so the rename replaces the old file in one step and a reader
  // doesn't meet a half-written mark.
  std::filesystem::rename(partial, file, code);
  if (code) {
    // The message is built first because remove overwrites the error code.
    const std::string problem = "cannot write " + file.string() + ": " + code.message();
    std::filesystem::remove(partial, code);
    return problem;
  }
  return std::nullopt;
}

}  // namespace cavetap
