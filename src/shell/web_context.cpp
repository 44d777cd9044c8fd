#include "shell/web_context.h"

#include "base/gobject_ptr.h"
#include "shell/app_protocol.h"
#include "shell/asset_protocol.h"
#include "shell/paths.h"

#include <webkit2/webkit2.h>

namespace shell {
namespace {

// Our own pages may show desktop notifications (web notifications, which
// WebKit hands to the session's notification server); every other origin is
// left to WebKit's default, which refuses them.
void allow_own_notifications(WebKitWebContext* context, gpointer)
{
    WebKitSecurityOrigin* own = webkit_security_origin_new_for_uri((page_base_url() + "/").c_str());
    GList* allowed = g_list_append(nullptr, own);
    webkit_web_context_initialize_notification_permissions(context, allowed, nullptr);
    g_list_free_full(allowed, reinterpret_cast<GDestroyNotify>(webkit_security_origin_unref));
}

} // namespace

void prepare_web_process_environment()
{
    // Each GPU painting thread keeps a GL context and a texture cache of its
    // own, tens of MiB for our pages, while such small pages paint in well
    // under a frame on the compositing thread. Blurs and compositing stay as
    // they are. A value the user set is kept.
    g_setenv("WEBKIT_SKIA_GPU_PAINTING_THREADS", "0", FALSE);
}

WebKitWebContext* web_context()
{
    static WebKitWebContext* context = [] {
        auto data = paths::data_dir() / "webview";
        auto cache = paths::cache_dir() / "webview";
        const auto manager = base::GObjectPtr<WebKitWebsiteDataManager>::adopt(webkit_website_data_manager_new(
            "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr));
        auto* ctx =
            WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", manager.get(), nullptr));
        webkit_web_context_set_cache_model(ctx, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
        register_app_protocol(ctx);
        register_asset_protocol(ctx, paths::cache_dir());
        g_signal_connect(ctx, "initialize-notification-permissions", G_CALLBACK(allow_own_notifications), nullptr);
        return ctx;
    }();
    return context;
}

} // namespace shell
