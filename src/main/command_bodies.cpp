#include "main/command_bodies.h"

#include "ax_context/ax_context.h"
#include "config/config.h"
#include "fetch/fetch.h"
#include "insertion/active_window.h"
#include "insertion/insert_text.h"
#include "lang_detect/detect_lang.h"
#include "screenshot/capture_commands.h"
#include "shell/panic.h"
#include "shell/update_state.h"
#include "tts/speech_command.h"
#include "utils/selected_text_command.h"
#include "windows/companion_windows.h"
#include "windows/translator_window.h"
#include "windows/window_accessors.h"
#include "windows/writing_indicator.h"
#include "writing/typing.h"
#include "writing/writing_session.h"

#include <pthread.h>

#include <cstdio>
#include <string>
#include <thread>

namespace quolva {
namespace {

using nlohmann::ordered_json;

Answer get_config_content_body(const CommandCall&) { return ordered_json(config::get_config_content()); }

Answer clear_config_cache_body(const CommandCall&)
{
    config::clear_config_cache();
    return ordered_json(nullptr);
}

Answer get_update_result_body(const CommandCall&)
{
    auto status = shell::update_state::get_update_result();
    auto result = status.result ? shell::update_state::to_json(*status.result) : ordered_json(nullptr);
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
    fetch::log_perf_line(call.args.text("line"));
    return ordered_json(nullptr);
}

Answer detect_lang_body(const CommandCall& call)
{
    return ordered_json(lang_detect::detect_lang(call.args.text("text")));
}

Answer show_translator_window_with_selected_text_body(const CommandCall&)
{
    utils::show_translator_window_with_selected_text_command();
    return ordered_json(nullptr);
}

Answer insert_translation_into_previous_input_body(const CommandCall& call)
{
    auto inserted = insertion::insert_translation_into_previous_input(call.args.text("text"));
    if (!inserted)
        return base::make_error(inserted.error());
    return ordered_json(nullptr);
}

Answer remember_active_window_body(const CommandCall&)
{
    return ordered_json(insertion::remember_active_window_command());
}

// Runs a window operation that answers nothing, then answers null.
template <void (*operation)()>
Answer then_null(const CommandCall&)
{
    operation();
    return ordered_json(nullptr);
}

void show_translator_window_from_outside()
{
    insertion::remember_active_window();
    windows::show_translator_window({.focus = true});
}

void show_inline_lookup_at_pointer() { windows::show_inline_lookup_window(true); }

void show_quick_translator_from_outside()
{
    insertion::remember_active_window();
    windows::show_quick_translator_window();
}

Answer show_writing_indicator_body(const CommandCall& call)
{
    windows::show_writing_indicator(call.args.text("targetLanguage"));
    return ordered_json(nullptr);
}

Answer get_writing_indicator_pending_lang_body(const CommandCall&)
{
    auto pending = windows::get_writing_indicator_pending_lang();
    return pending ? ordered_json(*pending) : ordered_json(nullptr);
}

// Null for a command that answers no value, else its error.
Answer null_or_error(const base::Result<void>& done)
{
    if (!done)
        return base::make_error(done.error());
    return ordered_json(nullptr);
}

Answer writing_command_body(const CommandCall&) { return null_or_error(writing::writing_command()); }

Answer write_to_input_body(const CommandCall& call)
{
    return null_or_error(writing::write_to_input(call.args.text("text")));
}

Answer finish_writing_body(const CommandCall&) { return null_or_error(writing::finish_writing()); }

// The capture commands report their failures on standard error only.
Answer screenshot_body(const CommandCall& call)
{
    screenshot::screenshot(call.args.i32("x"), call.args.i32("y"));
    return ordered_json(nullptr);
}

Answer cut_image_body(const CommandCall& call)
{
    screenshot::cut_image(
        {call.args.u32("left"), call.args.u32("top"), call.args.u32("width"), call.args.u32("height")});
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
    bodies["get_config_content"] = get_config_content_body;
    bodies["clear_config_cache"] = clear_config_cache_body;
    bodies["get_update_result"] = get_update_result_body;
    bodies["show_updater_window"] = show_updater_window_body;
    bodies["get_translator_window_always_on_top"] = get_translator_window_always_on_top_body;
    bodies["log_perf_line"] = log_perf_line_body;
    bodies["detect_lang"] = detect_lang_body;
    bodies["show_translator_window_with_selected_text_command"] = show_translator_window_with_selected_text_body;
    bodies["insert_translation_into_previous_input"] = insert_translation_into_previous_input_body;
    bodies["remember_active_window_command"] = remember_active_window_body;
    bodies["show_translator_window_command"] = then_null<show_translator_window_from_outside>;
    bodies["hide_translator_window"] = then_null<windows::do_hide_translator_window>;
    bodies["show_action_manager_window"] = then_null<windows::show_action_manager_window>;
    bodies["show_history_window"] = then_null<windows::show_history_window>;
    bodies["show_writing_indicator"] = show_writing_indicator_body;
    bodies["hide_writing_indicator"] = then_null<windows::hide_writing_indicator>;
    bodies["get_writing_indicator_pending_lang"] = get_writing_indicator_pending_lang_body;
    bodies["hide_inline_lookup_window"] = then_null<windows::close_inline_lookup_window>;
    bodies["show_inline_lookup_window_command"] = then_null<show_inline_lookup_at_pointer>;
    bodies["show_quick_translator_window_command"] = then_null<show_quick_translator_from_outside>;
    bodies["hide_quick_translator_window"] = then_null<windows::hide_quick_translator_window>;
    bodies["writing_command"] = writing_command_body;
    bodies["write_to_input"] = write_to_input_body;
    bodies["finish_writing"] = finish_writing_body;
    bodies["screenshot"] = screenshot_body;
    bodies["cut_image"] = cut_image_body;
    bodies["start_ocr"] = no_ocr_here;
    bodies["finish_ocr"] = no_ocr_here;
    bodies["recover_webview_visibility"] = recover_webview_visibility_body;
    return bodies;
}

} // namespace

const std::map<std::string_view, Body>& registered_bodies()
{
    static const std::map<std::string_view, Body> bodies = register_bodies();
    return bodies;
}

namespace {

// A first use downloads a speech model: the task waits on the runtime, not
// on a worker thread.
void synthesize_local_tts_body(const CommandCall& call)
{
    tts::spawn_synthesize_local_tts(call.args.text("text"), call.args.text("lang"), call.args.f32("rate"),
                                    [invocation = call.invocation](base::Result<std::string> answer) {
                                        if (answer)
                                            invocation.resolve(std::move(*answer));
                                        else
                                            invocation.reject(answer.error());
                                    });
}

// A streamed request reads its body for as long as the server sends it, on a
// thread of its own, so open streams never hold the runtime's workers that
// deliver their aborts.
void fetch_stream_body(const CommandCall& call)
{
    std::thread([invocation = call.invocation, id = call.args.text("id"), url = call.args.text("url"),
                 options = call.args.text("optionsStr")] {
        pthread_setname_np(pthread_self(), "fetch-stream");
        shell::run_guarded([&] {
            auto answer = fetch::fetch_stream(id, url, options);
            if (answer)
                invocation.resolve(std::move(*answer));
            else
                invocation.reject(answer.error());
        });
    }).detach();
}

// The record is built on the blocking pool; no worker waits for it.
void read_ax_context_body(const CommandCall& call)
{
    ax_context::read_ax_context([invocation = call.invocation](ax_context::AxContext context) {
        invocation.resolve(ax_context::to_json(context));
    });
}

std::map<std::string_view, DeferredBody> register_deferred_bodies()
{
    std::map<std::string_view, DeferredBody> bodies;
    bodies["fetch_stream"] = fetch_stream_body;
    bodies["synthesize_local_tts"] = synthesize_local_tts_body;
    bodies["read_ax_context_narrow"] = read_ax_context_body;
    bodies["read_ax_context_wide"] = read_ax_context_body;
    return bodies;
}

} // namespace

const DeferredBody* deferred_body_of(std::string_view command)
{
    static const std::map<std::string_view, DeferredBody> bodies = register_deferred_bodies();
    auto it = bodies.find(command);
    return it == bodies.end() ? nullptr : &it->second;
}

Body body_of(std::string_view command)
{
    const auto& bodies = registered_bodies();
    if (auto it = bodies.find(command); it != bodies.end())
        return it->second;
    return [name = std::string(command)](const CommandCall&) -> Answer {
        return base::make_error("not available in this build: " + name);
    };
}

} // namespace quolva
