// MissionBoard: the daily-mission panel says which mission can be claimed.
// A claim button whose mission is not done yet is drawn dimmed; a done one is
// bright, and while any is, a badge sits on the menu's Daily Missions button;
// a claimed mission (whose button the rules hide) says so in its place. The
// daily clear's button is captioned with its gems, the clock is labelled and
// the time left until the next day's missions stands beside it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/component.h"

namespace cavetap {

class DataController;
class GameObject;
class DailyMissions;
class Label;
class GameTexts;

class MissionBoard : public Component {
 public:
  enum class State { Counting, Claimable, Claimed };
  static constexpr double kRefreshSeconds = 0.25;

  explicit MissionBoard(DataController& data) : data_(data) {}

  // Set when the scene is assembled.
  DailyMissions* missions = nullptr;  // its claim flags and buttons
  GameTexts* texts = nullptr;
  std::array<Label*, 6> claimed{};     // "Claimed", each on its place where the button was
  GameObject* badge = nullptr;         // on the menu's Daily Missions button
  Label* clearCaption = nullptr;       // the daily clear's button
  Label* clockCaption = nullptr;       // "Now", before the clock
  Label* nextDay = nullptr;            // the time left until the next day's missions

  State StateOf(std::size_t mission) const;
  bool anyClaimable() const;
  // The seconds from `second` of the day (0..86399) to the next midnight.
  static std::int32_t SecondsToNextDay(std::int32_t secondOfDay);
  void Refresh();

  void Start() override;
  void Expose(Inspector& inspector) override;

 private:
  Task Follow();
  // Brings the captions up to date with the language, the number style and
  // the time left: each is made again only once what it says changed.
  void MakeCaptions();
  DataController& data_;
  struct Captions {
    const GameTexts* texts = nullptr;
    int format = -1;  // GameTexts::NumberFormat() they are in; -1: none made yet
    std::int32_t clearGems = 0;
    std::int32_t left = -1;  // the seconds to the next day `nextDay` says
    std::string claimed, clear, clock, nextDay;
  };
  Captions captions_;
};

}  // namespace cavetap
