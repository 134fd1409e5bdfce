/*
 * Keeps the price tags in step with the balances: Follow calls Refresh at a fixed interval, and
 * Refresh passes each tag to Show with one shared set of balances. Show asks the tag for its
 * quote, turns it into a state and sets visibility, lock, tint, icon and text from that state.
 * What a tag was last given is remembered in written_ under the same index, so an unchanged price
 * is not formatted again.
 */
#include "ui/price_tags.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/inspector.h"
#include "lang/game_texts.h"
#include "state/data_controller.h"
#include "toolkit/image.h"
#include "toolkit/label.h"

namespace cavetap {

Color PriceTags::Colour(State state, bool onLight) {
  // On the dark rows: a warm gold, a soft red and a lavender grey; on the
  // light buttons: a dark brown, a deep red and a dark grey. Each reads at
  // 4.5:1 or better against what it stands on.
  switch (state) {
    case State::Affordable: return onLight ? Color{0x4A, 0x2C, 0x10, 255} : Color{0xFF, 0xD7, 0x5E, 255};
    case State::Short: return onLight ? Color{0x9A, 0x16, 0x0B, 255} : Color{0xFF, 0x9A, 0x90, 255};
    // A hidden tag still gets a colour, because its label may stay on show when the tag has no
    // object of its own to switch off.
    case State::Locked:
    case State::Hidden: return onLight ? Color{0x4E, 0x48, 0x58, 255} : Color{0xC4, 0xBD, 0xD0, 255};
  }
  return {};
}

// Uses balances of its own, so the answer is as of this call and not of the last refresh.
PriceTags::State PriceTags::StateOf(const Quote& quote) const {
  if (quote.hidden) return State::Hidden;
  if (!quote.open) return State::Locked;
  return StateOf(quote, Balances(data_));
}

// The first request for a currency reads it and later ones reuse it, so all tags of one pass are
// judged against the same amount.
std::int64_t PriceTags::Balances::Of(Currency currency) const {
  std::optional<std::int64_t>& balance = currency == Currency::Gold ? gold_ : gems_;
  if (!balance) balance = currency == Currency::Gold ? static_cast<std::int64_t>(data_.Gold) : static_cast<std::int64_t>(data_.Gem);
  return *balance;
}

// The order decides: hidden wins over locked, and locked over the price. A balance equal to the
// price is enough: with 500 gold a price of 500 is Affordable and 501 is Short.
PriceTags::State PriceTags::StateOf(const Quote& quote, const Balances& balances) const {
  if (quote.hidden) return State::Hidden;
  if (!quote.open) return State::Locked;
  return balances.Of(quote.currency) >= quote.price ? State::Affordable : State::Short;
}

void PriceTags::Show(const Tag& tag, Written& written, int format, const Balances& balances) {
  if (!tag.quote) return;
  const Quote quote = tag.quote();
  const State state = StateOf(quote, balances);
  if (tag.tag != nullptr && tag.tag->activeSelf() != (state != State::Hidden)) tag.tag->SetActive(state != State::Hidden);
  if (tag.lock != nullptr && tag.lock->activeSelf() != (state == State::Locked)) tag.lock->SetActive(state == State::Locked);
  if (tag.button != nullptr) {
    // Hidden counts as payable here, so a button with nothing left to buy is not dimmed.
    const bool payable = state == State::Affordable || state == State::Hidden;
    tag.button->color = payable ? Color{255, 255, 255, 255} : kDimmedButton;
  }
  // The remembered icon starts at -1, which matches no currency, so the first pass sets the
  // picture.
  if (tag.icon != nullptr && written.icon != static_cast<int>(quote.currency)) {
    tag.icon->sprite = quote.currency == Currency::Gold ? "icon_gold" : "icon_gem_red";
    written.icon = static_cast<int>(quote.currency);
  }
  if (tag.label == nullptr) return;
  tag.label->color = Colour(state, tag.onLight);
  // The colour is already set by now, which is all that a tag with someone else's text needs. A
  // hidden tag keeps its old text until it shows again.
  if (!tag.writesText || state == State::Hidden) return;
  // A first price of 0 gold equals the defaults in Written; the starting format of -1 is what
  // still gets it written.
  if (written.format != format || written.texts != texts || written.price != quote.price ||
      written.currency != quote.currency) {
    if (quote.price == 0) {
      written.text = texts != nullptr ? texts->Lookup("priceFree") : std::string();
    } else if (quote.currency == Currency::Gold) {
      written.text = FormatGold(quote.price, texts);
    } else {
      written.text = FormatN0(quote.price, texts);
    }
    // A price too long for its tag is drawn short there; the row beside it says it in full.
    written.compact = quote.price != 0 && texts != nullptr ? texts->Short(quote.price) : std::string();
    // A short form equal to the full text saves no room, so it is dropped and the label gets an
    // empty one.
    if (written.compact == written.text) written.compact.clear();
    written.price = quote.price;
    written.currency = quote.currency;
    written.texts = texts;
    written.format = format;
    written.labelHolds = false;
  }
  if (written.labelHolds) return;
  if (tag.label->compact != written.compact) tag.label->compact = written.compact;
  if (tag.label->text != written.text) tag.label->text = written.text;
  written.labelHolds = true;
}

// New entries are added at the end with defaults. Reordering the tags would pair them with another
// tag's memory, since the two lists are matched by index alone.
void PriceTags::Refresh() {
  written_.resize(tags.size());
  const int format = texts != nullptr ? texts->NumberFormat() : 0;
  const Balances balances(data_);
  for (std::size_t i = 0; i < tags.size(); ++i) Show(tags[i], written_[i], format, balances);
}

void PriceTags::Start() {
  // The tags only show what the balances are; where nothing shows them they are set once.
  if (engine().options().unseen) {
    Refresh();
    return;
  }
  StartSequence(Follow());
}

// Refreshes before the first wait, so the tags are right from the start and then follow about four
// times a second.
Task PriceTags::Follow() {
  for (;;) {
    Refresh();
    co_await WaitSeconds(kRefreshSeconds);
  }
}

void PriceTags::Expose(Inspector& inspector) {
  auto target = inspector.Expose("PriceTags", *this);
  target.Link("texts", texts).Call("Refresh", [this] { Refresh(); });
  // Only the tags present at this call get console names; a tag named "x" has its button under
  // "xButton".
  for (const Tag& tag : tags) {
    if (tag.label != nullptr) target.Widget(tag.name, tag.label);
    if (tag.button != nullptr) target.Widget(tag.name + "Button", tag.button);
    if (tag.tag != nullptr) target.Widget(tag.name + "Tag", tag.tag);
    if (tag.lock != nullptr) target.Widget(tag.name + "Lock", tag.lock);
  }
}

}  // namespace cavetap
