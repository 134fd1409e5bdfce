/*
 * Runs one shared panel in three forms, the welcome-back offer, the random box and the found gem,
 * and also exchanges gems for gold. An offer fills the panel and records through SetAdPurpose what
 * a video would pay for; the matching Pay method later adds the gold, closes the panel, counts the
 * video and starts the cooldown. The box is different, as it pays at the moment it is shown. The
 * found gem's draw is kept from offer to payment, while gold amounts are worked out afresh from
 * the current income. The links stay null until Connect, so each use tests them.
 */
#include "ui/reward_panel.h"

#include <algorithm>

#include "engine/audio_source.h"
#include "engine/decimal.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/inspector.h"
#include "field/feedback.h"
#include "lang/game_texts.h"
#include "lang/text_tables.h"
#include "skills/video_offers.h"
#include "state/gold.h"
#include "toolkit/label.h"

namespace cavetap {

// At 50 gold a second and 7200 seconds away this is 360,000. The plain reward is a quarter of it,
// 90,000, and the doubled one is half, 180,000. Saturating keeps a huge product at the limit
// instead of letting it wrap round.
std::int64_t RewardPanel::AwayIncome() const { return SaturatingMul(data_.GoldPerSecond, data_.SecondsAway); }

// A video counts twice over: in the running total, which stops at the 32-bit limit, and towards
// the daily mission.
void RewardPanel::CountVideo() {
  data_.VideosWatched = SaturatingAdd32(data_.VideosWatched, 1);
  data_.CountTowards(DailyMission::Videos);
}

// Sets every control both ways, because the panel may still carry the buttons of its previous
// form.
void RewardPanel::ShowPanel(bool welcomeBack, bool foundGem, bool box) {
  parts_.panel.SetActive(true);
  parts_.take.SetActive(welcomeBack);
  parts_.watchForDouble.SetActive(welcomeBack);
  parts_.watchForGem.SetActive(foundGem);
  parts_.giveUp.SetActive(foundGem);
  parts_.ok.SetActive(box);
}

void RewardPanel::ShowIcon(bool gems) {
  parts_.goldIcon.SetActive(!gems);
  parts_.gemIcon.SetActive(gems);
}

// The purpose is stored first, so that the cooldowns are redrawn with the new one in place.
void RewardPanel::SetAdPurpose(AdPurpose purpose) {
  data_.SetAdPurpose(purpose);
  if (offers_ != nullptr) offers_->ShowOfferCooldowns();
}

void RewardPanel::CoinsFromPointer(bool gems) {
  if (feedback_ != nullptr) feedback_->CoinsFromPointer(gems ? Feedback::Counter::Gems : Feedback::Counter::Gold);
}

// Only makes the offer; no gold moves until TakeWelcomeBack or PayDoubleWelcomeBack.
void RewardPanel::OfferWelcomeBack() {
  const GameTexts& t = parts_.texts;
  parts_.click.Play();
  ShowPanel(true, false, false);
  ShowIcon(false);
  parts_.doubleCaption.text = t.Get(TextId::WatchVideo);
  parts_.title.text = t.Get(TextId::WelcomeBack);
  parts_.amount.text = std::string("+").append(t.Gold(AwayIncome() / 4));
  parts_.away.text = AwaySummary();
  SetAdPurpose(AdPurpose::WelcomeBack);
}

std::string RewardPanel::AwaySummary() const {
  const GameTexts& t = parts_.texts;
  // A negative time away is told as zero.
  const std::int64_t seconds = std::max<std::int32_t>(data_.SecondsAway, 0);
  // For 12,300 seconds this gives 3 hours and 25 minutes: 12,300 / 3600 is 3, and 205 whole
  // minutes leave 25 past the hour. Exactly 3600 seconds already takes the text with hours.
  const std::string time = FillIn(t.Get(seconds < 3600 ? TextId::AwayMinutes : TextId::AwayHours),
                                  {{"{h}", std::to_string(seconds / 3600)}, {"{m}", std::to_string(seconds / 60 % 60)}});
  return FillIn(t.Get(TextId::AwayWorth),
                {{"{time}", time}, {"{gold}", t.Gold(AwayIncome() / 4)}, {"{double}", t.Gold(AwayIncome() / 2)}});
}

// The division drops the remainder, so an away income of 11 pays 2 here and 5 when doubled.
void RewardPanel::TakeWelcomeBack() {
  data_.Gold = SaturatingAdd(data_.Gold, AwayIncome() / 4);
  parts_.panel.SetActive(false);
  CoinsFromPointer(false);
}

void RewardPanel::PayDoubleWelcomeBack() {
  data_.Gold = SaturatingAdd(data_.Gold, AwayIncome() / 2);
  parts_.panel.SetActive(false);
  ShowVideoPaid(AwayIncome() / 2);
  CountVideo();
  if (offers_ != nullptr) offers_->StartVideoOffersCooldown();
}

// Draws the reward and adds it to the balance before the panel is closed, so the OK button has
// nothing left to pay.
void RewardPanel::ShowBoxReward() {
  ShowPanel(false, false, true);
  Random& random = engine().random();
  const RewardRules& rewards = data_.rules().rewards;
  boxKind_ = random.Range(1, rewards.boxGemsOneIn + 1);
  // Only a draw of 2 gives gems; every other value falls through to gold.
  if (boxKind_ == 2) {
    boxGems_ = Draw(random, rewards.boxGems);
    data_.Gem = SaturatingAdd32(data_.Gem, boxGems_);
    parts_.amount.text = std::string("+").append(parts_.texts.N0(boxGems_));
    ShowIcon(true);
    CoinsFromPointer(true);
  } else {
    boxTaps_ = Draw(random, rewards.boxGoldTaps);
    // The gold is worth a number of taps: 200 taps at 30 gold each make 6000, so the box grows
    // with the player's income per tap.
    const std::int64_t gold = SaturatingMul(data_.GoldPerClick, boxTaps_);
    data_.Gold = SaturatingAdd(data_.Gold, gold);
    parts_.amount.text = std::string("+").append(parts_.texts.Gold(gold));
    ShowIcon(false);
    CoinsFromPointer(false);
  }
  // The welcome-back offer writes to these same labels, and its words would otherwise stay above
  // the box.
  parts_.title.text = "";
  parts_.away.text = "";
  // Opening a box counts as a watched video as well as an opened box.
  CountVideo();
  data_.BoxesOpened = SaturatingAdd32(data_.BoxesOpened, 1);
  data_.CountTowards(DailyMission::Boxes);
  // Replaces the purpose an earlier offer may have left, as the box itself is already paid.
  SetAdPurpose(AdPurpose::ShopBonus);
}

void RewardPanel::ShowVideoPaid(std::int64_t gold) {
  if (feedback_ == nullptr) return;
  // From the middle of the reward panel the video closed over.
  const Point2 at = Feedback::CentreOf(parts_.panel);
  feedback_->Announce(at, std::string("+").append(parts_.texts.Gold(gold)));
  feedback_->CoinsFrom(at);
}

// Hides the panel and no more, since ShowBoxReward has already added the reward.
void RewardPanel::CloseBoxReward() { parts_.panel.SetActive(false); }

void RewardPanel::OfferFoundGem() {
  const GameTexts& t = parts_.texts;
  parts_.click.Play();
  parts_.panel.SetActive(true);
  // The gem leaves the field as soon as the offer opens, and giving it up does not bring it back
  // from here.
  parts_.foundGem.SetActive(false);
  ShowPanel(false, true, false);
  parts_.away.text = "";
  ShowIcon(false);
  parts_.foundGemCaption.text = t.Get(TextId::WatchVideo);
  // The draw is kept for PayFoundGem, so the video pays the multiplier that was offered. A draw of
  // 300 at 40 gold a tap shows 12,000.
  foundGemTaps_ = Draw(engine().random(), data_.rules().rewards.foundGemTaps);
  parts_.title.text = t.Get(TextId::FoundGem);
  const std::int64_t gold = SaturatingMul(data_.GoldPerClick, foundGemTaps_);
  parts_.amount.text = std::string("+").append(t.Gold(gold));
  SetAdPurpose(AdPurpose::FoundGem);
}

// Uses the kept multiplier but the gold per tap of this moment, so the sum follows any change
// since the offer.
void RewardPanel::PayFoundGem() {
  data_.Gold = SaturatingAdd(data_.Gold, SaturatingMul(data_.GoldPerClick, foundGemTaps_));
  parts_.panel.SetActive(false);
  ShowVideoPaid(SaturatingMul(data_.GoldPerClick, foundGemTaps_));
  CountVideo();
  if (offers_ != nullptr) offers_->StartVideoOffersCooldown();
}

// Refuses with a sound and changes nothing when the gems fall short; a balance equal to the price
// is enough and leaves 0. The gems are taken before the gold is added, and the gold follows the
// current income per tap.
void RewardPanel::ExchangeGems(std::int32_t gems, std::int64_t taps) {
  if (data_.Gem < gems) {
    parts_.refusal.Play();
    return;
  }
  data_.Gem = SaturatingSub32(data_.Gem, gems);
  data_.Gold = SaturatingAdd(data_.Gold, SaturatingMul(data_.GoldPerClick, taps));
  parts_.coins.Play();
  CoinsFromPointer(false);
}

// Price and taps come from the first entry of the rules and the large exchange takes the second,
// so the order of that list matters.
void RewardPanel::ExchangeSmallGems() {
  const auto& exchange = data_.rules().rewards.exchanges[0];
  ExchangeGems(exchange.gems, exchange.taps);
}

void RewardPanel::ExchangeLargeGems() {
  const auto& exchange = data_.rules().rewards.exchanges[1];
  ExchangeGems(exchange.gems, exchange.taps);
}

// The console knows the methods and fields by these strings, which differ from the names in the
// code; renaming a member must leave its string as it is for console calls to keep working.
void RewardPanel::Expose(Inspector& inspector) {
  inspector.Expose("Interface", *this)
      .Links({{"feedback", feedback_}, {"skillManger", offers_}})
      .Widgets({{"getGempanel", &parts_.panel},
                {"startBt1", &parts_.take},
                {"startBt2", &parts_.watchForDouble},
                {"findBt", &parts_.watchForGem},
                {"okBt", &parts_.ok},
                {"startcloseBt", &parts_.giveUp},
                {"greengem", &parts_.goldIcon},
                {"redgem", &parts_.gemIcon},
                {"findGem", &parts_.foundGem},
                {"startpanelTitle", &parts_.title},
                {"startpanelInfo", &parts_.amount},
                {"startpanelAway", &parts_.away},
                {"startAd", &parts_.doubleCaption},
                {"findAd", &parts_.foundGemCaption},
                {"nopesd", &parts_.refusal},
                {"newcoinsd", &parts_.coins}})
      .Fields({{"ranNumb0", &foundGemTaps_},
               {"greenOrRedRate", &boxKind_},
               {"redGemRandomRate", &boxGems_},
               {"greenGemRandomRate", &boxTaps_}})
      .Calls(*this, {{"StartGetgem", &RewardPanel::OfferWelcomeBack},
                     {"Getgem", &RewardPanel::TakeWelcomeBack},
                     {"AdStartGem", &RewardPanel::PayDoubleWelcomeBack},
                     {"Skillgem", &RewardPanel::ShowBoxReward},
                     {"Okbutton", &RewardPanel::CloseBoxReward},
                     {"FindGetgem", &RewardPanel::OfferFoundGem},
                     {"AdFindGema", &RewardPanel::PayFoundGem},
                     {"Clickx200", &RewardPanel::ExchangeSmallGems},
                     {"Clickx3500", &RewardPanel::ExchangeLargeGems}});
}

}  // namespace cavetap
