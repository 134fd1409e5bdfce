/*
 * Shows how each of the six daily missions stands, by tinting buttons, showing labels and a badge,
 * and writing captions. Follow calls Refresh four times a second; Refresh asks StateOf for each
 * mission and takes its texts from a cache that MakeCaptions renews. The state is worked out
 * afresh from the claim flags and today's counters, so nothing here has to be told of a change.
 * The board itself pays and claims nothing.
 */
#include "field/mission_board.h"

#include "engine/decimal.h"
#include "engine/device_clock.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/inspector.h"
#include "field/daily_missions.h"
#include "lang/game_texts.h"
#include "lang/text_tables.h"
#include "state/data_controller.h"
#include "toolkit/image.h"
#include "toolkit/label.h"

namespace cavetap {
namespace {

// A button whose mission is still counting is drawn this much darker.
constexpr Color kCountingTint{140, 135, 150, 255};
constexpr Color kClaimableTint{255, 255, 255, 255};
constexpr Color kClaimableText{0x2B, 0x1A, 0x08, 255};
constexpr Color kCountingText{255, 255, 255, 255};

}  // namespace

// The claim flag is checked before the counter, so a claimed mission stays claimed however high
// its count. A board without missions, or an index past 5, reads as still counting.
MissionBoard::State MissionBoard::StateOf(std::size_t mission) const {
  if (missions == nullptr || mission >= 6) return State::Counting;
  const DailyMissions& m = *missions;
  const std::array<bool, 6> flags = {m.tapsClaimed, m.playTimeClaimed, m.rechargesClaimed, m.boxesClaimed, m.videosClaimed, m.dailyClearClaimed};
  if (flags[mission]) return State::Claimed;
  // The daily clear has no counter and must return here, since counts below holds only five
  // entries. It waits for four claims; the video mission is not needed.
  if (mission == 5) {
    return m.tapsClaimed && m.playTimeClaimed && m.rechargesClaimed && m.boxesClaimed ? State::Claimable : State::Counting;
  }
  const std::array<std::int32_t, 5> counts = {data_.TapsToday, data_.PlaySecondsToday, data_.RechargesToday, data_.BoxesToday,
                                              data_.VideosToday};
  const auto which = static_cast<DailyMission>(mission);
  return counts[mission] >= data_.rules().target(which) ? State::Claimable : State::Counting;
}

bool MissionBoard::anyClaimable() const {
  for (std::size_t i = 0; i < 6; ++i) {
    if (StateOf(i) == State::Claimable) return true;
  }
  return false;
}

// 86399, the last second of the day, gives 1, and midnight itself gives a full 86400. A value
// outside the day gives 0.
std::int32_t MissionBoard::SecondsToNextDay(std::int32_t secondOfDay) {
  constexpr std::int32_t kDay = 24 * 60 * 60;
  if (secondOfDay < 0 || secondOfDay >= kDay) return 0;
  return kDay - secondOfDay;
}

// Needs texts to be set, which Refresh checks before calling.
void MissionBoard::MakeCaptions() {
  const int format = texts->NumberFormat();
  const std::int32_t clearGems = data_.rules().clearGems;
  // True on the first call too, as the cache starts with no texts and format -1. A new number
  // format counts because the gem caption contains a formatted number.
  const bool language = captions_.texts != texts || captions_.format != format;
  if (language) {
    captions_.claimed = texts->Lookup("missionClaimed");
    captions_.clock = texts->Lookup("clockNow");
  }
  if (language || captions_.clearGems != clearGems) {
    captions_.clear = texts->Lookup("gemsWord") + "\nx " + texts->N0(clearGems);
  }
  const LocalDateTime now = engine().deviceClock().Now();
  const std::int32_t left = SecondsToNextDay(now.hour * 3600 + now.minute * 60 + now.second);
  // The seconds left change once a second while Refresh runs four times, so most calls reuse the
  // text. 3725 seconds left read 01:02:05.
  if (language || captions_.left != left) {
    const std::string time =
        FormatTwoDigits(left / 3600) + ":" + FormatTwoDigits(left / 60 % 60) + ":" + FormatTwoDigits(left % 60);
    captions_.nextDay = FillIn(texts->Lookup("missionClock"), {{"{time}", time}});
  }
  // Stored last: the comparisons above need the old values, or no change would be noticed.
  captions_.texts = texts;
  captions_.format = format;
  captions_.clearGems = clearGems;
  captions_.left = left;
}

void MissionBoard::Refresh() {
  const auto write = [](Label& label, const std::string& text) {
    if (label.text != text) label.text = text;
  };
  if (texts != nullptr) MakeCaptions();
  for (std::size_t i = 0; i < 6; ++i) {
    const State state = StateOf(i);
    GameObject* button = missions != nullptr ? missions->parts.claimButtons[i] : nullptr;
    if (button != nullptr) {
      if (auto* picture = button->Get<Image>()) {
        const Color tint = state == State::Claimable ? kClaimableTint : kCountingTint;
        if (picture->color != tint) picture->color = tint;
      }
      // Dark on the bright button of a claim that waits, white on the darkened one of a mission still counting.
      GameObject* caption = button->FindChild("Label");
      if (auto* label = caption != nullptr ? caption->Get<Label>() : nullptr) {
        label->color = state == State::Claimable ? kClaimableText : kCountingText;
      }
    }
    // The place is the label's parent, or the label itself when it has none. Switching the place
    // shows or hides whatever else stands in it together with the label.
    if (Label* label = claimed[i]) {
      // The label stands on its own place in the panel, shown with it.
      GameObject& place = label->object().parent() != nullptr ? *label->object().parent() : label->object();
      const bool shown = state == State::Claimed;
      if (place.activeSelf() != shown) place.SetActive(shown);
      if (texts != nullptr) write(*label, captions_.claimed);
    }
  }
  const bool any = anyClaimable();
  if (badge != nullptr && badge->activeSelf() != any) badge->SetActive(any);
  // Tints, places and the badge work without texts; only the captions need them.
  if (texts == nullptr) return;
  if (clearCaption != nullptr) write(*clearCaption, captions_.clear);
  if (clockCaption != nullptr) write(*clockCaption, captions_.clock);
  if (nextDay != nullptr) write(*nextDay, captions_.nextDay);
}

void MissionBoard::Start() { StartSequence(Follow()); }

// Refreshes before the first wait, so the board does not stand a quarter of a second with old
// contents.
Task MissionBoard::Follow() {
  for (;;) {
    Refresh();
    co_await WaitSeconds(kRefreshSeconds);
  }
}

void MissionBoard::Expose(Inspector& inspector) {
  auto target = inspector.Expose("MissionBoard", *this);
  target.Link("missions", missions).Link("texts", texts);
  target.Widgets("claimed", std::span<Label* const>(claimed))
      .Widgets({{"badge", badge}, {"clearCaption", clearCaption}, {"clockCaption", clockCaption}, {"nextDay", nextDay}})
      .Call("Refresh", [this] { Refresh(); });
  for (std::size_t i = 0; i < 6; ++i) {
    // Each value is worked out when the console reads it, and writing is refused with a message.
    // Names count from 1, so state6 is the daily clear.
    target.Value("state" + std::to_string(i + 1),
                 {[this, i] {
                    const State s = StateOf(i);
                    return std::string(s == State::Claimable ? "claimable" : s == State::Claimed ? "claimed" : "counting");
                  },
                  [](std::string_view) -> std::optional<std::string> { return "a mission's state follows its counter"; }});
  }
}

}  // namespace cavetap
