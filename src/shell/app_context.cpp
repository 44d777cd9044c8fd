#include "shell/app_context.h"

#include "shell/detail/app_context_data.h"
#include "shell/panic.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

namespace shell {
namespace {

std::unique_ptr<AppContext> context;

nlohmann::json parse_constant(std::string_view text, const char* what)
{
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        panic(std::string("the built-in ") + what + " does not parse: " + e.what());
    }
}

void apply_address_overrides(nlohmann::json& endpoints)
{
    const char* file = std::getenv("QUOLVA_ENDPOINTS_FILE");
    if (!file || !*file)
        return;
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json overrides = nlohmann::json::parse(text.str(), nullptr, false);
    if (!in || overrides.is_discarded() || !overrides.is_object()) {
        std::fprintf(stderr, "ignoring the endpoints file %s: it is not a JSON object\n", file);
        return;
    }
    for (auto& [name, value] : overrides.items()) {
        if (value.is_string())
            endpoints["addresses"][name] = value;
    }
}

// The configuration names each directive with its list of sources.
std::string policy_text(const nlohmann::json& directives)
{
    std::string text;
    for (const auto& [directive, sources] : directives.items()) {
        if (!text.empty())
            text += "; ";
        text += directive;
        for (const auto& source : sources)
            text += " " + source.get<std::string>();
    }
    return text;
}

} // namespace

void build_app_context()
{
    auto ctx = std::make_unique<AppContext>();
    nlohmann::json config = parse_constant(detail::builtin_config_text(), "configuration");
    try {
        ctx->product_name = config.at("productName");
        ctx->version = config.at("version");
        ctx->identifier = config.at("identifier");
        ctx->secondary_identifier = config.at("secondaryIdentifier");
        ctx->package_format = config.at("packageFormat");
        ctx->dev_url = config.at("devUrl");
        ctx->plugins = config.at("plugins");
        const nlohmann::json& csp = config.at("security").at("csp");
        if (!csp.is_null())
            ctx->content_security_policy = policy_text(csp);
    } catch (const nlohmann::json::exception& e) {
        panic(std::string("the built-in configuration lacks a setting: ") + e.what());
    }
    ctx->capabilities = parse_constant(detail::capabilities_text(), "access-control tables");
    ctx->endpoints = parse_constant(detail::endpoints_text(), "endpoints");
    apply_address_overrides(ctx->endpoints);
    ctx->plugins["updater"]["endpoints"] = nlohmann::json::array({ctx->endpoints["addresses"].value("updateManifest", "")});
    ctx->plugins["updater"]["pubkey"] = ctx->endpoints["keys"].value("updatePublicKey", "");
    for (auto& [name, text] : detail::window_api_scripts())
        ctx->window_api_scripts.emplace_back(text);
    context = std::move(ctx);
}

const AppContext& app_context() { return *context; }

std::string endpoint_address(const std::string& name)
{
    return context->endpoints["addresses"].value(name, std::string());
}

std::string endpoint_key(const std::string& name)
{
    return context->endpoints["keys"].value(name, std::string());
}

} // namespace shell
