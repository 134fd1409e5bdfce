/*
 * Keeps counters, purchases and daily claims in the store under string keys, and works out how
 * long the player was away. Wake reads the last stamp and moves the running cool-downs on by that
 * time; only then may Start write a new stamp, or the time away would be lost. A sequence and Quit
 * keep the stamp fresh after that. Loading and saving spell the same keys separately, so a change
 * to one side has to be made on the other, and existing saves depend on the spelling.
 */
#include "state/data_controller.h"

#include <cmath>
#include <limits>

#include "engine/decimal.h"
#include "engine/engine.h"
#include "engine/inspector.h"
#include "state/gold.h"

namespace cavetap {
namespace {

std::string Key(std::string_view prefix, std::string_view suffix) {
  std::string key;
  key.reserve(prefix.size() + suffix.size());
  key.append(prefix).append(suffix);
  return key;
}

std::int32_t TruncateToInt32(double seconds) {
  // A truncation toward zero that stays inside the 32-bit range.
  constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
  // The negated comparison also catches NaN, which would be undefined behaviour in the cast below.
  // Within range, 90.7 gives 90 and -90.7 gives -90.
  if (!(seconds > kLowest)) return std::numeric_limits<std::int32_t>::min();
  if (!(seconds < kHighest)) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::trunc(seconds));
}

}  // namespace

// Pairs each timer that goes on while the game is closed with its length in the rules. Wake adds
// the time away to the timers in this table and to no others.
const std::array<DataController::CarriedTimer, 6> DataController::kCarriedTimers = {{
    {&DataController::VideoOffersCooldownLeft, &CooldownLengths::adBlock},
    {&DataController::ShopBonusCooldownLeft, &CooldownLengths::shop},
    {&DataController::RandomBoxCooldownLeft, &CooldownLengths::randomBox},
    {&DataController::TimeSkillCooldownLeft, &CooldownLengths::timeSkill},
    {&DataController::TapSkillCooldownLeft, &CooldownLengths::tapSkill},
    {&DataController::RechargeCooldownLeft, &CooldownLengths::recharge},
}};

DataController::DataController(Engine& engine, const GameRules& rules)
    : SavedState(engine.store(), engine.log()),
      Gold{*this, "Gold", "gold", rules.newGameGold},
      rules_(rules),
      clock_(engine.deviceClock()) {}

void DataController::CountTowards(DailyMission mission) {
  // Indexed by the mission's numeric value, so the order here has to match DailyMission.
  SavedInt* const counters[] = {&TapsToday, &PlaySecondsToday, &RechargesToday, &BoxesToday, &VideosToday};
  SavedInt& counter = *counters[static_cast<std::size_t>(mission)];
  // Play seconds stop at a limit of their own, the other counters at their mission's target. A
  // counter that has reached its limit is not written again.
  const std::int32_t most = mission == DailyMission::PlaySeconds ? rules_.playSecondsCounted : rules_.target(mission);
  if (counter < most) counter = SaturatingAdd32(counter, 1);
}

DataController::ProducerRecord DataController::LoadProducer(std::string_view prefix,
                                                            std::int32_t defaultLevel) const {
  // A prefix never saved gives the default level and not purchased; a stored flag other than 1
  // also reads as not purchased.
  return {store().GetInt(Key(prefix, "_level"), defaultLevel),
          store().GetInt(Key(prefix, "_isPurchased"), 0) == 1};
}

void DataController::SaveProducer(std::string_view prefix, ProducerRecord record) {
  store().SetInt(Key(prefix, "_level"), record.level);
  store().SetInt(Key(prefix, "_isPurchased"), record.isPurchased ? 1 : 0);
}

std::string BuildingKeyPrefix(std::int32_t number) {
  // The number is written twice: 3 gives 33build, so that building's level is stored under
  // 33build_level.
  const std::string digits = std::to_string(number);
  return digits + digits + "build";
}

bool DataController::LoadPurchased(std::string_view prefix) const {
  return store().GetInt(Key(prefix, "_isPurchased"), 0) == 1;
}

void DataController::SavePurchased(std::string_view prefix, bool unlocked) {
  store().SetInt(Key(prefix, "_isPurchased"), unlocked ? 1 : 0);
}

