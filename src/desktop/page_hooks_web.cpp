// What the page may ask the game (web/pre.js wraps these as Module.cavetap*):
// the buttons on screen as the console lists them, in the canvas's pixels from
// its top left, a stored value as the console's `key` shows it, and a label's
// text as the console's `text` shows it.
#include <emscripten.h>

#include <sstream>
#include <string>
#include <variant>

#include "desktop/page_hooks.h"
#include "engine/decimal.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "toolkit/label.h"
#include "view/scene_view.h"

namespace cavetap {
namespace {

struct Offered {
  Engine* engine = nullptr;
  SceneView* view = nullptr;
};

Offered& Current() {
  static Offered offered;
  return offered;
}

std::string& Answer() {
  static std::string answer;
  return answer;
}

}  // namespace

void OfferToPage(Engine* engine, SceneView* view) { Current() = {engine, view}; }

}  // namespace cavetap

extern "C" {

// One line a button: PATH OPERATION X Y.
EMSCRIPTEN_KEEPALIVE const char* cavetap_page_buttons() {
  std::ostringstream out;
  if (auto* view = cavetap::Current().view) {
    for (const auto& button : view->Buttons()) {
      out << button.path << ' ' << button.operation << ' ' << button.x << ' ' << button.y << '\n';
    }
  }
  cavetap::Answer() = out.str();
  return cavetap::Answer().c_str();
}

// "int 5", "float 59.5", "text ..." or "absent".
EMSCRIPTEN_KEEPALIVE const char* cavetap_page_stored(const char* key) {
  std::string& answer = cavetap::Answer();
  answer = "absent";
  auto* engine = cavetap::Current().engine;
  if (engine == nullptr || !engine->running()) return answer.c_str();
  if (const auto* value = engine->store().Find(key)) {
    if (const auto* number = std::get_if<std::int32_t>(value)) {
      answer = "int " + std::to_string(*number);
    } else if (const auto* real = std::get_if<float>(value)) {
      answer = "float " + cavetap::FormatFloat(*real);
    } else {
      answer = "text " + std::get<std::string>(*value);
    }
  }
  return answer.c_str();
}

// The text of the label at TARGET.LABEL (or of the label the object there carries), or "absent".
EMSCRIPTEN_KEEPALIVE const char* cavetap_page_text(const char* path) {
  std::string& answer = cavetap::Answer();
  answer = "absent";
  auto* engine = cavetap::Current().engine;
  if (engine == nullptr || !engine->running()) return answer.c_str();
  const cavetap::Label* label = nullptr;
  if (const auto* member = engine->scene().inspector().Find(path)) {
    if (const auto* held = std::get_if<cavetap::Label*>(member)) label = *held;
    else if (const auto* object = std::get_if<cavetap::GameObject*>(member); object && *object)
      label = (*object)->Get<cavetap::Label>();
  }
  if (label != nullptr) answer = label->text;
  return answer.c_str();
}

}
