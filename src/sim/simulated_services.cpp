/*
 * Packs three factories that each make a new service when called; an empty store factory is first
 * replaced by one that makes a MemoryStore.
 */
#include "sim/simulated_services.h"

#include "sim/scripted_cloud_saves.h"
#include "sim/simulated_ad_service.h"

namespace cavetap {

EngineServices SimulatedServices(std::function<std::unique_ptr<KeyValueStore>(Log&)> store) {
  if (!store) store = [](Log&) { return std::make_unique<MemoryStore>(); };
  return {.store = std::move(store),
          .ads = [](Log&) { return std::make_unique<SimulatedAdService>(); },
          .cloud = [](Log&) { return std::make_unique<ScriptedCloudSaves>(); }};
}

}  // namespace cavetap
