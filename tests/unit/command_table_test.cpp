#include "main/command_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using quolva::CommandKind;
using quolva::DataType;

std::vector<std::string> names_where(bool (*keep)(const quolva::Command&))
{
    std::vector<std::string> names;
    for (const auto& c : quolva::commands())
        if (keep(c))
            names.emplace_back(c.name);
    return names;
}

std::string camel_case(const std::string& snake)
{
    std::string out;
    for (size_t i = 0; i < snake.size(); ++i)
        out += snake[i] == '_' && i + 1 < snake.size() ? static_cast<char>(std::toupper(snake[++i])) : snake[i];
    return out;
}

TEST(CommandTable, ListsTheThirtyThreeCommandsInBindingOrder)
{
    const std::vector<std::string> expected = {
        "get_config_content", "get_update_result", "clear_config_cache", "show_translator_window_command",
        "show_translator_window_with_selected_text_command", "show_action_manager_window", "show_history_window",
        "show_updater_window", "get_translator_window_always_on_top", "fetch_stream", "log_perf_line",
        "writing_command", "write_to_input", "finish_writing", "show_writing_indicator", "hide_writing_indicator",
        "get_writing_indicator_pending_lang", "insert_translation_into_previous_input",
        "remember_active_window_command", "detect_lang", "screenshot", "hide_translator_window",
        "hide_inline_lookup_window", "show_inline_lookup_window_command", "show_quick_translator_window_command",
        "hide_quick_translator_window", "read_ax_context_narrow", "read_ax_context_wide", "start_ocr", "finish_ocr",
        "cut_image", "synthesize_local_tts", "recover_webview_visibility",
    };
    EXPECT_EQ(names_where([](const auto&) { return true; }), expected);
}

TEST(CommandTable, ThirteenCommandsAreSynchronous)
{
    std::vector<size_t> sync;
    const auto& table = quolva::commands();
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].kind == CommandKind::sync)
            sync.push_back(i);
    EXPECT_EQ(sync, (std::vector<size_t>{0, 1, 2, 7, 8, 10, 11, 12, 13, 18, 19, 20, 32}));
}

TEST(CommandTable, ThreeCommandsAreFallibleWithATextError)
{
    EXPECT_EQ(names_where([](const auto& c) { return c.result.fallible(); }),
              (std::vector<std::string>{"fetch_stream", "insert_translation_into_previous_input",
                                        "synthesize_local_tts"}));
    for (const auto& c : quolva::commands())
        if (c.result.fallible()) {
            EXPECT_EQ(c.result.error->kind, DataType::Kind::string) << c.name;
        }
}

TEST(CommandTable, ArgumentsCarryTheKeysThePagesSendAndTheirTypes)
{
    using enum quolva::ArgType;
    using Args = std::vector<std::pair<std::string, quolva::ArgType>>;
    const std::map<std::string, Args> expected = {
        {"fetch_stream", {{"id", text}, {"url", text}, {"optionsStr", text}}},
        {"log_perf_line", {{"line", text}}},
        {"write_to_input", {{"text", text}}},
        {"show_writing_indicator", {{"targetLanguage", text}}},
        {"insert_translation_into_previous_input", {{"text", text}}},
        {"detect_lang", {{"text", text}}},
        {"screenshot", {{"x", i32}, {"y", i32}}},
        {"cut_image", {{"left", u32}, {"top", u32}, {"width", u32}, {"height", u32}}},
        {"synthesize_local_tts", {{"text", text}, {"lang", text}, {"rate", f32}}},
    };
    std::map<std::string, Args> actual;
    for (const auto& c : quolva::commands())
        for (const auto& arg : c.arguments)
            actual[std::string(c.name)].emplace_back(arg.key, arg.type);
    EXPECT_EQ(actual, expected);
}

// The bindings send each argument under the camelCase form of its described
// name; the dispatcher reads it by key. The two must agree.
TEST(CommandTable, DescribedNamesAreTheSnakeCaseFormOfTheKeys)
{
    for (const auto& c : quolva::commands()) {
        for (const auto& arg : c.arguments) {
            std::string name(arg.name);
            EXPECT_TRUE(std::none_of(name.begin(), name.end(), [](char ch) { return std::isupper(ch); })) << name;
            EXPECT_EQ(camel_case(name), arg.key) << c.name;
        }
    }
    quolva::TypeCollection types;
    auto descriptions = quolva::export_command_types(types);
    EXPECT_EQ(descriptions[9].arguments[2].name, "options_str");
    EXPECT_EQ(descriptions[14].arguments[0].name, "target_language");
}

TEST(CommandTable, ExportDescribesEveryCommandAndRegistersEachNamedTypeOnce)
{
    quolva::TypeCollection types;
    auto descriptions = quolva::export_command_types(types);
    ASSERT_EQ(descriptions.size(), 33u);
    EXPECT_EQ(descriptions.front().name, "get_config_content");
    EXPECT_EQ(descriptions.back().name, "recover_webview_visibility");

    ASSERT_EQ(types.definitions().size(), 2u);
    const auto& update_result = *types.definitions()[0];
    const auto& ax_context = *types.definitions()[1];
    EXPECT_EQ(update_result.name, "UpdateResult");
    EXPECT_EQ(ax_context.name, "AxContext");

    std::vector<std::string> keys;
    for (const auto& field : update_result.shape.fields)
        keys.push_back(field.name);
    EXPECT_EQ(keys, (std::vector<std::string>{"version", "currentVersion", "body"}));
    EXPECT_EQ(update_result.shape.fields[2].type.kind, DataType::Kind::nullable);

    keys.clear();
    for (const auto& field : ax_context.shape.fields)
        keys.push_back(field.name);
    EXPECT_EQ(keys, (std::vector<std::string>{"focusedText", "focusedRole", "selectedText", "hoveredText",
                                              "hoveredRole", "appName", "appBundleId", "mouseX", "mouseY",
                                              "paragraphs", "truncated"}));

    // Both accessibility commands refer to the one definition.
    EXPECT_EQ(descriptions[26].result.ok.definition, descriptions[27].result.ok.definition);
}

TEST(CommandTable, ThreeCommandsCarryDocumentation)
{
    EXPECT_EQ(names_where([](const auto& c) { return !c.documentation.empty(); }),
              (std::vector<std::string>{"log_perf_line", "get_writing_indicator_pending_lang",
                                        "recover_webview_visibility"}));
    EXPECT_EQ(quolva::commands()[10].documentation,
              " Receives the renderer's finished latency traces and prints them to the\n"
              " app's stdout, which is the only observability channel a packaged build\n"
              " reliably has.");
}

} // namespace
