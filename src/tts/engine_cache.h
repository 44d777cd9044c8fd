// The process-wide cache of loaded speech engines, one per model, and the
// shared handle through which callers use one: the engine behind its own lock,
// which a synthesis holds from start to end. ENGINES() is made on first use;
// its lock is held for one look-up or one store only, never while waiting for
// anything else, and never together with an engine's lock.
#pragma once

#include "tts/engine.h"
#include "tts/model_files.h"

#include <array>
#include <memory>
#include <mutex>

namespace tts {

struct SharedEngine {
    explicit SharedEngine(OfflineTts engine) : tts(std::move(engine)) {}

    std::mutex lock;
    OfflineTts tts;
};

// The engine is freed when the last holder lets its handle go.
using EngineHandle = std::shared_ptr<SharedEngine>;

class EngineCache {
public:
    // A new reference to the kind's engine, or null when none is stored.
    EngineHandle look_up(ModelKind kind);
    // Sets the kind's entry; a replaced engine lives on while someone holds it.
    void store(ModelKind kind, EngineHandle engine);

private:
    std::mutex lock_;
    std::array<EngineHandle, kModelKinds.size()> entries_;
};

EngineCache& ENGINES();

} // namespace tts
