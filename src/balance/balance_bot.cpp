#include "balance/balance_bot.h"

#include <algorithm>
#include <limits>
#include <string>

#include "sim/simulated_ad_service.h"

namespace cavetap {
namespace {

// How long a skill's burst takes to pay out, with room to spare: the time skill
// pays 100 times 0.04 s apart, the tap skill 100 taps 0.03 s apart and 15 more 0.05 s apart.
constexpr double kBurstSeconds = 6;
// A video's reward is granted by the frame after it ends; that frame runs at the engine's own length.
constexpr double kVideoSeconds = 1;
// The videos a day the daily mission counts: as many as the active player
// watches, spread evenly over the day rather than all in its first minutes.
constexpr int kVideosADay = 15;
constexpr double kSecondsBetweenVideos = 24.0 * 3600 / kVideosADay;

}  // namespace

// A skill for sale, with what its use is worth per second of its cool-down.
struct BalanceBot::SkillOffer {
  const char* purchase;  // the operation that buys it
  double cost;
  double perSecond;
};

BalanceBot::BalanceBot(Shop& shop, Strategy strategy, double tapsPerSecond, SimulatedAdService* ads)
    : shop_(shop),
      strategy_(strategy),
      tapsPerSecond_(strategy == Strategy::Idle ? 0 : tapsPerSecond),
      ads_(strategy == Strategy::Active ? ads : nullptr) {}

void BalanceBot::Plan() {
  offers_ = shop_.Offers(tapsPerSecond_);
  std::stable_sort(offers_.begin(), offers_.end(),
                   [](const Shop::Offer& a, const Shop::Offer& b) { return a.ratio() > b.ratio(); });
  // Nothing can be bought below the cheapest offer; the patient player may wait longer still.
  cheapest_ = std::numeric_limits<double>::infinity();
  for (const Shop::Offer& offer : offers_) cheapest_ = std::min(cheapest_, offer.cost);
  planned_ = true;
}

const Shop::Offer* BalanceBot::Choose(std::int64_t gold) const {
  if (offers_.empty()) return nullptr;
  const double have = static_cast<double>(gold);
  const double income =
      static_cast<double>(shop_.GoldPerSecond()) + tapsPerSecond_ * static_cast<double>(shop_.GoldPerClick());
  if (strategy_ != Strategy::Patient) {
    // The offer with the most gold per second per gold, saved up for; with no
    // income yet (taps pay nothing while the first cave is shut) the best there is gold for.
    if (shop_.CavesOpen() > 0) return offers_.front().cost <= have ? &offers_.front() : nullptr;
    for (const Shop::Offer& offer : offers_) {
      if (offer.cost <= have) return &offer;
    }
    return nullptr;
  }
  // The patient player: the offer that pays for itself soonest, counting the wait to afford it.
  const Shop::Offer* best = nullptr;
  double soonest = std::numeric_limits<double>::infinity();
  for (const Shop::Offer& offer : offers_) {
    const double wait = offer.cost <= have ? 0 : income > 0 ? (offer.cost - have) / income
                                                            : std::numeric_limits<double>::infinity();
    const double payback = offer.cost / offer.perSecond;
    if (wait + payback < soonest) {
      soonest = wait + payback;
      best = &offer;
    }
  }
  return best != nullptr && best->cost <= have ? best : nullptr;
}

void BalanceBot::Act(double now) {
  if (!planned_) Plan();
  // The skills and missions are looked at once a second of play, as often as they can change.
  if (strategy_ == Strategy::Active && now >= nextLook_) {
    nextLook_ = now + 1;
    ClaimMissions();
    UseSkills(now);
    WatchVideos(now);
    BuySkills(shop_.Gold());
    if (!planned_) Plan();
  }
  // The gold balance is read once a frame, and again only after a purchase.
  for (std::int64_t gold = shop_.Gold();;) {
    if (static_cast<double>(gold) < cheapest_) return;
    const Shop::Offer* offer = Choose(gold);
    if (offer == nullptr) return;
    const bool bought = shop_.Buy(*offer);
    purchases_ += static_cast<std::int64_t>(offer->steps.size());
    Plan();
    if (!bought) {
      // The plan and the game disagree; look again after the next frame.
      ++refused_;
      return;
    }
    const std::int64_t left = shop_.Gold();
    if (left == gold) return;  // nothing was paid: nothing more to look at now
    gold = left;
  }
}

void BalanceBot::BuySkills(std::int64_t gold) {
  const double perSecond = static_cast<double>(shop_.GoldPerSecond());
  const double perTap = static_cast<double>(shop_.GoldPerClick());
  auto number = [&](const std::string& field) { return shop_.Number(field).value_or(0); };
  const SkillOffer skills[] = {
      {"SkillManager.SkillPurchaseTime", number("SkillManager.purchasCost1"),
       perSecond * 100 * number("DataController.SkillUp1") / std::max(1.0, number("SkillManager.coolCount1"))},
      {"SkillManager.SkillPurchaseClick", number("SkillManager.purchasCost2"),
       perTap * 1000 / std::max(1.0, number("SkillManager.coolCount2"))},
      {"SkillManager.SkillPurchaseCritical", number("SkillManager.purchasCost3"), perTap * tapsPerSecond_ * 0.1},
  };
  const char* flags[] = {"DataController.PurchaseSkilltime", "DataController.PurchaseSkillclick",
                         "DataController.PurchaseSkillcritical"};
  // A skill is bought when it pays better than the best row the player could buy instead.
  const double rowRatio = offers_.empty() ? 0 : offers_.front().ratio();
  for (int s = 0; s < 3; ++s) {
    const SkillOffer& skill = skills[s];
    if (number(flags[s]) != 0 || skill.cost > static_cast<double>(gold) || skill.perSecond <= 0) continue;
    if (skill.perSecond / skill.cost < rowRatio) continue;
    if (shop_.Press(skill.purchase)) planned_ = false;
    gold = shop_.Gold();
  }
}

void BalanceBot::UseSkills(double now) {
  auto number = [&](const std::string& field) { return shop_.Number(field).value_or(0); };
  if (number("DataController.PurchaseSkilltime") != 0 && number("DataController.TimeControl") == 0) {
    shop_.Press("SkillManager.SkillTimeBt");
    burstUntil_ = now + kBurstSeconds;
  }
  if (number("DataController.PurchaseSkillclick") != 0 && number("DataController.TimeControl2") == 0) {
    shop_.Press("SkillManager.SkillClickBt");
    burstUntil_ = now + kBurstSeconds;
  }
}

void BalanceBot::ClaimMissions() {
  auto number = [&](const std::string& field) { return shop_.Number(field).value_or(0); };
  auto claimed = [&](const char* flag) { return shop_.Number(std::string("InstateManager.") + flag).value_or(1) != 0; };
  if (!claimed("isClick") && number("DataController.Click24hour") >= 2500) shop_.Press("InstateManager.Click");
  if (!claimed("isPlaytime") && number("DataController.Play24hour") >= 1800) shop_.Press("InstateManager.PlayTIme");
  if (!claimed("isResetSkill") && number("DataController.Reset24hour") >= 5) shop_.Press("InstateManager.ResetSkill");
  if (!claimed("isBoxOpen") && number("DataController.Box24hour") >= 5) shop_.Press("InstateManager.BoxOpen");
  if (!claimed("isDailyClear") && claimed("isClick") && claimed("isPlaytime") && claimed("isResetSkill") &&
      claimed("isBoxOpen")) {
    shop_.Press("InstateManager.DailyClear");
  }
}

}  // namespace cavetap

