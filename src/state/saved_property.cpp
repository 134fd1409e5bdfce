/*
 * Reads and writes typed values through the key-value store, falling back to a default when the
 * key is missing or holds another type. Assignment goes straight to the store, and typed-in text
 * is parsed first, so a rejected text writes nothing. The 64-bit type is stored as text and so
 * keeps its last parsed number, tied to the store's mark for the write it came from.
 */
#include "state/saved_property.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>

#include "engine/decimal.h"
#include "engine/log.h"
#include "services/key_value_store.h"

namespace cavetap {

// Matches the exact name, not the store key; if two properties share a name, the one constructed
// first is found.
SavedState::Property* SavedState::FindProperty(std::string_view name) const {
  const auto found = std::find_if(properties_.begin(), properties_.end(),
                                  [&](const Property* property) { return name == property->name(); });
  return found == properties_.end() ? nullptr : *found;
}

// The name and key are kept as pointers, not copied, so their text must outlive the property. The
// owner's list must already be constructed, and it keeps this bare pointer with no removal.
SavedState::Property::Property(SavedState& owner, const char* name, const char* key)
    : owner_(owner), name_(name), key_(key), keyView_(key) {
  owner.properties_.push_back(this);
}

std::int32_t SavedInt::Get() const {
  const StoredValue* stored = Stored().value;
  // A value stored under another type gives null here and reads as the fallback, without a
  // warning.
  const auto* number = stored ? std::get_if<std::int32_t>(stored) : nullptr;
  return number ? *number : fallback_;
}

SavedInt& SavedInt::operator=(std::int32_t value) {
  owner_.store().SetInt(keyView_, value);
  return *this;
}

std::string SavedInt::Text() const { return std::to_string(Get()); }

std::optional<std::string> SavedInt::SetFromText(std::string_view text) {
  const auto value = ParseInt32(text);
  if (!value) return std::string(name_) + " takes a whole number from -2147483648 to 2147483647";
  *this = *value;
  return std::nullopt;
}

float SavedFloat::Get() const {
  const StoredValue* stored = Stored().value;
  const auto* number = stored ? std::get_if<float>(stored) : nullptr;
  return number ? *number : 0.0f;
}

SavedFloat& SavedFloat::operator=(float value) {
  owner_.store().SetFloat(keyView_, value);
  return *this;
}

std::string SavedFloat::Text() const { return FormatFloat(Get()); }

std::optional<std::string> SavedFloat::SetFromText(std::string_view text) {
  const auto value = ParseFloat(text);
  if (!value) return std::string(name_) + " takes a decimal number such as 59.5";
  *this = *value;
  return std::nullopt;
}

std::int64_t SavedInt64::Get() const {
  const auto [stored, write] = Stored();
  if (stored == nullptr) return fallback_;
  // The same write means the same text, so the earlier parse still holds. A write to the key from
  // elsewhere brings a different mark and forces a new parse.
  if (write == parsedWrite_) return parsed_;
  const auto* text = std::get_if<std::string>(stored);
  if (text != nullptr) {
    if (const auto value = ParseInt64(*text)) {
      parsedWrite_ = write;
      parsed_ = *value;
      return *value;
    }
  }
  const std::string seen = text ? *text : "a stored " + std::string(KindName(*stored));
  // Bad text is parsed again on every read, so this test keeps the log from filling. Only the
  // latest bad text is remembered: A, then B, then A again warns three times.
  if (seen != reportedBadText_) {
    reportedBadText_ = seen;
    owner_.log().Warning("The saved value \"" + std::string(key_) + "\" is not a whole number (" + seen +
                         "); " + std::to_string(fallback_) + " is used instead.");
  }
  return fallback_;
}

SavedInt64& SavedInt64::operator=(std::int64_t value) {
  // The longest value, -9223372036854775808, takes 20 characters, so the conversion can't run out
  // of room.
  char digits[24];
  const auto written = std::to_chars(std::begin(digits), std::end(digits), value);
  // The value written is the value read next: no parse of the text it was written as.
  parsedWrite_ = owner_.store().SetText(keyView_, std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)), lookup_);
  parsed_ = value;
  return *this;
}

std::string SavedInt64::Text() const { return std::to_string(Get()); }

std::optional<std::string> SavedInt64::SetFromText(std::string_view text) {
  const auto value = ParseInt64(text);
  if (!value) return std::string(name_) + " takes a whole number from -9223372036854775808 to 9223372036854775807";
  *this = *value;
  return std::nullopt;
}

}  // namespace cavetap
