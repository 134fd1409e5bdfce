// PriceTags: every button that spends shows what it spends beside its own
// caption, in a colour that says before the press whether it can be paid: gold
// when it can, red while the balance is short, grey with a lock on the button
// while a requirement is not met yet. A tag hides when nothing is left to buy.
// The tags follow the balances a few times a second; the refusal of a press
// stays as it was (its sound), the tag only shows its reason beforehand.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/color.h"
#include "engine/component.h"

namespace cavetap {

class DataController;
class GameObject;
class Image;
class Label;
class GameTexts;

class PriceTags : public Component {
 public:
  enum class Currency { Gold, Gems };
  enum class State { Affordable, Short, Locked, Hidden };
  // What a button asks for now.
  struct Quote {
    std::int64_t price = 0;
    Currency currency = Currency::Gold;
    bool open = true;     // every requirement but the price is met
    bool hidden = false;  // nothing to buy (at the top level, already bought, not on show)
  };
  struct Tag {
    std::string name;             // its name to the console
    GameObject* tag = nullptr;    // shown while there is a price; nullptr: the label's own object stays
    Label* label = nullptr;       // the price; its colour tells the state
    Image* icon = nullptr;        // the coin or the gem before the price
    GameObject* lock = nullptr;   // shown while a requirement is not met
    Image* button = nullptr;      // the button that spends: drawn dimmed while it cannot be paid
    bool onLight = false;         // drawn on a light picture (dark text) rather than a dark one
    bool writesText = true;       // false: the label's text is someone else's; only its colour is the tag's
    std::function<Quote()> quote{};
  };

  static constexpr double kRefreshSeconds = 0.25;
  // A button that cannot pay yet is drawn in this tint.
  static constexpr Color kDimmedButton{200, 200, 200, 255};

  explicit PriceTags(DataController& data) : data_(data) {}

  GameTexts* texts = nullptr;
  std::vector<Tag> tags;

  void Add(Tag tag) { tags.push_back(std::move(tag)); }
  // Brings every tag up to date with the balances at once.
  void Refresh();
  State StateOf(const Quote& quote) const;
  // The colour of a tag's text in a state.
  static Color Colour(State state, bool onLight);

  void Start() override;
  void Expose(Inspector& inspector) override;

 private:
  // The text a tag was last given and what it was made from: a refresh
  // writes a price out again only once it, its currency or the way numbers
  // are written changed. The tag's own label and icon are the tags' alone:
  // what they were given last is what they hold.
  struct Written {
    std::int64_t price = 0;
    Currency currency = Currency::Gold;
    const GameTexts* texts = nullptr;
    int format = -1;  // GameTexts::NumberFormat() it was written in; -1: nothing written yet
    std::string text;
    std::string compact;  // drawn where the text does not fit
    bool labelHolds = false;  // the label holds `text` and `compact`
    int icon = -1;            // the Currency whose picture the icon shows; -1: none given yet
  };
  // The balances of one refresh, each read when a tag first needs it:
  // telling the prices reads them and writes nothing.
  class Balances {
   public:
    explicit Balances(const DataController& data) : data_(data) {}
    std::int64_t Of(Currency currency) const;

   private:
    const DataController& data_;
    mutable std::optional<std::int64_t> gold_, gems_;
  };
  State StateOf(const Quote& quote, const Balances& balances) const;
  void Show(const Tag& tag, Written& written, int format, const Balances& balances);
  Task Follow();

  DataController& data_;
  std::vector<Written> written_;  // one a tag
};

}  // namespace cavetap
