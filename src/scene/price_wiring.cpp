/*
 * Hangs price tags on a scene that is already assembled. AddPriceTags creates one PriceTags
 * component and passes it to helpers that look objects up by name, fill a Tag and hand it over.
 * Row, cave, skill and event tags carry a closure that reads the current state when called, while
 * exchange and pack quotes are fixed here. Tags and closures hold plain pointers and references,
 * so the rows, panels and data must outlive them. An object that is not found gets no tag and no
 * error, so the panels must be built first.
 */
#include "scene/price_wiring.h"

#include <string>

#include "engine/game_object.h"
#include "engine/scene.h"
#include "field/cave_stages.h"
#include "producers/building_row.h"
#include "producers/character_row.h"
#include "producers/event_lock.h"
#include "skills/skill_panel.h"
#include "state/data_controller.h"
#include "toolkit/image.h"
#include "toolkit/label.h"
#include "ui/price_tags.h"

namespace cavetap {
namespace {

using Quote = PriceTags::Quote;
using Currency = PriceTags::Currency;

// Accepts a null parent so that lookups can be nested: one missing step makes the whole path null,
// and callers test just the end.
GameObject* Find(GameObject* parent, std::string_view name) { return parent != nullptr ? parent->FindChild(name) : nullptr; }

GameObject* Root(Scene& scene, std::string_view name) {
  for (const auto& root : scene.roots()) {
    if (root->name() == name) return root.get();
  }
  return nullptr;
}

// A tag: a dark pill with a coin (or a gem) and the price.
PriceTags::Tag MakeTag(GameObject& parent, std::string name) {
  // The tag's pictures take no pointer hits, so a press on the pill reaches the button under it.
  GameObject& tag = parent.AddChild("Price");
  tag.Add<Image>("price_tag").raycastTarget = false;
  auto& icon = tag.AddChild("Icon").Add<Image>("icon_gold");
  icon.raycastTarget = false;
  auto& label = tag.AddChild("Label").Add<Label>();
  label.fontSize = 17;
  label.wrap = false;
  PriceTags::Tag made;
  made.name = std::move(name);
  made.tag = &tag;
  made.label = &label;
  made.icon = &icon;
  return made;
}

// The lock on a button whose requirement is not met yet.
GameObject& AddLock(GameObject& button) {
  GameObject& lock = button.AddChild("Lock");
  lock.Add<Image>("icon_lock").raycastTarget = false;
  lock.SetActive(false);
  return lock;
}

// Asks the row for its offer at call time, so a level gained shows in the next quote. The fields
// are price, currency, requirement met, and nothing left to buy; the other quotes here fill the
// same positions.
Quote RowQuote(const ProducerRow& row) {
  const ProducerRow::Offer offer = row.NextOffer();
  return {offer.price, Currency::Gold, offer.open, offer.atTop};
}

void AddRowTags(PriceTags& prices, GameObject* page, const char* prefix) {
  if (page == nullptr) return;
  // Tags are added to the child and not to the page, so the list being walked does not change.
  for (const auto& child : page->children()) {
    auto* row = child->Get<ProducerRow>();
    if (row == nullptr || row->buyButton == nullptr) continue;
    // Children that are not rows are skipped before this cut, because substr throws when the name
    // is shorter than the prefix. "Building12" with the prefix "Building" leaves "12".
    const std::string number = child->name().substr(std::string_view(prefix).size());
    PriceTags::Tag tag = MakeTag(*child, prefix + number);
    tag.lock = &AddLock(*row->buyButton);
    tag.button = row->buyButton->Get<Image>();
    tag.quote = [row] { return RowQuote(*row); };
    prices.Add(std::move(tag));
  }
}

void AddCaveTags(PriceTags& prices, DataController& data, CaveStages& field) {
  // Both cave tags keep a copy of this closure. Its references lead to the caller's objects, so
  // the copies remain usable after this function returns.
  const auto quote = [&data, &field](bool tagOnly) {
    const std::int32_t stage = data.ShownStage;
    // Guards the caveCost index below; with no valid stage shown, the quote reports nothing left
    // to buy.
    if (stage < 0 || stage >= kStageCount) return Quote{0, Currency::Gold, true, true};
    // CavesOpen is a count and stage an index from 0. With CavesOpen at 3, stages 0 to 2 are open,
    // stage 3 can be bought, and stage 4 has to wait for stage 3.
    const bool open = data.CavesOpen >= stage + 1;
    // The first cave's cost line is empty: its tag says the price instead.
    const bool saidElsewhere = tagOnly && !field.parts.cavePriceText.text.empty();
    return Quote{field.caveCost[static_cast<std::size_t>(stage)], Currency::Gold, data.CavesOpen == stage,
                 open || saidElsewhere};
  };
  PriceTags::Tag tag = MakeTag(field.parts.lockPanel, "Cave");
  tag.quote = [quote] { return quote(true); };
  prices.Add(std::move(tag));
  // This tag makes no objects of its own but adopts the panel's cost line. Its text must not be
  // written from here: the quote above takes an empty line as the sign that the pill has to say
  // the price.
  PriceTags::Tag cost{"CaveCost"};
  cost.label = &field.parts.cavePriceText;
  cost.onLight = true;
  cost.writesText = false;
  cost.quote = [quote] { return quote(false); };
  prices.Add(std::move(cost));
}

void AddSkillTags(PriceTags& prices, DataController& data, SkillPanel& skills, GameObject* page) {
  struct Upgrade {
    const char* row;
    Skill skill;
  };
  for (const Upgrade& upgrade : {Upgrade{"TimeSkill", Skill::Time}, Upgrade{"TapSkill", Skill::Tap},
                                 Upgrade{"CriticalSkill", Skill::Critical}}) {
    GameObject* row = Find(page, upgrade.row);
    if (row == nullptr) continue;
    PriceTags::Tag tag = MakeTag(*row, std::string(upgrade.row) + "Upgrade");
    const bool critical = std::string_view(upgrade.row) == "CriticalSkill";
    // The index and the flag are captured by value because the table they come from is gone once
    // the loop ends. Of the three skills, just the critical one can report that it is at its top.
    tag.quote = [&data, &skills, skill = static_cast<std::size_t>(upgrade.skill), critical] {
      const bool atTop = critical && data.CriticalChance == kMostCriticalChance;
      return Quote{skills.upgradePrice[skill], Currency::Gems, true, atTop};
    };
    prices.Add(std::move(tag));
  }
}

void AddExchangeTags(PriceTags& prices, GameObject* exchange) {
  struct Offer {
    const char* button;
    std::int64_t gems;
  };
  for (const Offer& offer : {Offer{"Exchange1", 100}, Offer{"Exchange2", 1500}}) {
    GameObject* button = Find(exchange, offer.button);
    if (button == nullptr) continue;
    PriceTags::Tag tag = MakeTag(*button, offer.button);
    tag.button = button->Get<Image>();
    // The fields left out keep Quote's defaults.
    tag.quote = [gems = offer.gems] { return Quote{gems, Currency::Gems}; };
    prices.Add(std::move(tag));
  }
}

// The skills' purchases already say their gold on their buttons; the buttons dim while it is short.
void AddSkillPurchases(PriceTags& prices, SkillPanel& skills, GameObject* page) {
  struct Purchase {
    const char* row;
    Skill skill;
  };
  for (const Purchase& purchase : {Purchase{"TimeSkill", Skill::Time}, Purchase{"TapSkill", Skill::Tap},
                                   Purchase{"CriticalSkill", Skill::Critical}}) {
    GameObject* buy = Find(Find(Find(page, purchase.row), "Cover"), "Buy");
    if (buy == nullptr) continue;
    PriceTags::Tag tag{std::string(purchase.row) + "Purchase"};
    tag.button = buy->Get<Image>();
    tag.quote = [&skills, skill = purchase.skill] {
      // There is no separate purchase flag to read here: a skill counts as bought once its cover
      // is inactive.
      const bool bought = !skills.RowOf(skill).cover.activeSelf();
      return Quote{skills.price[static_cast<std::size_t>(skill)], Currency::Gold, true, bought};
    };
    prices.Add(std::move(tag));
  }
}

// An event character's gem unlock says its gems on its button; the button dims while they are short.
void AddEventUnlocks(PriceTags& prices, GameObject* events) {
  if (events == nullptr) return;
  for (const auto& row : events->children()) {
    auto* lock = row->Get<EventLock>();
    GameObject* button = Find(Find(row.get(), "Cover"), "Price");
    if (lock == nullptr || button == nullptr) continue;
    PriceTags::Tag tag{"Event" + row->name()};
    tag.button = button->Get<Image>();
    // Counts as unlocked when the cover exists and is inactive; a lock without a cover is quoted
    // as still for sale.
    tag.quote = [lock] { return Quote{lock->gemPrice, Currency::Gems, true, lock->cover != nullptr && !lock->cover->activeSelf()}; };
    prices.Add(std::move(tag));
  }
}

// What the store lists each gem pack for, on the pack.
void AddPackPrices(PriceTags& prices, GameObject* shop, const std::map<std::string, std::string, std::less<>>& packPrices) {
  // The key must equal the name of a child of the shop panel. A pack that has no listed price gets
  // no tag.
  for (const auto& [pack, price] : packPrices) {
    GameObject* button = Find(shop, pack);
    if (button == nullptr) continue;
    PriceTags::Tag tag = MakeTag(*button, "Pack" + pack);
    // The price is the store's own text, such as "US$0.99", so the coin is hidden, the text is set
    // once, and the quote stays empty because there is no gold or gem amount to give.
    tag.icon->object().SetActive(false);
    tag.label->text = price;
    tag.writesText = false;
    tag.quote = [] { return Quote{}; };
    prices.Add(std::move(tag));
  }
}

}  // namespace

void AddPriceTags(Scene& scene, DataController& data, GameTexts& texts, CaveStages& field, SkillPanel& skills,
                  const std::map<std::string, std::string, std::less<>>& packPrices) {
  auto& prices = scene.CreateObject("PriceTags").Add<PriceTags>(data);
  prices.texts = &texts;
  // Without a canvas every lookup below gives null and the helpers add nothing, except for the
  // cave tags, which come from `field`.
  GameObject* canvas = Root(scene, "Canvas");
  GameObject* build = Find(canvas, "BuildPanel");
  AddRowTags(prices, Find(build, "CavePage"), "Building");
  AddRowTags(prices, Find(build, "CharacterPage"), "Character");
  AddCaveTags(prices, data, field);
  AddSkillTags(prices, data, skills, Find(build, "SkillPage"));
  AddSkillPurchases(prices, skills, Find(build, "SkillPage"));
  AddEventUnlocks(prices, Find(Find(build, "CharacterPage"), "EventCharacters"));
  AddExchangeTags(prices, Find(Find(canvas, "ShopPanel"), "Exchange"));
  AddPackPrices(prices, Find(canvas, "ShopPanel"), packPrices);
}

}  // namespace cavetap
