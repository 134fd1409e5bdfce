/*
 * Reads a whole file in one go, refusing an oversized one by its reported size before opening it.
 */
#include "engine/text_file.h"

#include <fstream>
#include <sstream>

namespace cavetap {

std::optional<std::string> ReadTextFile(const std::filesystem::path& file) {
  std::string problem;
  return ReadTextFile(file, problem);
}

std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::string& problem) {
  // Set first, so that the plain failure returns below already carry it.
  problem = "cannot be read";
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  // When the size cannot be told, the open below decides.
  if (!error && size > kMostDataFileBytes) {  // no data file of the game is near this: it is not read
    problem = "is larger than " + std::to_string(kMostDataFileBytes / (1024 * 1024)) +
              " MB, far more than a data file of the game";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream content;
  content << in.rdbuf();
  if (in.bad()) return std::nullopt;
  problem.clear();
  return content.str();
}

}  // namespace cavetap
