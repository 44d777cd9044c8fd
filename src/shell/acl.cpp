/*
 * Decides whether a window's page may call a command, from the grants listed under the command's
 * key.
 */
#include "shell/acl.h"

#include "shell/app_context.h"

namespace shell::acl {

base::Result<std::vector<int>> check(std::string_view key, std::string_view window_label, bool local_page)
{
    const auto& grants = app_context().capabilities["grants"];
    auto refused = base::make_error("Command " + std::string(key) + " not allowed by ACL");
    auto entry = grants.find(std::string(key));
    if (entry == grants.end())
        return refused;
    std::vector<int> scopes;
    bool allowed = false;
    for (const auto& grant : *entry) {
        // A grant that does not mention "local" applies to local pages only.
        if (grant.value("local", true) && !local_page)
            continue;
        const auto& labels = grant["windows"];
        if (std::find(labels.begin(), labels.end(), window_label) == labels.end())
            continue;
        // The search goes on after a match to collect the scopes of every matching grant. An empty
        // list is therefore still a permission, not a refusal.
        allowed = true;
        if (grant.contains("scope"))
            scopes.push_back(grant["scope"].get<int>());
    }
    if (!allowed)
        return refused;
    return scopes;
}

} // namespace shell::acl
