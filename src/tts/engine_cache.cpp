#include "tts/engine_cache.h"

namespace tts {

EngineHandle EngineCache::look_up(ModelKind kind)
{
    std::lock_guard hold(lock_);
    return entries_[static_cast<std::size_t>(kind)];
}

void EngineCache::store(ModelKind kind, EngineHandle engine)
{
    // The replaced engine is let go outside the lock: freeing one takes time.
    EngineHandle replaced;
    {
        std::lock_guard hold(lock_);
        replaced = std::exchange(entries_[static_cast<std::size_t>(kind)], std::move(engine));
    }
}

EngineCache& ENGINES()
{
    // Never destroyed: the engines live until the process ends.
    static auto* cache = new EngineCache;
    return *cache;
}

} // namespace tts
