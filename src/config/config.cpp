#include "config/config.h"

#include "config/config_dir.h"
#include "config/config_file.h"
#include "config/config_reader.h"
#include "shell/app_context.h"
#include "shell/paths.h"

#include <cstdio>

namespace config {

ConfigCache CONFIG_CACHE;

std::optional<Config> ConfigCache::get()
{
    std::lock_guard lock(mutex_);
    return value_;
}

std::uint64_t ConfigCache::generation()
{
    std::lock_guard lock(mutex_);
    return generation_;
}

void ConfigCache::store(Config config, std::uint64_t read_generation)
{
    std::lock_guard lock(mutex_);
    if (read_generation == generation_)
        value_ = std::move(config);
}

void ConfigCache::clear()
{
    std::lock_guard lock(mutex_);
    value_.reset();
    ++generation_;
}

base::Result<std::string> get_config_content_by_app()
{
    const auto& context = shell::app_context();
    auto dir = prepare_config_dir(shell::paths::config_dir().parent_path(), context.identifier,
                                  context.secondary_identifier);
    if (!dir)
        return base::make_error(dir.error());
    return read_config_file(*dir);
}

base::Result<Config> get_config_by_app()
{
    if (auto cached = CONFIG_CACHE.get())
        return *cached;
    const std::uint64_t generation = CONFIG_CACHE.generation();
    auto text = get_config_content_by_app();
    if (!text) {
        std::printf("get config failed: %s\n", text.error().c_str());
        std::fflush(stdout);
        return base::make_error(text.error());
    }
    auto parsed = read_config(*text);
    Config config;
    if (parsed) {
        config = std::move(*parsed);
    } else {
        std::printf("config.json does not match the expected schema (%s), using defaults\n", parsed.error().c_str());
        std::fflush(stdout);
    }
    CONFIG_CACHE.store(config, generation);
    return config;
}

std::string get_config_content()
{
    auto text = get_config_content_by_app();
    return text ? std::move(*text) : std::string("{}");
}

void clear_config_cache() { CONFIG_CACHE.clear(); }

} // namespace config
