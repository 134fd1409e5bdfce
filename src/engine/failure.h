// Failure: why something could not be done, in words. It is how the game
// reports an error: an operation that can fail gives back its value or the
// failure's message (std::optional with the message in `error`, or the
// message alone where there is no value), and code deep inside a reader (of a
// data file, of a console command) throws a Failure that the reader's entry
// point turns into that message. Only a mistake of the program itself, such as
// a scene that leaves a widget unset, throws anything else (std::logic_error).
#pragma once

#include <string>
#include <utility>

namespace cavetap {

struct Failure {
  std::string message;
};

[[noreturn]] inline void Fail(std::string message) { throw Failure{std::move(message)}; }

}  // namespace cavetap
