// Captions: the shell's fixed captions (buttons, titles, the tutorial's
// arrows), each written from its current text at start and whenever the
// console asks for `Interface.Lang`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "lang/game_texts.h"

namespace cavetap {

class GameObject;
class Label;
class SettingsPanel;
class ShellPanels;

// A caption, its name on the console and its text; with `times`, the text is a
// count word over "x N".
struct Caption {
  std::string name;
  Label& label;
  TextId text;
  std::optional<std::int64_t> times{};
};

struct CaptionsParts {
  std::vector<Caption> captions;
  GameObject& cloudCaption;  // carries its label
  ShellPanels& panels;       // the statistics
  SettingsPanel& settings;   // the marks of the choices in force
  GameTexts& texts;
};

class Captions : public Component {
 public:
  explicit Captions(CaptionsParts parts) : parts_(std::move(parts)) {}

  // Writes every caption from the current texts.
  void WriteCaptions();

  void Start() override { WriteCaptions(); }
  void Expose(Inspector& inspector) override;

 private:
  CaptionsParts parts_;
};

}  // namespace cavetap
