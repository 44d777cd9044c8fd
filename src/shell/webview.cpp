#include "shell/webview.h"

#include "base/gobject_ptr.h"
#include "shell/app_context.h"
#include "shell/app_protocol.h"
#include "shell/bridge_call.h"
#include "shell/ipc.h"
#include "shell/page_lifetime.h"
#include "shell/panic.h"
#include "shell/web_context.h"

#include <webkit2/webkit2.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <mutex>

namespace shell {
namespace {

using json = nlohmann::ordered_json;

constexpr const char* kBridgeWorld = "quolva-bridge";
constexpr const char* kHandlerName = "quolva";

// Runs in the private world, top frame only: relays the main world's marked
// messages to the native handler and posts the answers back. A message from
// any other window (a frame, an opener) is ignored.
constexpr const char* kRelayScript = R"JS((() => {
  const CALL = '\u0000quolva-call:';
  const REPLY = '\u0000quolva-reply:';
  const handler = window.webkit.messageHandlers.quolva;
  window.addEventListener('message', (e) => {
    if (e.source !== window || typeof e.data !== 'string' || !e.data.startsWith(CALL)) return;
    let call;
    try { call = JSON.parse(e.data.slice(CALL.length)); } catch { return; }
    const answer = (envelope) => window.postMessage(REPLY + JSON.stringify({ id: call.id, envelope }), '*');
    handler.postMessage(JSON.stringify({ cmd: call.cmd, args: call.args })).then(
      (envelope) => { if (typeof envelope === 'string') answer(envelope); },
      (err) => answer(JSON.stringify({ err: String(err) })));
  });
})();)JS";

struct ViewData {
    std::string label;
};

using ReplyPtr = base::UniqueC<WebKitScriptMessageReply, webkit_script_message_reply_unref>;
using UserScriptPtr = base::UniqueC<WebKitUserScript, webkit_user_script_unref>;

bool is_external_link(const char* uri)
{
    return g_str_has_prefix(uri, "http://") || g_str_has_prefix(uri, "https://") || g_str_has_prefix(uri, "mailto:");
}

bool is_own_uri(const char* uri)
{
    std::string base = page_base_url() + "/";
    return uri && g_str_has_prefix(uri, base.c_str());
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer)
{
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
        return FALSE;
    auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && is_own_uri(uri)) {
        webkit_policy_decision_use(decision);
        return TRUE;
    }
    if (uri && is_external_link(uri) && webkit_navigation_action_is_user_gesture(action)) {
        GError* error = nullptr;
        if (!g_app_info_launch_default_for_uri(uri, nullptr, &error)) {
            const base::GErrorPtr failure(error);
            std::fprintf(stderr, "could not open a link in the browser: %s\n", failure->message);
        }
    }
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

// The WebKit side of one answer; used and released on the GUI thread only.
struct ReplyHandle {
    base::GObjectPtr<JSCContext> js;
    ReplyPtr reply;

    void send(const json& envelope) const
    {
        // A result with text that is not UTF-8 is still answered, with U+FFFD in its place.
        std::string text = envelope.dump(-1, ' ', false, json::error_handler_t::replace);
        auto value = base::GObjectPtr<JSCValue>::adopt(jsc_value_new_string(js.get(), text.c_str()));
        webkit_script_message_reply_return_value(reply.get(), value.get());
    }
};

// The answer a page waits for. A call that is dropped without one (a body
// that ended in a task of its own without answering) is answered as it goes,
// so that the page never waits for ever and the reply is released.
class PendingReply {
public:
    PendingReply(std::unique_ptr<ReplyHandle> handle, std::string command)
        : handle_(std::move(handle)), command_(std::move(command))
    {
    }
    PendingReply(const PendingReply&) = delete;
    PendingReply& operator=(const PendingReply&) = delete;
    ~PendingReply()
    {
        if (!handle_)
            return;
        // The last holder may be on any thread, or be the GUI queue itself as
        // it is torn down at exit: this answer goes to the main loop directly.
        // It follows nothing that it must stay behind, as the call made nothing.
        auto* dropped = new DroppedCall{std::move(handle_),
                                        json{{"err", "the command " + command_ + " ended without an answer"}}};
        g_idle_add_full(
            G_PRIORITY_DEFAULT,
            [](gpointer p) -> gboolean {
                auto* call = static_cast<DroppedCall*>(p);
                run_guarded([&] { call->handle->send(call->envelope); });
                return G_SOURCE_REMOVE;
            },
            dropped, [](gpointer p) { delete static_cast<DroppedCall*>(p); });
    }

    // On the GUI thread, once.
    void send(const json& envelope)
    {
        if (!handle_)
            return;
        handle_->send(envelope);
        handle_.reset();
    }

private:
    struct DroppedCall {
        std::unique_ptr<ReplyHandle> handle;
        json envelope;
    };

