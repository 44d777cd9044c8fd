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

// A source written "{endpoint:<name>}" stands for the origin of that address
// of the endpoints file, so that the policy admits the address a test
// replaced at run time as it admits the built-in one.
std::string policy_source(const std::string& source, const nlohmann::json& endpoints)
{
    static const std::string prefix = "{endpoint:";
    if (source.rfind(prefix, 0) != 0 || source.back() != '}')
        return source;
    const std::string name = source.substr(prefix.size(), source.size() - prefix.size() - 1);
    const std::string address = endpoints["addresses"].value(name, std::string());
    const std::size_t scheme_end = address.find("://");
    if (scheme_end == std::string::npos)
        panic("the content-security policy names the endpoint " + name + ", which has no address");
    return address.substr(0, address.find('/', scheme_end + 3));
}

// The configuration names each directive with its list of sources.
std::string policy_text(const nlohmann::json& directives, const nlohmann::json& endpoints)
{
    std::string text;
    for (const auto& [directive, sources] : directives.items()) {
        if (!text.empty())
            text += "; ";
        text += directive;
        for (const auto& source : sources)
            text += " " + policy_source(source.get<std::string>(), endpoints);
    }
    return text;
}

} // namespace

void build_app_context()
{
    auto ctx = std::make_unique<AppContext>();
    ctx->endpoints = parse_constant(detail::endpoints_text(), "endpoints");
    apply_address_overrides(ctx->endpoints);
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
            ctx->content_security_policy = policy_text(csp, ctx->endpoints);
    } catch (const nlohmann::json::exception& e) {
        panic(std::string("the built-in configuration lacks a setting: ") + e.what());
    }
    ctx->capabilities = parse_constant(detail::capabilities_text(), "access-control tables");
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
