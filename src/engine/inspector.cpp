/*
 * Keeps two indexes over the same entries: byOwner_ owns the exposures, and byTarget_ points to
 * them by target name. A component calls Expose and chains calls on the Target it gets; these end
 * in Put, which stamps each entry with a growing number. Lookups by path compare those numbers, so
 * the latest entry wins when several owners share a name. An owner's address is its key, so Forget
 * has to run before that address can belong to another component.
 */
#include "engine/inspector.h"

#include <algorithm>

#include "engine/audio_source.h"

namespace cavetap {

Inspector::Target Inspector::Expose(std::string targetName, const Component& owner) {
  auto& exposures = byOwner_[&owner];
  for (auto& exposure : exposures) {
    if (exposure->target == targetName) return Target(*this, *exposure, true);
  }
  // Each exposure has its own allocation, so the pointers in byTarget_ and the reference inside a
  // Target stay good when this vector grows.
  exposures.push_back(std::make_unique<Exposure>(Exposure{std::move(targetName), {}}));
  Exposure& exposure = *exposures.back();
  byTarget_[exposure.target].push_back(&exposure);
  return Target(*this, exposure, false);
}

Inspector::Target& Inspector::Target::Put(std::string_view member, Member value, bool wired) {
  const std::uint64_t order = ++inspector_.puts_;
  if (again_) {
    // Only a repeated exposure pays for this search. In a first one, a member put twice leaves two
    // entries, and lookups pick the later by its order.
    const auto old = std::find_if(exposure_.entries.begin(), exposure_.entries.end(),
                                  [&](const Entry& entry) { return entry.name == member; });
    if (old != exposure_.entries.end()) {
      *old = Entry{std::string(member), std::move(value), wired, order};
      return *this;
    }
  }
  exposure_.entries.push_back(Entry{std::string(member), std::move(value), wired, order});
  return *this;
}

void Inspector::Target::Room(std::size_t more) {
  auto& entries = exposure_.entries;
  if (entries.capacity() - entries.size() >= more) return;
  // Doubling keeps growth geometric when many small tables follow each other: with 10 entries in a
  // capacity of 10, room for 3 more reserves 20, not 13.
  entries.reserve(std::max(entries.size() + more, 2 * entries.capacity()));
}

Inspector::Target& Inspector::Target::Widget(std::string_view name, AudioSource* source) {
  // A source without a sound name takes its path as one, such as "Shop.click" for "click" under
  // "Shop"; a name already set is kept.
  if (source != nullptr && source->soundName().empty()) source->SetSoundName(exposure_.target + "." + std::string(name));
  return Put(name, source);
}

Inspector::Target& Inspector::Target::Call(std::string_view name, std::function<void()> operation) {
  return Put(name, Operation([operation = std::move(operation)](std::optional<std::string_view> argument)
                                 -> std::optional<std::string> {
    // An argument that is present but empty is refused too.
    if (argument) return std::string(kTakesNoArgument);
    operation();
    return std::nullopt;
  }));
}

Inspector::Target& Inspector::Target::Fields(std::initializer_list<std::pair<std::string_view, Plain>> fields) {
  Room(fields.size());
  for (const auto& [name, field] : fields) Put(name, field);
  return *this;
}

Inspector::Target& Inspector::Target::Widgets(std::initializer_list<std::pair<std::string_view, WidgetRef>> widgets) {
  Room(widgets.size());
  // The visit picks the Widget overload by the pointer type held, so audio sources in a table are
  // named as well.
  for (const auto& entry : widgets) std::visit([&](auto* each) { Widget(entry.first, each); }, entry.second);
  return *this;
}

Inspector::Target& Inspector::Target::Links(std::initializer_list<std::pair<std::string_view, const void*>> links) {
  Room(links.size());
  for (const auto& [name, other] : links) Link(name, other);
  return *this;
}

const Inspector::Entry* Inspector::Newest(std::span<const Exposure* const> exposures, std::string_view member) {
  const Entry* newest = nullptr;
  for (const Exposure* exposure : exposures) {
    for (const Entry& entry : exposure->entries) {
      if (entry.name == member && (newest == nullptr || entry.order > newest->order)) newest = &entry;
    }
  }
  return newest;
}

// For "Lockunit[a.b].open" the first dot gives the unknown target "Lockunit[a", and the second
// gives "Lockunit[a.b]" with member "open". The result points into an entry list, so it must not
// be kept across later puts or a Forget.
const Inspector::Member* Inspector::Find(std::string_view path) const {
  // Member names hold no dot, target names may ("Lockunit[a.b]"): each dot is tried in turn.
  for (std::size_t dot = path.find('.'); dot != std::string_view::npos; dot = path.find('.', dot + 1)) {
    const auto target = byTarget_.find(path.substr(0, dot));
    if (target == byTarget_.end()) continue;
    if (const Entry* entry = Newest(target->second, path.substr(dot + 1))) return &entry->member;
  }
  return nullptr;
}

std::vector<std::string> Inspector::Names() const {
  std::vector<std::string> names;
  for (const auto& [target, exposures] : byTarget_) {
    for (const Exposure* exposure : exposures) {
      for (const Entry& entry : exposure->entries) names.push_back(target + "." + entry.name);
    }
  }
  std::sort(names.begin(), names.end());
  // Copies sharing a target name give equal paths, which the sort has made neighbours.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::vector<std::string> Inspector::Unwired() const {
  std::vector<std::string> unwired;
  for (const auto& [target, exposures] : byTarget_) {
    for (const Exposure* exposure : exposures) {
      for (const Entry& entry : exposure->entries) {
        const bool empty = std::visit(
            [](const auto& member) {
              using T = std::decay_t<decltype(member)>;
              if constexpr (std::is_pointer_v<T>) return member == nullptr;
              else if constexpr (std::is_same_v<T, Link>) return member.to == nullptr;
              else return false;
            },
            entry.member);
        // Only what the path means counts: the newest entry under it.
        if (entry.wired && empty && Newest(exposures, entry.name) == &entry) unwired.push_back(target + "." + entry.name);
      }
    }
  }
  std::sort(unwired.begin(), unwired.end());
  return unwired;
}

void Inspector::Forget(const Component& owner) {
  const auto found = byOwner_.find(&owner);
  if (found == byOwner_.end()) return;
  for (const auto& exposure : found->second) {
    const auto target = byTarget_.find(exposure->target);
    if (target == byTarget_.end()) continue;
    std::erase(target->second, exposure.get());
    if (target->second.empty()) byTarget_.erase(target);
  }
  // Comes last: it frees the exposures whose addresses and target names the loop above still
  // needs.
  byOwner_.erase(found);
}

}  // namespace cavetap
