// Digest: a 64-bit fingerprint of bytes, to tell one version of a file (or of
// a set of files) from another: a change of any byte, or of where one file's
// bytes end and the next one's begin, changes it. It guards against accidents,
// not against a collision made on purpose.
#pragma once

#include <cstdint>
#include <string_view>

namespace cavetap {

class Digest {
 public:
  // Adds the bytes, and their count.
  void Add(std::string_view bytes);
  std::uint64_t value() const;

 private:
  void Mix(std::uint64_t word);

  std::uint64_t state_ = 0x243f6a8885a308d3ULL;
};

}  // namespace cavetap
