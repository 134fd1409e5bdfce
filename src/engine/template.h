// Template: a named factory that builds an object tree, the way a prefab does.
// The scene creates the root object and hands it to the builder, which adds
// components, children and the root's own local placement.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace cavetap {

class GameObject;

struct Template {
  std::string name;
  std::function<void(GameObject& root)> build;
};

class TemplateLibrary {
 public:
  // Defines (or redefines) a template; the returned reference stays valid.
  const Template& Define(std::string name, std::function<void(GameObject& root)> build);
  const Template* Find(std::string_view name) const;
  // Every template, by name.
  void ForEach(const std::function<void(const Template&)>& visit) const {
    for (const auto& [name, source] : templates_) visit(*source);
  }

 private:
  std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_;
};

}  // namespace cavetap
