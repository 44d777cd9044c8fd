#include "main/command_table.h"


#include <memory>

namespace quolva {
namespace {


constexpr std::string_view log_perf_line_doc =
    " Receives the renderer's finished latency traces and prints them to the\n"
    " app's stdout, which is the only observability channel a packaged build\n"
    " reliably has.";

constexpr std::string_view pending_lang_doc =
    " Returns the target language of the writing indicator being shown, if any.\n"
    " The indicator page calls it when it mounts, to recover when\n"
    " \"writing-indicator-start\" was emitted before its listener was in place.";

constexpr std::string_view recover_visibility_doc =
    " Self-healing hook for the page's visibility watchdog. When a page believes\n"
    " that it is hidden while its window is at least partly visible, it calls this\n"
    " command so that the web view re-evaluates its visibility; the web view's own\n"
    " recovery after its window was covered and raised again is unreliable and\n"
    " left pages throttled (frozen rendering, crawling asynchronous work) while in\n"
    " front of the user. On this desktop the command takes the calling window and\n"
    " changes nothing else.";

std::shared_ptr<const NamedType> ax_context_type()
{
    static const auto definition = std::make_shared<const NamedType>(NamedType{
        "AxContext",
        DataType::record({
            {"focusedText", DataType::string()},
            {"focusedRole", DataType::string()},
            {"selectedText", DataType::string()},
            {"hoveredText", DataType::string()},
            {"hoveredRole", DataType::string()},
            {"appName", DataType::string()},
            {"appBundleId", DataType::string()},
            {"mouseX", DataType::i32()},
            {"mouseY", DataType::i32()},
            {"paragraphs", DataType::list(DataType::string())},
            {"truncated", DataType::boolean()},
        }),
    });
    return definition;
}

CommandResult answers(DataType ok) { return CommandResult{std::move(ok), std::nullopt}; }
CommandResult answers_or_error(DataType ok) { return CommandResult{std::move(ok), DataType::string()}; }

std::vector<Command> build_table()
{
    using enum CommandKind;
    using enum ArgType;
    const auto null = answers(DataType::null());
    const auto text_arg = Argument{"text", "text", ArgType::text};
    return {
        {"get_config_content", sync, {}, answers(DataType::string()), {}},
        {"get_update_result", sync, {},
         answers(DataType::tuple(
             {DataType::boolean(), DataType::nullable(DataType::named(update_result_type()))})),
         {}},
        {"clear_config_cache", sync, {}, null, {}},
        {"show_translator_window_command", async, {}, null, {}},
        {"show_translator_window_with_selected_text_command", async, {}, null, {}},
        {"show_action_manager_window", async, {}, null, {}},
        {"show_history_window", async, {}, null, {}},
        {"show_updater_window", sync, {}, null, {}},
        {"get_translator_window_always_on_top", sync, {}, answers(DataType::boolean()), {}},
        {"fetch_stream", async, {{"id", "id", text}, {"url", "url", text}, {"optionsStr", "options_str", text}},
         answers_or_error(DataType::string()), {}},
        {"log_perf_line", sync, {{"line", "line", text}}, null, log_perf_line_doc},
        {"writing_command", sync, {}, null, {}},
        {"write_to_input", sync, {text_arg}, null, {}},
        {"finish_writing", sync, {}, null, {}},
        {"show_writing_indicator", async, {{"targetLanguage", "target_language", text}}, null, {}},
        {"hide_writing_indicator", async, {}, null, {}},
        {"get_writing_indicator_pending_lang", async, {}, answers(DataType::nullable(DataType::string())),
         pending_lang_doc},
        {"insert_translation_into_previous_input", async, {text_arg}, answers_or_error(DataType::null()), {}},
        {"remember_active_window_command", sync, {}, answers(DataType::boolean()), {}},
        {"detect_lang", sync, {text_arg}, answers(DataType::string()), {}},
        {"screenshot", sync, {{"x", "x", i32}, {"y", "y", i32}}, null, {}},
        {"hide_translator_window", async, {}, null, {}},
        {"hide_inline_lookup_window", async, {}, null, {}},
        {"show_inline_lookup_window_command", async, {}, null, {}},
        {"show_quick_translator_window_command", async, {}, null, {}},
        {"hide_quick_translator_window", async, {}, null, {}},
        {"read_ax_context_narrow", async, {}, answers(DataType::named(ax_context_type())), {}},
        {"read_ax_context_wide", async, {}, answers(DataType::named(ax_context_type())), {}},
        {"start_ocr", async, {}, null, {}},
        {"finish_ocr", async, {}, null, {}},
        {"cut_image", async,
         {{"left", "left", u32}, {"top", "top", u32}, {"width", "width", u32}, {"height", "height", u32}}, null, {}},
        {"synthesize_local_tts", async,
         {text_arg, {"lang", "lang", ArgType::text}, {"rate", "rate", f32}}, answers_or_error(DataType::string()),
         {}},
        {"recover_webview_visibility", sync, {}, null, recover_visibility_doc},
    };
}

} // namespace

const std::vector<Command>& commands()
{
    static const std::vector<Command> table = build_table();
    return table;
}

DataType describe(ArgType type)
{
    switch (type) {
    case ArgType::text: return DataType::string();
    case ArgType::i32: return DataType::i32();
    case ArgType::u32: return DataType::u32();
    case ArgType::f32: return DataType::f32();
    }
    return DataType::null();
}

std::vector<CommandDescription> export_command_types(TypeCollection& types)
{
    std::vector<CommandDescription> descriptions;
    for (const auto& command : commands()) {
        CommandDescription d{std::string(command.name), std::string(command.documentation), command.kind, {},
                             command.result};
        for (const auto& arg : command.arguments)
            d.arguments.push_back({std::string(arg.name), describe(arg.type)});
        for (const auto& arg : d.arguments)
            types.add_mentioned(arg.type);
        types.add_mentioned(d.result.ok);
        if (d.result.error)
            types.add_mentioned(*d.result.error);
        descriptions.push_back(std::move(d));
    }
    return descriptions;
}

} // namespace quolva
