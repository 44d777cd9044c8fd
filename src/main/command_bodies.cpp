#include "main/command_bodies.h"

#include "main/update_state.h"
#include "windows/translator_window.h"
#include "windows/window_accessors.h"

#include <cstdio>
#include <string>

namespace command_bodies {
namespace {

using nlohmann::ordered_json;

Answer get_update_result_body(const CommandCall&)
{
    auto status = update_state::get_update_result();
    auto result = status.result ? update_state::to_json(*status.result) : ordered_json(nullptr);
    return ordered_json::array({status.checked, std::move(result)});
}

Answer show_updater_window_body(const CommandCall&)
{
    windows::show_updater_window();
    return ordered_json(nullptr);
}

Answer get_translator_window_always_on_top_body(const CommandCall&)
{
    return ordered_json(windows::ALWAYS_ON_TOP.load());
}

Answer log_perf_line_body(const CommandCall& call)
{
    // One write per line, so lines printed from other threads never cut into it.
    std::string line = call.args.text("line") + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
    return ordered_json(nullptr);
}

// The OCR commands exist for the pages' sake; on this desktop they do nothing.
Answer no_ocr_here(const CommandCall&) { return ordered_json(nullptr); }

// A page calls this when its visibility watchdog fires; on this desktop the
// calling window needs nothing done to it.
Answer recover_webview_visibility_body(const CommandCall&) { return ordered_json(nullptr); }

std::map<std::string_view, Body> register_bodies()
{
    std::map<std::string_view, Body> bodies;
    bodies["get_update_result"] = get_update_result_body;
    bodies["show_updater_window"] = show_updater_window_body;
    bodies["get_translator_window_always_on_top"] = get_translator_window_always_on_top_body;
    bodies["log_perf_line"] = log_perf_line_body;
    bodies["start_ocr"] = no_ocr_here;
    bodies["finish_ocr"] = no_ocr_here;
    bodies["recover_webview_visibility"] = recover_webview_visibility_body;
    return bodies;
}

} // namespace

const std::map<std::string_view, Body>& registered()
{
    static const std::map<std::string_view, Body> bodies = register_bodies();
    return bodies;
}

Body body_of(std::string_view command)
{
    const auto& bodies = registered();
    if (auto it = bodies.find(command); it != bodies.end())
        return it->second;
    return [name = std::string(command)](const CommandCall&) -> Answer {
        return shell::make_error("not available in this build: " + name);
    };
}

} // namespace command_bodies
