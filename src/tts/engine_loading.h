// ensure_engine: the loaded engine of a model, shared by every request. A
// loaded engine comes straight from ENGINES; otherwise the load runs under
// LOAD_LOCK, one load of either model at a time in arrival order: look again,
// download and install the model when its files are missing, have a probe
// process load it first (model_probe.h), create the engine on the blocking
// pool and store it. A failed load stores nothing, so the next request tries
// again from the start; a model that failed its probe has been set aside, so
// that start downloads it anew.
#pragma once

#include "base/result.h"
#include "tts/engine_cache.h"
#include "tts/model_files.h"

#include <asio/awaitable.hpp>

namespace tts {

// Errors, unchanged from the step that failed: "resolve app data directory:
// <error>", the download's texts (model_download.h), "load TTS model task
// failed: <error>", "failed to load <label> TTS model" and the texts of
// check_model.
asio::awaitable<base::Result<EngineHandle>> ensure_engine(ModelKind kind);

} // namespace tts
