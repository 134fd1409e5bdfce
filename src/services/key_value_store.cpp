/*
 * Keeps the saved state in a hash map and gathers the entries written since the last successful
 * commit in a dirty list. Put and the SetText that takes a Lookup both end in MarkWritten, which
 * numbers the write and queues its node; Commit hands the queued nodes to Persist and clears their
 * marks only when that succeeds. The dirty list and the readers' notes hold raw node pointers, so
 * code that erases nodes must empty the list and change keys_.
 */
#include "services/key_value_store.h"

#include <algorithm>

namespace cavetap {

std::string_view KindName(const StoredValue& value) {
  // Follows the order of the alternatives in StoredValue; reordering the variant would change
  // these names without a compile error.
  switch (value.index()) {
    case 0: return "int";
    case 1: return "float";
    default: return "text";
  }
}

const StoredValue* KeyValueStore::Find(std::string_view key) const {
  const auto found = values_.find(key);
  return found == values_.end() ? nullptr : &found->second.value;
}

void KeyValueStore::Relook(std::string_view key, Lookup& lookup) const {
  const auto found = values_.find(key);
  lookup.entry = found == values_.end() ? nullptr : &*found;
  lookup.keys = keys_;
}

std::uint64_t KeyValueStore::SetText(std::string_view key, std::string_view value, Lookup& lookup) {
  // A note of a missing key also lands here: Put adds the key and raises keys_, so the Find after
  // it sees an outdated note and looks the new node up.
  if (lookup.keys != keys_ || lookup.entry == nullptr) {
    Put(key, StoredValue{std::string(value)});
    Find(key, lookup);
    return writeCount_;
  }
  // The note holds: the node is this store's own (the reader only ever got it const).
  auto& node = *const_cast<Node*>(static_cast<const Node*>(lookup.entry));
  if (auto* text = std::get_if<std::string>(&node.second.value)) {
    text->assign(value);
  } else {
    node.second.value = std::string(value);
  }
  MarkWritten(node);
  return writeCount_;
}

void KeyValueStore::MarkWritten(Node& node) {
  // Three writes of one key in a frame give three numbers but one place in dirty_, so Commit
  // passes on just the last value.
  node.second.write = ++writeCount_;
  if (!node.second.dirty) {
    node.second.dirty = true;
    dirty_.push_back(&node);
  }
}

std::int32_t KeyValueStore::GetInt(std::string_view key, std::int32_t fallback) const {
  const StoredValue* value = Find(key);
  const auto* number = value ? std::get_if<std::int32_t>(value) : nullptr;
  return number ? *number : fallback;
}

float KeyValueStore::GetFloat(std::string_view key, float fallback) const {
  const StoredValue* value = Find(key);
  const auto* number = value ? std::get_if<float>(value) : nullptr;
  return number ? *number : fallback;
}

std::string KeyValueStore::GetText(std::string_view key, std::string_view fallback) const {
  const StoredValue* value = Find(key);
  const auto* text = value ? std::get_if<std::string>(value) : nullptr;
  return text ? *text : std::string(fallback);
}

void KeyValueStore::Put(std::string_view key, StoredValue value) {
  auto found = values_.find(key);
  if (found == values_.end()) {
    found = values_.emplace(std::string(key), Entry{}).first;
    // Adding a key leaves the other nodes in place, but a note saying this key is missing has to
    // expire.
    ++keys_;
  }
  found->second.value = std::move(value);
  MarkWritten(*found);
}

void KeyValueStore::DeleteAll() {
  ++writeCount_;  // a wipe is a change too, of every key at once
  values_.clear();
  // These pointers lead into the nodes just erased. The wipe itself reaches Persist through
  // wiped_, along with whatever is written after it.
  dirty_.clear();
  wiped_ = true;
  ++keys_;
}

void KeyValueStore::Preload(std::string key, StoredValue value) {
  values_.insert_or_assign(std::move(key), Entry{std::move(value), false, ++writeCount_});
  ++keys_;
}

std::vector<std::pair<std::string, StoredValue>> KeyValueStore::Sorted() const {
  std::vector<std::pair<std::string, StoredValue>> all;
  all.reserve(values_.size());
  for (const auto& [key, entry] : values_) all.emplace_back(key, entry.value);
  std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return all;
}

void KeyValueStore::Commit() {
  if (!hasPendingWrites()) return;
  writes_.clear();
  for (const auto* node : dirty_) writes_.push_back({&node->first, &node->second.value});
  commitsFailing_ = !Persist(wiped_, writes_);
  if (commitsFailing_) return;  // kept pending; the next frame tries again
  // A mark left set would keep MarkWritten from queuing the node again, and its later writes would
  // never reach Persist.
  for (auto* node : dirty_) node->second.dirty = false;
  dirty_.clear();
  wiped_ = false;
}

bool KeyValueStore::Persist(bool, const std::vector<Write>&) { return true; }

}  // namespace cavetap
