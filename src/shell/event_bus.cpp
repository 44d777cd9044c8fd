#include "shell/event_bus.h"

#include "shell/gui_queue.h"
#include "shell/runtime.h"
#include "shell/window.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace shell::events {
namespace {

struct NativeListener {
    std::string event;
    std::optional<std::string> window;
    NativeHandler handler;
};

struct PageListener {
    std::string page;  // label of the window whose page listens
    std::string event;
    std::optional<std::string> target;  // only events sent to this window label
    std::int64_t handler;
};

std::mutex mutex;
ListenerId next_id = 1;
std::map<ListenerId, NativeListener> native_listeners;
std::map<ListenerId, PageListener> page_listeners;
// Payload texts by page and event, for pages that do not listen yet. A page
// that reloads keeps what is held for it: a window built just before the
// emit starts loading its page only afterwards.
std::map<std::pair<std::string, std::string>, std::string> held;

// An event sent to every window reaches every listener; one sent to a window
// reaches the listeners bound to that window and those listening from any source.
bool wants(const std::optional<std::string>& bound, const std::optional<std::string>& to)
{
    return !to || !bound || *bound == *to;
}

// A payload that carries bytes which are not UTF-8 reaches its listeners with
// U+FFFD in their place rather than failing the emit.
std::string to_text(const nlohmann::ordered_json& value)
{
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void evaluate_in_page(const std::string& label, std::string script)
{
    if (auto window = find_window(label))
        window->evaluate_script(std::move(script));
}

// The page's call for one event: {"event":…,"handlers":[…],"payload":…}, the
// payload spliced in as the text it already is.
std::string delivery_script(const std::string& event, const std::vector<std::int64_t>& handlers,
                            const std::string& payload)
{
    std::string script = "window.__QUOLVA_INTERNALS__.deliverEvent({\"event\":";
    script += nlohmann::json(event).dump();
    script += ",\"handlers\":[";
    for (std::size_t i = 0; i < handlers.size(); ++i) {
        if (i)
            script += ',';
        script += std::to_string(handlers[i]);
    }
    script += "],\"payload\":";
    script += payload;
    script += "});";
    return script;
}

void deliver(const std::string& event, const nlohmann::ordered_json& payload, const std::optional<std::string>& to,
             bool native_as_tasks)
{
    std::vector<NativeHandler> handlers;
    std::map<std::string, std::vector<std::int64_t>> pages;
    {
        std::lock_guard lock(mutex);
        for (auto& [id, l] : native_listeners)
            if (l.event == event && wants(l.window, to))
                handlers.push_back(l.handler);
        for (auto& [id, l] : page_listeners)
            if (l.event == event && wants(l.target, to))
                pages[l.page].push_back(l.handler);
    }
    if (handlers.empty() && pages.empty())
        return;
    // Written once, for every page and native listener alike.
    const std::string text = to_text(payload);
    // Events that wait for the GUI thread together reach each page in one evaluation.
    for (auto& [label, ids] : pages)
        gui::post_text(evaluate_in_page, label, delivery_script(event, ids, text));
    for (auto& h : handlers) {
        if (native_as_tasks)
            runtime::spawn([h, text] { h(text); });
        else
            h(text);
    }
}

// Keeps the payload for the page when none of its listeners takes the event now.
void hold_unless_listening(const std::string& page_label, const std::string& event,
                           const nlohmann::ordered_json& payload)
{
    std::lock_guard lock(mutex);
    const bool listens = std::any_of(page_listeners.begin(), page_listeners.end(), [&](const auto& entry) {
        return entry.second.page == page_label && entry.second.event == event;
    });
    if (!listens)
        held[{page_label, event}] = to_text(payload);
}

} // namespace

ListenerId listen(const std::string& event, NativeHandler handler, std::optional<std::string> window)
{
    std::lock_guard lock(mutex);
    ListenerId id = next_id++;
    native_listeners.emplace(id, NativeListener{event, std::move(window), std::move(handler)});
    return id;
}

void unlisten(ListenerId id)
{
    std::lock_guard lock(mutex);
    native_listeners.erase(id);
    page_listeners.erase(id);
}

void emit(const std::string& event, const nlohmann::ordered_json& payload) { deliver(event, payload, std::nullopt, false); }

void emit_holding_for(const std::string& page_label, const std::string& event, const nlohmann::ordered_json& payload)
{
    hold_unless_listening(page_label, event, payload);
    emit(event, payload);
}

bool has_listener(const std::string& event)
{
    std::lock_guard lock(mutex);
    auto listens = [&](const auto& entry) { return entry.second.event == event; };
    return std::any_of(native_listeners.begin(), native_listeners.end(), listens) ||
           std::any_of(page_listeners.begin(), page_listeners.end(), listens);
}

void emit_to(const std::string& window_label, const std::string& event, const nlohmann::ordered_json& payload)
{
    deliver(event, payload, window_label, false);
}

ListenerId listen_for_page(const std::string& page_label, const std::string& event,
                           std::optional<std::string> target, std::int64_t page_handler)
{
    std::optional<std::string> waiting;
    ListenerId id;
    {
        std::lock_guard lock(mutex);
        id = next_id++;
        page_listeners.emplace(id, PageListener{page_label, event, std::move(target), page_handler});
        if (auto it = held.find({page_label, event}); it != held.end()) {
            waiting = std::move(it->second);
            held.erase(it);
        }
    }
    if (waiting)
        gui::post_text(evaluate_in_page, page_label, delivery_script(event, {page_handler}, *waiting));
    return id;
}

void unlisten_for_page(const std::string& page_label, ListenerId id)
{
    std::lock_guard lock(mutex);
    auto it = page_listeners.find(id);
    if (it != page_listeners.end() && it->second.page == page_label)
        page_listeners.erase(it);
}

void emit_from_page(const std::string& event, const nlohmann::ordered_json& payload, std::optional<std::string> target)
{
    if (target)
        hold_unless_listening(*target, event, payload);
    deliver(event, payload, target, true);
}

void forget_page(const std::string& page_label)
{
    std::lock_guard lock(mutex);
    std::erase_if(page_listeners, [&](auto& entry) { return entry.second.page == page_label; });
}

} // namespace shell::events
