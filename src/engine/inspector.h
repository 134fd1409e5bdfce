// Inspector: the table through which tools see into the live scene. Each
// component names its fields, widgets and public operations under a target
// name ("InstateManager", "Buildbutton[12]"); the console reads and calls them
// as "Target.member". Entries go when the component that made them is
// destroyed. When several live copies use one name (intros placed one after
// another), the name means the newest.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace cavetap {

class AudioSource;
class Component;
class GameObject;
class Image;
class Label;
struct Template;

class Inspector {
  struct Exposure;

 public:
  using Plain = std::variant<bool*, std::int32_t*, std::int64_t*, float*, std::string*>;
  // An operation as a control calls it; the argument is empty when none was given.
  // Returns an error message when it refuses the call.
  using Operation = std::function<std::optional<std::string>(std::optional<std::string_view> argument)>;
  struct Property {
    std::function<std::string()> read;
    std::function<std::optional<std::string>(std::string_view text)> write;  // error message or nothing
  };
  // Another component or service that this one calls.
  struct Link {
    const void* to;
  };
  using Member = std::variant<Plain, Label*, Image*, GameObject*, AudioSource*, const Template*,
                              Operation, Property, Link>;

  class Target {
   public:
    Target& Field(std::string_view name, bool& value) { return Put(name, Plain{&value}); }
    Target& Field(std::string_view name, std::int32_t& value) { return Put(name, Plain{&value}); }
    Target& Field(std::string_view name, std::int64_t& value) { return Put(name, Plain{&value}); }
    Target& Field(std::string_view name, float& value) { return Put(name, Plain{&value}); }
    Target& Field(std::string_view name, std::string& value) { return Put(name, Plain{&value}); }
    Target& Widget(std::string_view name, Label* label) { return Put(name, label); }
    Target& Widget(std::string_view name, Image* image) { return Put(name, image); }
    Target& Widget(std::string_view name, GameObject* object) { return Put(name, object); }
    Target& Widget(std::string_view name, AudioSource* source);
    Target& Widget(std::string_view name, const Template* source) { return Put(name, source); }
    // A widget the component makes or finds for itself while it plays; the scene leaves it unset.
    template <typename T>
    Target& Made(std::string_view name, T* widget) {
      return Put(name, widget, false);
    }
    Target& Link(std::string_view name, const void* other) { return Put(name, Inspector::Link{other}); }
    // The elements of an array field, as "name[0]", "name[1]", ...
    template <typename T>
    Target& Widgets(std::string_view name, std::span<T* const> elements) {
      Room(elements.size());
      for (std::size_t i = 0; i < elements.size(); ++i) {
        Widget(std::string(name) + "[" + std::to_string(i) + "]", elements[i]);
      }
      return *this;
    }
    Target& Call(std::string_view name, std::function<void()> operation);
    Target& Call(std::string_view name, Operation operation) { return Put(name, std::move(operation)); }
    Target& Value(std::string_view name, Property property) { return Put(name, std::move(property)); }

    // Tables, one entry a name: Fields({{"level", &level}, {"hidden", &hidden}}),
    // Widgets({{"buttontx", caption}, {"button", buyButton}}), Links({{"localManage", texts}})
    // and Calls(*this, {{"PurchaseBuild", &BuildingRow::Purchase}}).
    using WidgetRef = std::variant<Label*, Image*, GameObject*, AudioSource*, const Template*>;
    Target& Fields(std::initializer_list<std::pair<std::string_view, Plain>> fields);
    Target& Widgets(std::initializer_list<std::pair<std::string_view, WidgetRef>> widgets);
    Target& Links(std::initializer_list<std::pair<std::string_view, const void*>> links);
    template <typename C>
    Target& Calls(C& self, std::initializer_list<std::pair<std::string_view, void (C::*)()>> calls) {
      Room(calls.size());
      for (const auto& entry : calls) {
        Put(entry.first, Operation([&self, call = entry.second](std::optional<std::string_view> argument)
                                       -> std::optional<std::string> {
          if (argument) return std::string(kTakesNoArgument);
          (self.*call)();
          return std::nullopt;
        }));
      }
      return *this;
    }

   private:
    friend class Inspector;
    static constexpr std::string_view kTakesNoArgument = "this operation takes no argument";
    Target(Inspector& inspector, Exposure& exposure, bool again)
        : inspector_(inspector), exposure_(exposure), again_(again) {}
    Target& Put(std::string_view member, Member value, bool wired = true);
    // Makes room for `more` entries at once, so that a table grows the list
    // once rather than entry by entry (a scene puts thousands).
    void Room(std::size_t more);

    Inspector& inspector_;
    Exposure& exposure_;
    bool again_;  // the owner exposed itself under this name before: a member put again replaces its entry
  };

  // Starts the entries of `owner` under the target name.
  Target Expose(std::string targetName, const Component& owner);

  // "Target.member", or nothing.
  const Member* Find(std::string_view path) const;

  // Every "Target.member" of the live scene, sorted.
  std::vector<std::string> Names() const;

  // The widgets, templates and links the scene was to set and left pointing at
  // nothing, as "Target.member", sorted.
  std::vector<std::string> Unwired() const;

  // Drops every entry made by `owner`.
  void Forget(const Component& owner);

 private:
  struct Entry {
    std::string name;  // the member's name, after "Target."
    Member member;
    bool wired;  // set by the scene, not by the component itself
    std::uint64_t order;  // when it was put: of two entries under one path, the newer is seen
  };
  // The entries one owner made under one target name. A scene has a few
  // hundred of these and thousands of entries: an entry costs no lookup and
  // no allocation of its own beyond its name, so filling the table is cheap.
  struct Exposure {
    std::string target;
    std::vector<Entry> entries;
  };
  // The newest entry of `member` among the exposures under one target name, or nothing.
  static const Entry* Newest(std::span<const Exposure* const> exposures, std::string_view member);

  // Per owner, what it exposed (an owner may expose under several names).
  std::unordered_map<const Component*, std::vector<std::unique_ptr<Exposure>>> byOwner_;
  // Per target name, the exposures under it, oldest first.
  std::map<std::string, std::vector<const Exposure*>, std::less<>> byTarget_;
  std::uint64_t puts_ = 0;
};

}  // namespace cavetap
