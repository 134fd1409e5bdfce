// Reading the game's JSON data files (comments allowed): the reader throws a
// Failure at the first fault, and ReadJson turns it into the message.
#pragma once

#include <optional>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/failure.h"

namespace cavetap {

// What `read` makes of the text's JSON, or nothing and why in `error`.
template <typename Json = nlohmann::json, typename Read>
auto ReadJson(const std::string& text, std::string& error, Read read)
    -> std::optional<std::invoke_result_t<Read, const Json&>> {
  const Json json = Json::parse(text, nullptr, false, /*ignore_comments=*/true);
  if (json.is_discarded()) {
    error = "not valid JSON";
    return std::nullopt;
  }
  try {
    return read(json);
  } catch (const Failure& failure) {
    error = failure.message;
  } catch (const typename Json::exception& fault) {
    error = fault.what();
  }
  return std::nullopt;
}

}  // namespace cavetap
