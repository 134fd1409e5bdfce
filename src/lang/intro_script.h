// IntroScript: the three intro pages shown after the first language choice and
// again on demand from the settings. A placed copy blocks taps on the play
// field, pages forward and back with its buttons, and at the end fades itself
// out and goes away; at the end of the very first intro it opens the manual.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/component.h"
#include "lang/languages.h"

namespace cavetap {

class AudioSource;
class CanvasGroup;
class DataController;
class GameObject;
class Label;
class TextTables;

class IntroScript : public Component {
 public:
  // Takes the page texts, all ten languages of each, from the tables.
  IntroScript(DataController& data, const TextTables& tables);

  // The texts of pages 0, 1 and 2, one per language index.
  std::array<std::string, kLanguageCount> firstPageTexts;
  std::array<std::string, kLanguageCount> secondPageTexts;
  std::array<std::string, kLanguageCount> thirdPageTexts;
  // The three pages in the current language; the template's own texts stay
  // when the language index is not one of the ten.
  std::array<std::string, 3> pages;

  // Set on the template.
  Label* pageText = nullptr;  // shows the current page
  GameObject* nextButton = nullptr;
  GameObject* backButton = nullptr;
  GameObject* finishButton = nullptr;     // on the last page; calls Next
  CanvasGroup* fade = nullptr;            // the whole intro, faded out at the end
  std::array<GameObject*, 3> pictures{};  // each page's picture, shown with its page
  AudioSource* clickSound = nullptr;
  float fadeStepSeconds = 0.05f;

  // State.
  std::int32_t currentPage = 0;       // 0..2
  GameObject* shellObject = nullptr;  // found at start

  void Start() override;
  // Next page, or the fade-out from the last one.
  void Next();
  // Previous page.
  void Back();
  // Fades the intro out in nine steps, lets taps pay again, opens the manual
  // after the first intro, and removes the intro.
  Task FadeOut();

  void Expose(Inspector& inspector) override;

 private:
  void ShowPage(int page);

  DataController& data_;
};

}  // namespace cavetap
