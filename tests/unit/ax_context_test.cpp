#include "ax_context/ax_context.h"

#include "main/command_table.h"
#include "shell/runtime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>

namespace {

using ax_context::AxContext;

TEST(AxContextRecord, IsWrittenCompactlyWithItsKeysInOrder)
{
    EXPECT_EQ(ax_context::to_json(ax_context::read_at({640, -20})).dump(),
              R"({"focusedText":"","focusedRole":"","selectedText":"","hoveredText":"","hoveredRole":"",)"
              R"("appName":"","appBundleId":"","mouseX":640,"mouseY":-20,"paragraphs":[],"truncated":false})");
    EXPECT_EQ(ax_context::to_json(AxContext{}).dump(),
              R"({"focusedText":"","focusedRole":"","selectedText":"","hoveredText":"","hoveredRole":"",)"
              R"("appName":"","appBundleId":"","mouseX":0,"mouseY":0,"paragraphs":[],"truncated":false})");
}

TEST(AxContextRecord, EscapesTextsAndKeepsParagraphsInOrder)
{
    AxContext context;
    context.focused_text = "say \"hi\"\\\n";
    context.app_name = "中文";
    context.paragraphs = {"first", "second"};
    context.truncated = true;
    auto text = ax_context::to_json(context).dump();
    EXPECT_NE(text.find(R"("focusedText":"say \"hi\"\\\n")"), std::string::npos) << text;
    EXPECT_NE(text.find("\"appName\":\"中文\""), std::string::npos) << text;
    EXPECT_NE(text.find(R"("paragraphs":["first","second"],"truncated":true})"), std::string::npos) << text;
}

TEST(AxContextRecord, MatchesTheTypeTheBindingsDeclare)
{
    for (std::string_view name : {"read_ax_context_narrow", "read_ax_context_wide"}) {
        const auto& commands = quolva::commands();
        auto command = std::find_if(commands.begin(), commands.end(), [&](const auto& c) { return c.name == name; });
        ASSERT_NE(command, commands.end());
        ASSERT_TRUE(command->result.ok.definition);
        const auto& fields = command->result.ok.definition->shape.fields;
        auto record = ax_context::to_json(AxContext{});
        ASSERT_EQ(fields.size(), record.size());
        std::size_t i = 0;
        for (const auto& [key, value] : record.items())
            EXPECT_EQ(fields[i++].name, key);
    }
}

AxContext read_now()
{
    std::promise<AxContext> answered;
    ax_context::read_ax_context([&](AxContext context) { answered.set_value(std::move(context)); });
    auto future = answered.get_future();
    EXPECT_EQ(future.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    return future.get();
}

TEST(ReadAxContext, AnswersThePointerOfTheDisplay)
{
    ASSERT_TRUE(shell::runtime::init());
    auto pointer = ax_context::query_pointer();
    ASSERT_TRUE(pointer) << pointer.error();
    auto context = read_now();
    EXPECT_EQ(context.mouse_x, pointer->x);
    EXPECT_EQ(context.mouse_y, pointer->y);
    EXPECT_EQ(ax_context::to_json(context), ax_context::to_json(ax_context::read_at(*pointer)));
}

TEST(ReadAxContext, AnswersZeroWhenThePointerCannotBeRead)
{
    ASSERT_TRUE(shell::runtime::init());
    unsetenv("DISPLAY");
    EXPECT_FALSE(ax_context::query_pointer());
    EXPECT_EQ(ax_context::to_json(read_now()), ax_context::to_json(AxContext{}));
}

} // namespace
