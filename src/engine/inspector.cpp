#include "engine/inspector.h"

#include "engine/audio_source.h"

namespace cavetap {

Inspector::Target& Inspector::Target::Put(std::string_view member, Member value, bool wired) {
  std::string path = name_ + "." + std::string(member);
  auto& entries = inspector_.entries_[path];
  const auto before = entries.size();
  std::erase_if(entries, [&](const Entry& entry) { return entry.owner == owner_; });
  if (entries.size() == before) inspector_.namesByOwner_[owner_].push_back(std::move(path));
  entries.push_back(Entry{std::move(value), owner_, wired});
  return *this;
}

Inspector::Target& Inspector::Target::Widget(std::string_view name, AudioSource* source) {
  if (source != nullptr && source->soundName().empty()) source->SetSoundName(name_ + "." + std::string(name));
  return Put(name, source);
}

Inspector::Target& Inspector::Target::Call(std::string_view name, std::function<void()> operation) {
  return Put(name, Operation([operation = std::move(operation)](std::optional<std::string_view> argument)
                                 -> std::optional<std::string> {
    if (argument) return "this operation takes no argument";
    operation();
    return std::nullopt;
  }));
}

const Inspector::Member* Inspector::Find(std::string_view path) const {
  const auto found = entries_.find(path);
  return found == entries_.end() || found->second.empty() ? nullptr : &found->second.back().member;
}

std::vector<std::string> Inspector::Unwired() const {
  std::vector<std::string> unwired;
  for (const auto& [name, entries] : entries_) {
    const Entry& entry = entries.back();
    const bool empty = std::visit(
        [](const auto& member) {
          using T = std::decay_t<decltype(member)>;
          if constexpr (std::is_pointer_v<T>) return member == nullptr;
          else if constexpr (std::is_same_v<T, Link>) return member.to == nullptr;
          else return false;
        },
        entry.member);
    if (entry.wired && empty) unwired.push_back(name);
  }
  return unwired;
}

void Inspector::Forget(const Component& owner) {
  const auto names = namesByOwner_.find(&owner);
  if (names == namesByOwner_.end()) return;
  for (const std::string& name : names->second) {
    const auto it = entries_.find(name);
    if (it == entries_.end()) continue;
    std::erase_if(it->second, [&](const Entry& entry) { return entry.owner == &owner; });
    if (it->second.empty()) entries_.erase(it);
  }
  namesByOwner_.erase(names);
}

}  // namespace cavetap
