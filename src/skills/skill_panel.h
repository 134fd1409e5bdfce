// SkillPanel: the three skills on the skill page. The time skill pays a burst
// of income and the tap skill a volley of automatic taps, each then cooling
// down; the critical skill is passive, a chance that a tap pays double. Each
// is bought once for gold and upgraded for gems. The cool-downs and the video
// offers on the same page are parts of their own (Cooldowns, VideoOffers).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/component.h"

namespace cavetap {

class AudioSource;
class Cooldowns;
class DataController;
class GameObject;
class GameTexts;
class Label;
class VideoOffers;
struct Template;

// The critical chance, in percent, that upgrades stop at.
inline constexpr std::int32_t kMostCriticalChance = 100;

enum class Skill : std::uint8_t { Time, Tap, Critical };
inline constexpr std::size_t kSkillCount = 3;

// A skill's row: the cover over it until it is bought, what buying it gives, and what it does now.
struct SkillRow {
  GameObject& cover;
  Label& coverText;
  Label& info;
};

// What a skill that is used has besides its row: its button, which cools
// down, the countdown on it, what an upgrade adds, its sound and its effect.
struct SkillUse {
  GameObject& button;
  Label& countdown;
  Label& upgradeText;
  AudioSource& sound;
  const Template& effect;
};

struct SkillPanelDef {
  DataController& data;
  GameTexts& texts;
  Cooldowns& cooldowns;
  VideoOffers& offers;  // it lights the recharge while a skill cools down
  AudioSource& refusalSound;
  AudioSource& coinSound;
  AudioSource& bongSound;
  GameObject& effectParent;  // where the skills' effects play
  SkillRow timeRow;
  SkillRow tapRow;
  SkillRow criticalRow;
  SkillUse time;
  SkillUse tap;
};

class SkillPanel : public Component {
 public:
  explicit SkillPanel(const SkillPanelDef& def);
  // The bursts end with the panel.
  ~SkillPanel() override { StopSequences(); }

  const SkillPanelDef parts;
  const SkillRow& RowOf(Skill skill) const;

  // Prices by skill: gold to buy it, gems for one upgrade.
  std::array<std::int32_t, kSkillCount> price{};
  std::array<std::int32_t, kSkillCount> upgradePrice{};
  // The gold ceiling (PayGold holds it): the tap skill pays only below it, like a tap.
  std::int64_t goldLimit;

  void Buy(Skill skill);
  void Upgrade(Skill skill);
  // The time and tap skills; the critical skill is not used, it works by itself.
  void Use(Skill skill);

  void ShowPurchaseCovers();
  // The skills' texts and the video offers'.
  void WriteTexts();

  // The bursts.
  Task TimeSkillBurst();
  Task TapSkillBurst();

  void Start() override;
  void Expose(Inspector& inspector) override;

 private:
  void DescribeCooldown(Skill skill);

  DataController& data_;
};

}  // namespace cavetap
