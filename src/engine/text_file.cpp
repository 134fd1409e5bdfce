#include "engine/text_file.h"

#include <fstream>
#include <sstream>

namespace cavetap {

std::optional<std::string> ReadTextFile(const std::filesystem::path& file) {
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  if (!error && size > kMostDataFileBytes) return std::nullopt;  // no data file of the game is near this
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream content;
  content << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return content.str();
}

}  // namespace cavetap