namespace cavetap {

void BalanceBot::WatchVideos(double now) {
  if (ads_ == nullptr) return;
  using Video = SimulatedAdService::VideoState;
  // The advertising service always has a video for this player.
  if (ads_->videoState() == Video::Requested) {
    ads_->AnswerLoad(true);
    ads_->Flush();
  }
  // The random box's panel stays open over the field until closed.
  if (shop_.Shown("Interface.getGempanel")) shop_.Press("Interface.Okbutton");
  auto number = [&](const std::string& field) { return shop_.Number(field).value_or(0); };
  const auto day = static_cast<std::int32_t>(number("DataController.TimeDays"));
  if (day != videoDay_) {
    videoDay_ = day;
    videosToday_ = 0;
  }
  if (videosToday_ >= kVideosADay || now < nextVideo_ || ads_->videoState() != Video::Loaded) return;
  if (number("DataController.TimeComtrolAdBlock") != 0) return;  // the pause after every video

  // The best offer first: the recharge while a skill cools down, the shop's
  // bonus, the found gem, the random box.
  const bool skillCooling =
      number("DataController.TimeControl") != 0 || number("DataController.TimeControl2") != 0;
  const char* video = nullptr;
  if (skillCooling && number("DataController.ResettimeControl") == 0) {
    video = "AdmobReward.ShowRewardedAd_Recharge";
  } else if (number("DataController.TimeComtrolShop") == 0) {
    video = "AdmobReward.ShowRewardedAd_Shop";
  } else if (shop_.Shown("InstateManager.startgem")) {
    shop_.Press("Interface.FindGetgem");
    video = "AdmobReward.ShowRewardedAd_Find";
  } else if (number("DataController.TimeComtrolFree") == 0) {
    video = "AdmobReward.ShowRewardedAd_Skill";
  }
  if (video == nullptr) return;
  shop_.Press(video);
  if (ads_->videoState() != Video::Showing) return;
  ads_->PlayToEnd();
  ads_->Flush();
  ++videosToday_;
  ++videos_;
  nextVideo_ = now + kSecondsBetweenVideos;
  burstUntil_ = std::max(burstUntil_, now + kVideoSeconds);
  planned_ = false;
}

}  // namespace cavetap
