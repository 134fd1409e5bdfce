// Saved properties: each one is a key of the store with a type and a default,
// read and written straight through: every read sees the store's value as it
// is now (a property only notes where its key stands, and the number a 64-bit
// text parsed to, until that key is written again). A property
// converts to its value and is assigned like one:
//
//   data.Gold = SaturatingAdd(data.Gold, data.GoldPerClick);
//
// 64-bit values are kept as their signed decimal text. A read of a missing key
// returns the default and writes nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/key_value_store.h"

namespace cavetap {

class Log;

// The store and log behind a set of properties, and the list of them by name.
class SavedState {
 public:
  SavedState(KeyValueStore& store, Log& log) : store_(store), log_(log) {}
  SavedState(const SavedState&) = delete;
  SavedState& operator=(const SavedState&) = delete;

  KeyValueStore& store() const { return store_; }
  Log& log() const { return log_; }

  class Property;
  const std::vector<Property*>& properties() const { return properties_; }
  Property* FindProperty(std::string_view name) const;

 private:
  friend class Property;
  KeyValueStore& store_;
  Log& log_;
  std::vector<Property*> properties_;
};

class SavedState::Property {
 public:
  Property(const Property&) = delete;
  Property& operator=(const Property&) = delete;

  const char* name() const { return name_; }
  const char* key() const { return key_; }
  // The value as the console prints it ("15000", "0.5").
  virtual std::string Text() const = 0;
  // Writes a typed-in value; an error message if it is not one of this type.
  virtual std::optional<std::string> SetFromText(std::string_view text) = 0;

 protected:
  Property(SavedState& owner, const char* name, const char* key);
  ~Property() = default;

  // The stored value, found through the property's own note of where its key stands.
  KeyValueStore::Found Stored() const { return owner_.store().Find(keyView_, lookup_); }

  SavedState& owner_;
  const char* name_;
  const char* key_;
  std::string_view keyView_;  // the key measured once: reads go through it many times a frame
  mutable KeyValueStore::Lookup lookup_;
};

class SavedInt final : public SavedState::Property {
 public:
  SavedInt(SavedState& owner, const char* name, const char* key, std::int32_t fallback)
      : Property(owner, name, key), fallback_(fallback) {}
  std::int32_t Get() const;
  operator std::int32_t() const { return Get(); }
  SavedInt& operator=(std::int32_t value);
  std::string Text() const override;
  std::optional<std::string> SetFromText(std::string_view text) override;

 private:
  std::int32_t fallback_;
};

class SavedFloat final : public SavedState::Property {
 public:
  SavedFloat(SavedState& owner, const char* name, const char* key)
      : Property(owner, name, key) {}
  float Get() const;
  operator float() const { return Get(); }
  SavedFloat& operator=(float value);
  std::string Text() const override;
  std::optional<std::string> SetFromText(std::string_view text) override;
};

class SavedInt64 final : public SavedState::Property {
 public:
  SavedInt64(SavedState& owner, const char* name, const char* key, std::int64_t fallback)
      : Property(owner, name, key), fallback_(fallback) {}
  // A stored text that is not a signed 64-bit decimal reads as the default,
  // with a warning the first time it is seen.
  std::int64_t Get() const;
  operator std::int64_t() const { return Get(); }
  SavedInt64& operator=(std::int64_t value);
  std::string Text() const override;
  std::optional<std::string> SetFromText(std::string_view text) override;

 private:
  std::int64_t fallback_;
  mutable std::string reportedBadText_;
  // The last text read as a number, by the write that stored it: a read parses once per write.
  mutable std::uint64_t parsedWrite_ = 0;
  mutable std::int64_t parsed_ = 0;
};

}  // namespace cavetap
