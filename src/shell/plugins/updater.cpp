#include "shell/plugins/updater.h"

#include "shell/app_context.h"
#include "shell/plugins/package_install.h"
#include "shell/plugins/release_manifest.h"

namespace shell::plugins {

using base::make_error;

Updater::Updater(UpdaterSettings settings, SemanticVersion current, UpdaterTransport transport)
    : settings_(std::move(settings)), current_(std::move(current)), transport_(std::move(transport))
{
}

base::Result<UpdaterSettings> Updater::settings_from_app_context()
{
    const nlohmann::json& config = app_context().plugins.value("updater", nlohmann::json::object());
    UpdaterSettings settings;
    for (const auto& endpoint : config.value("endpoints", nlohmann::json::array()))
        if (endpoint.is_string() && !endpoint.get<std::string>().empty())
            settings.endpoints.push_back(endpoint.get<std::string>());
    auto key_file = minisign::decode_base64(config.value("pubkey", std::string()));
    if (!key_file)
        return make_error("the updater's public key is not Base64");
    auto key = minisign::parse_public_key(*key_file);
    if (!key)
        return make_error("the updater's public key is unusable: " + key.error());
    settings.public_key = *key;
    settings.current_version = app_context().version;
    settings.package_format = app_context().package_format;
    return settings;
}

base::Result<Updater> Updater::build(UpdaterSettings settings, UpdaterTransport transport)
{
    auto current = parse_semantic_version(settings.current_version);
    if (!current)
        return make_error("this program's version: " + current.error());
    return Updater(std::move(settings), std::move(*current), std::move(transport));
}

base::Result<std::optional<Update>> Updater::check() const
{
    std::string last_error = "no update feed is configured";
    for (const auto& endpoint : settings_.endpoints) {
        auto text = transport_.get(endpoint, nullptr);
        if (!text) {
            last_error = "the release manifest could not be fetched: " + text.error();
            continue;
        }
        auto manifest = parse_release_manifest(*text);
        if (!manifest) {
            last_error = manifest.error();
            continue;
        }
        if (manifest->parsed_version <= current_)
            return std::optional<Update>();
        auto release = manifest->platforms.find(this_platform());
        if (release == manifest->platforms.end())
            return make_error("the release manifest offers version " + manifest->version + " for no " +
                              this_platform() + " machine");
        return std::optional<Update>(Update{manifest->version, settings_.current_version, manifest->notes,
                                            manifest->pub_date, release->second.url, release->second.signature});
    }
    return make_error(last_error);
}

base::Result<std::string> Updater::download(const Update& update, const DownloadProgress& progress) const
{
    auto package = transport_.get(update.download_url, &progress);
    if (!package)
        return make_error("the update could not be downloaded: " + package.error());
    if (progress.finished)
        progress.finished();
    auto signature = minisign::decode_base64(update.signature);
    if (!signature)
        return make_error("the update was refused: its signature is not Base64");
    if (auto verified = minisign::verify(settings_.public_key, *package, *signature); !verified)
        return make_error("the update was refused: " + verified.error());
    return package;
}

base::Result<void> Updater::install(std::string_view package) const
{
    if (settings_.package_format != "DEB")
        return make_error("updates cannot be installed as a " + settings_.package_format + " package here");
    return install_debian_package(package);
}

} // namespace shell::plugins
