#include "shell/plugins/window_plugin.h"

#include "shell/gui_queue.h"
#include "shell/ipc.h"
#include "shell/window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>

namespace shell::plugins {
namespace {

using json = nlohmann::ordered_json;
using Command = std::function<base::Result<json>(Window&, const json& args)>;

json to_json(Position p) { return {{"x", p.x}, {"y", p.y}}; }
json to_json(Size s) { return {{"width", s.width}, {"height", s.height}}; }
json to_json(double v) { return v; }

json to_json(const Monitor& m)
{
    return {{"name", m.name ? json(*m.name) : json(nullptr)},
            {"size", to_json(m.size)},
            {"position", to_json(m.position)},
            {"workArea", {{"position", to_json(m.work_area_position)}, {"size", to_json(m.work_area_size)}}},
            {"scaleFactor", m.scale_factor}};
}

json to_json(const std::optional<Monitor>& m) { return m ? to_json(*m) : json(nullptr); }

json to_json(const std::vector<Monitor>& monitors)
{
    json list = json::array();
    for (const auto& m : monitors)
        list.push_back(to_json(m));
    return list;
}

template <typename T>
base::Result<json> answer(base::Result<T> read)
{
    if (!read)
        return base::make_error(read.error());
    return to_json(*read);
}

base::Result<json> done(base::Result<void> result)
{
    if (!result)
        return base::make_error(result.error());
    return json(nullptr);
}

base::Error invalid(const char* command, const std::string& why)
{
    return base::make_error(std::string("invalid args for ") + command + ": " + why);
}

// A finite number under `key` of a JSON object.
std::optional<double> number_at(const json& object, const char* key)
{
    auto it = object.find(key);
    if (it == object.end() || !it->is_number())
        return std::nullopt;
    double v = it->get<double>();
    return std::isfinite(v) ? std::optional(v) : std::nullopt;
}

std::int32_t to_i32(double v)
{
    return static_cast<std::int32_t>(std::clamp(std::round(v), double(std::numeric_limits<std::int32_t>::min()),
                                                double(std::numeric_limits<std::int32_t>::max())));
}

std::uint32_t to_u32(double v)
{
    return static_cast<std::uint32_t>(std::clamp(std::round(v), 1.0, double(std::numeric_limits<std::int32_t>::max())));
}

// {type: "Logical" | "Physical", <a>, <b>} and whether it is logical.
struct Pair {
    double a, b;
    bool logical;
};

std::optional<Pair> pair_arg(const json& args, const char* a, const char* b)
{
    auto value = args.find("value");
    if (value == args.end() || !value->is_object())
        return std::nullopt;
    auto type = value->find("type");
    if (type == value->end() || !type->is_string() || (*type != "Logical" && *type != "Physical"))
        return std::nullopt;
    auto first = number_at(*value, a);
    auto second = number_at(*value, b);
    if (!first || !second)
        return std::nullopt;
    return Pair{*first, *second, *type == "Logical"};
}

base::Result<json> set_position(Window& window, const json& args)
{
    auto p = pair_arg(args, "x", "y");
    if (!p)
        return invalid("set_position", "value must be {type: \"Logical\" or \"Physical\", x, y}");
    double scale = 1.0;
    if (p->logical) {
        auto read = window.scale_factor();
        if (!read)
            return base::make_error(read.error());
        scale = *read;
    }
    return done(window.set_position({to_i32(p->a * scale), to_i32(p->b * scale)}));
}

base::Result<json> set_size(Window& window, const json& args)
{
    auto s = pair_arg(args, "width", "height");
    if (!s || s->a <= 0 || s->b <= 0)
        return invalid("set_size", "value must be {type: \"Logical\" or \"Physical\", width, height}, both above 0");
    double scale = 1.0;
    if (!s->logical) {
        auto read = window.scale_factor();
        if (!read)
            return base::make_error(read.error());
        scale = *read;
    }
    return done(window.set_size({to_u32(s->a / scale), to_u32(s->b / scale)}));
}

base::Result<json> with_flag(const char* command, const json& args, const std::function<base::Result<void>(bool)>& apply)
{
    auto value = args.find("value");
    if (value == args.end() || !value->is_boolean())
        return invalid(command, "value must be true or false");
    return done(apply(value->get<bool>()));
}

base::Result<json> start_resize_dragging(Window& window, const json& args)
{
    static const std::map<std::string, ResizeDirection> directions = {
        {"East", ResizeDirection::East},           {"North", ResizeDirection::North},
        {"NorthEast", ResizeDirection::NorthEast}, {"NorthWest", ResizeDirection::NorthWest},
        {"South", ResizeDirection::South},         {"SouthEast", ResizeDirection::SouthEast},
        {"SouthWest", ResizeDirection::SouthWest}, {"West", ResizeDirection::West},
    };
    auto value = args.find("value");
    auto direction = value != args.end() && value->is_string() ? directions.find(value->get<std::string>())
                                                                 : directions.end();
    if (direction == directions.end())
        return invalid("start_resize_dragging", "value must be a direction such as \"SouthEast\"");
    return done(window.start_resize_dragging(direction->second));
}

const std::map<std::string, Command>& commands()
{
    static const std::map<std::string, Command> table = {
        {"inner_position", [](Window& w, const json&) { return answer(w.inner_position()); }},
        {"outer_position", [](Window& w, const json&) { return answer(w.outer_position()); }},
        {"inner_size", [](Window& w, const json&) { return answer(w.inner_size()); }},
        {"outer_size", [](Window& w, const json&) { return answer(w.outer_size()); }},
        {"scale_factor", [](Window& w, const json&) { return answer(w.scale_factor()); }},
        {"set_position", set_position},
        {"set_size", set_size},
        {"center", [](Window& w, const json&) { return done(w.center()); }},
        {"current_monitor", [](Window& w, const json&) { return answer(w.current_monitor()); }},
        {"available_monitors", [](Window& w, const json&) { return answer(w.available_monitors()); }},
        {"cursor_position", [](Window&, const json&) { return answer(cursor_position()); }},
        {"show", [](Window& w, const json&) { return done(w.show()); }},
        {"hide", [](Window& w, const json&) { return done(w.hide()); }},
        {"set_focus", [](Window& w, const json&) { return done(w.set_focus()); }},
        {"minimize", [](Window& w, const json&) { return done(w.minimize()); }},
        {"unminimize", [](Window& w, const json&) { return done(w.unminimize()); }},
        {"is_minimized", [](Window& w, const json&) -> base::Result<json> { return json(w.is_minimized()); }},
        {"is_visible", [](Window& w, const json&) -> base::Result<json> { return json(w.is_visible()); }},
        {"is_always_on_top", [](Window& w, const json&) -> base::Result<json> { return json(w.is_always_on_top()); }},
        {"set_always_on_top",
         [](Window& w, const json& a) {
             return with_flag("set_always_on_top", a, [&](bool on) { return w.set_always_on_top(on); });
         }},
        {"is_resizable", [](Window& w, const json&) -> base::Result<json> { return json(w.is_resizable()); }},
        {"set_resizable",
         [](Window& w, const json& a) {
             return with_flag("set_resizable", a, [&](bool on) { return w.set_resizable(on); });
         }},
        {"start_dragging", [](Window& w, const json&) { return done(w.start_dragging()); }},
        {"start_resize_dragging", start_resize_dragging},
        {"theme", [](Window&, const json&) -> base::Result<json> { return json(theme_name(desktop_theme())); }},
        {"title", [](Window& w, const json&) -> base::Result<json> { return json(w.title()); }},
    };
    return table;
}

std::shared_ptr<Window> calling_window(const ipc::Invocation& call)
{
    auto window = find_window(call.window_label());
    if (!window)
        call.reject("no window labelled " + call.window_label());
    return window;
}

} // namespace

void register_window_plugin()
{
    for (const auto& [name, command] : commands()) {
        ipc::register_plugin_command("plugin:window|" + name, [&command](const ipc::Invocation& call) {
            auto window = calling_window(call);
            if (!window)
                return;
            auto result = command(*window, call.args());
            if (result)
                call.resolve(std::move(*result));
            else
                call.reject(result.error());
        });
    }
    // The page has its answer before its window goes away.
    ipc::register_plugin_command("plugin:window|close", [](const ipc::Invocation& call) {
        auto window = calling_window(call);
        if (!window)
            return;
        call.resolve(nullptr);
        gui::post([window] {
            auto closed = window->close();
            if (!closed)
                std::fprintf(stderr, "could not close the window %s: %s\n", window->label().c_str(),
                             closed.error().c_str());
        });
    });
}

} // namespace shell::plugins