void DataController::LoadDailyClaims(DailyClaims& claims) const {
  auto flag = [&](const std::string& key) { return store().GetInt(key, 0) == 1; };
  // This key has no prefix, unlike the ones below, so the taps claim is a single entry whatever
  // keyPrefix is.
  claims.tapsClaimed = flag("_isClick");
  claims.playTimeClaimed = flag(Key(claims.keyPrefix, "_isplaytime"));
  claims.rechargesClaimed = flag(Key(claims.keyPrefix, "_isResetSkill"));
  claims.boxesClaimed = flag(Key(claims.keyPrefix, "_isboxOpen"));
  claims.dailyClearClaimed = flag(Key(claims.keyPrefix, "_isDailyClear"));
  claims.videosClaimed = flag(Key(claims.keyPrefix, "_iswatchAd"));
}

void DataController::SaveDailyClaims(const DailyClaims& claims) {
  auto flag = [&](const std::string& key, bool value) { store().SetInt(key, value ? 1 : 0); };
  flag("_isClick", claims.tapsClaimed);
  flag(Key(claims.keyPrefix, "_isplaytime"), claims.playTimeClaimed);
  flag(Key(claims.keyPrefix, "_isResetSkill"), claims.rechargesClaimed);
  flag(Key(claims.keyPrefix, "_isboxOpen"), claims.boxesClaimed);
  flag(Key(claims.keyPrefix, "_isDailyClear"), claims.dailyClearClaimed);
  flag(Key(claims.keyPrefix, "_iswatchAd"), claims.videosClaimed);
}

void DataController::WipeAll() { engine().WipeStoreAndReload(); }

void DataController::StampLastPlayDate() {
  store().SetText("Time", std::to_string(ToBinaryLocalDate(clock_.NowUtc())));
}

LocalDateTime DataController::LastPlayDate() const {
  const StoredValue* stored = store().Find("Time");
  // With no stamp stored the answer is the present, which makes the time away 0.
  if (stored == nullptr) return clock_.Now();
  const auto* text = std::get_if<std::string>(stored);
  const auto binary = text ? ParseInt64(*text) : std::nullopt;
  const auto ticks = binary ? UtcTicksFromBinaryDate(*binary) : std::nullopt;
  if (ticks) return ToLocal(*ticks);

  const std::string seen = text ? *text : "a stored " + std::string(KindName(*stored));
  // A bad value is reported only when it differs from the last one reported, since each reading of
  // the time away comes through here and would repeat the warning.
  if (seen != reportedBadStamp_) {
    reportedBadStamp_ = seen;
    log().Warning("The last-play stamp \"Time\" cannot be read (" + seen + "); the time away counts as 0.");
  }
  return clock_.Now();
}

std::int32_t DataController::SecondsSinceLastPlay() const {
  const Ticks away = clock_.Now().WallTicks() - LastPlayDate().WallTicks();
  return TruncateToInt32(static_cast<double>(away) / static_cast<double>(kTicksPerSecond));
}

void DataController::Wake() {
  const std::int32_t away = SecondsSinceLastPlay();
  log().Info("AFTER Data : " + std::to_string(away));
  SecondsAway = away;
  for (const CarriedTimer& carried : kCarriedTimers) {
    SavedFloat& timer = this->*carried.timer;
    const float seconds = timer;
    const auto limit = static_cast<float>(rules_.cooldowns.*carried.length);
    // A timer holds the seconds already passed: at 100 of 300, after 50 seconds away, it goes on
    // from 150. One at 0 is idle and has to stay so. The sum is not cut off at the length here.
    if (seconds > 0 && seconds < limit) timer = seconds + static_cast<float>(SecondsAway.Get());
  }
}

void DataController::Start() {
  StampLastPlayDate();
  StartSequence(StampEveryFiveSeconds());
}

Task DataController::StampEveryFiveSeconds() {
  for (;;) {
    // If the running game ends without Quit, the stamp is about five seconds old, so the next
    // start overstates the time away by little more than that.
    StampLastPlayDate();
    co_await WaitSeconds(5);
  }
}

void DataController::Quit() { StampLastPlayDate(); }

void DataController::Expose(Inspector& inspector) {
  auto target = inspector.Expose("DataController", *this);
  target.Field("screencont", fieldCovered);
  // Each saved value is read and set through its own property, so one added to properties() shows
  // up here without another line.
  for (Property* property : properties()) {
    target.Value(property->name(), {[property] { return property->Text(); },
                                    [property](std::string_view text) { return property->SetFromText(text); }});
  }
  target.Call("DeleteKey", [this] { WipeAll(); });
  target.Call("UpdaeLastPlayeDate", [this] { StampLastPlayDate(); });
  target.Value("TimeAfterLastPlay", {[this] { return std::to_string(SecondsSinceLastPlay()); },
                                     [](std::string_view) -> std::optional<std::string> {
                                       return "TimeAfterLastPlay is worked out from the clock and cannot be set";
                                     }});
}

}  // namespace cavetap
