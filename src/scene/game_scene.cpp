#include "scene/game_scene.h"

#include "field/instate_manager.h"
#include "lang/destro.h"
#include "platform/audio_source.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/image.h"
#include "platform/scene.h"
#include "state/data_controller.h"
#include "ui/interface.h"

namespace cavetap {
namespace {

// How long the small effects stay before they remove themselves.
constexpr float kTapEffectSeconds = 0.6f;
constexpr float kCelebrationSeconds = 2.0f;

AudioSource& AddSound(GameObject& parent, const char* name, const char* clip) {
  return parent.AddChild(name).Add<AudioSource>(clip);
}

}  // namespace

void BuildGameScene(Scene& scene) {
  // The saved state wakes first, so every other wake and start finds the away time ready.
  auto& data = scene.CreateObject("DataController").Add<DataController>(scene.engine());

  auto& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.localPosition = {0, 0, -10};
  auto& camera = cameraObject.Add<Camera>();

  auto& sounds = scene.CreateObject("Sounds");
  auto& tapSound = AddSound(sounds, "Tap", "chain");
  auto& stageSound = AddSound(sounds, "StageChange", "stage");
  auto& clickSound = AddSound(sounds, "Click", "bong");

  auto& canvas = scene.CreateObject("Canvas");
  auto& exitPanel = canvas.AddChild("ExitPanel");
  exitPanel.SetActive(false);

  auto& shell = scene.CreateObject("Interface").Add<Interface>(data);
  shell.exitpn = &exitPanel;
  shell.bong = &clickSound;

  auto& field = scene.CreateObject("Field");
  auto& particles = field.AddChild("Particles");
  particles.localPosition = {0, 2, 0};

  const Template& tapEffect = scene.templates().Define("TapEffect", [](GameObject& root) {
    root.Add<Image>("tap_effect");
    root.Add<Destro>(kTapEffectSeconds);
  });
  const Template& celebration = scene.templates().Define("Celebration", [](GameObject& root) {
    root.Add<Image>("celebration");
    root.Add<Destro>(kCelebrationSeconds);
  });

  auto& instate = scene.CreateObject("InstateManager").Add<InstateManager>(data);
  instate.interfaces = &shell;
  instate.camerapos = &camera;
  instate.gemprefab = &tapEffect;
  instate.chainsd = &tapSound;
  instate.stagesd = &stageSound;
  instate.particleInst = &celebration;
  instate.particleParent = &particles;
}

}  // namespace cavetap
