/*
 * Takes a model from its files to a shared engine, running the load as a chain of awaited steps.
 * The guard stays in the coroutine's frame to the end, so requests that waited for it find the
 * stored engine on their second look-up.
 */
#include "tts/engine_loading.h"

#include "tts/async_lock.h"
#include "tts/model_download.h"
#include "tts/model_probe.h"

namespace tts {

asio::awaitable<base::Result<EngineHandle>> ensure_engine(ModelKind kind)
{
    if (EngineHandle loaded = ENGINES().look_up(kind))
        co_return loaded;
    auto guard = co_await LOAD_LOCK().acquire();
    if (EngineHandle loaded = ENGINES().look_up(kind))
        co_return loaded;  // loaded by the holder before us
    auto root = model_root();
    if (!root)
        co_return base::make_error(root.error());
    if (!model_present(kind, *root)) {
        auto downloaded = co_await download_model(kind, *root, model_source(kind));
        if (!downloaded)
            co_return base::make_error(downloaded.error());
    }
    // Runs for files that were already there as well as for fresh ones, before this process loads
    // them itself.
    if (auto checked = co_await model_check_job(kind, *root); !checked)
        co_return base::make_error(checked.error());
    auto created = co_await engine_creation_job(kind, *root);
    if (!created)
        co_return base::make_error(created.error());
    auto engine = std::make_shared<SharedEngine>(std::move(*created));
    ENGINES().store(kind, engine);
    co_return engine;
}

} // namespace tts
