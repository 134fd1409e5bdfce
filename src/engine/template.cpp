/*
 * Keeps one heap-held entry per name, so a found pointer outlives later insertions.
 */
#include "engine/template.h"

namespace cavetap {

const Template& TemplateLibrary::Define(std::string name, std::function<void(GameObject& root)> build) {
  auto& slot = templates_[name];
  // Redefining a name refills the same object, so earlier holders see the new builder.
  if (!slot) slot = std::make_unique<Template>();
  slot->name = std::move(name);
  slot->build = std::move(build);
  return *slot;
}

const Template* TemplateLibrary::Find(std::string_view name) const {
  const auto found = templates_.find(name);
  return found == templates_.end() ? nullptr : found->second.get();
}

}  // namespace cavetap
