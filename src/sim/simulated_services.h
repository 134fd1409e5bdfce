// SimulatedServices: the engine's outside services with nothing real behind
// them: the simulated advertising service and the scripted cloud, over a store
// of the caller's choice (in memory unless told otherwise). What tests,
// benchmarks and tools build an engine with.
#pragma once

#include <functional>
#include <memory>

#include "engine/engine.h"

namespace cavetap {

EngineServices SimulatedServices(std::function<std::unique_ptr<KeyValueStore>(Log&)> store = nullptr);

}  // namespace cavetap