    std::unique_ptr<ReplyHandle> handle_;
    std::string command_;
};

gboolean on_bridge_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                           gpointer user_data)
{
    auto* view = static_cast<WebKitWebView*>(g_object_get_data(G_OBJECT(user_data), "quolva-view"));
    auto* data = static_cast<ViewData*>(g_object_get_data(G_OBJECT(user_data), "quolva-view-data"));
    if (!view || !data || !shows_own_page(view) || !jsc_value_is_string(message))
        return FALSE;
    // The message was read by the JavaScript engine, which is up from here on
    // with its fatal-signal handler in front of ours.
    static std::once_flag engine_started;
    std::call_once(engine_started, keep_fatal_signal_handlers_on_signal_stack);
    run_guarded_on_main([&] {
        auto handle = std::make_unique<ReplyHandle>(
            ReplyHandle{base::GObjectPtr<JSCContext>::add_ref(jsc_value_get_context(message)),
                        ReplyPtr(webkit_script_message_reply_ref(reply))});
        const base::GCharPtr text(jsc_value_to_string(message));
        auto call = ipc::read_bridge_call(text.get());
        if (!call) {
            handle->send(json{{"refused", call.error()}});
            return;
        }
        auto pending = std::make_shared<PendingReply>(std::move(handle), call->command);
        ipc::Invocation invocation(std::move(call->command), std::move(call->args), data->label,
                                   [pending](const json& envelope) { pending->send(envelope); });
        ipc::handle_call(invocation);
    });
    return TRUE;
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer user_data)
{
    // A reload starts the page afresh: what the old document held is let go.
    if (event == WEBKIT_LOAD_STARTED)
        page_left(static_cast<ViewData*>(user_data)->label);
}

std::string page_prelude(const std::string& label)
{
    // The addresses (never the keys) of the endpoints file as the program
    // runs, so that the pages follow a run-time replacement of them.
    nlohmann::ordered_json internals = {{"label", label}, {"addresses", app_context().endpoints["addresses"]}};
    std::string script = "window.__QUOLVA_INTERNALS__ = " + internals.dump() + ";\n";
    for (const auto& api : app_context().window_api_scripts)
        script += api + "\n";
    return script;
}

} // namespace

bool shows_own_page(WebKitWebView* view) { return is_own_uri(webkit_web_view_get_uri(view)); }

WebKitWebView* create_web_view(const std::string& label, bool transparent, bool accelerated_compositing)
{
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    auto* data = new ViewData{label};
    g_object_set_data_full(G_OBJECT(content), "quolva-view-data", data,
                           [](gpointer p) { delete static_cast<ViewData*>(p); });

    const UserScriptPtr prelude(webkit_user_script_new(page_prelude(label).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr));
    webkit_user_content_manager_add_script(content, prelude.get());

    // Connect before registering, so no message arrives without a handler.
    g_signal_connect(content, (std::string("script-message-with-reply-received::") + kHandlerName).c_str(),
                     G_CALLBACK(on_bridge_message), content);
    webkit_user_content_manager_register_script_message_handler_with_reply(content, kHandlerName, kBridgeWorld);
    const UserScriptPtr relay(webkit_user_script_new_for_world(kRelayScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
                                                               kBridgeWorld, nullptr, nullptr));
    webkit_user_content_manager_add_script(content, relay.get());

    // Given at construction: a view whose policy changes after it is built
    // may never finish loading its page when it shares a web process.
    const auto settings = base::GObjectPtr<WebKitSettings>::adopt(webkit_settings_new());
    webkit_settings_set_enable_developer_extras(settings.get(), FALSE);
    webkit_settings_set_javascript_can_open_windows_automatically(settings.get(), FALSE);
    if (!accelerated_compositing)
        webkit_settings_set_hardware_acceleration_policy(settings.get(), WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);

    // Views share one web process: the first view's, while it lives.
    static GWeakRef process_owner;
    const auto related = base::GObjectPtr<WebKitWebView>::adopt(
        static_cast<WebKitWebView*>(g_weak_ref_get(&process_owner)));
    WebKitWebView* view;
    if (related) {
        view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", related.get(),
                                            "user-content-manager", content, "settings", settings.get(), nullptr));
    } else {
        view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context(),
                                            "user-content-manager", content, "settings", settings.get(), nullptr));
        g_weak_ref_set(&process_owner, view);
    }
    g_object_set_data(G_OBJECT(content), "quolva-view", view);
    g_signal_connect(view, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer content) {
                         g_object_set_data(G_OBJECT(content), "quolva-view", nullptr);
                     }), content);
    // The view owns the content manager from here on.
    g_object_set_data_full(G_OBJECT(view), "quolva-content", content, g_object_unref);

    if (transparent) {
        GdkRGBA clear = {0, 0, 0, 0};
        webkit_web_view_set_background_color(view, &clear);
    }
    g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), data);
    return view;
}

} // namespace shell
