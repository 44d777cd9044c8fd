/*
 * Builds the context record for one pointer position and turns it into JSON. read_ax_context()
 * queries the X server on the calling thread, replaces a failed query with 0, 0, and captures the
 * plain coordinates in a task that builds the record and hands it to the callback. The task
 * therefore needs nothing from the X connection.
 */
#include "ax_context/ax_context.h"

#include "shell/panic.h"
#include "shell/runtime.h"
#include "utils/xcb_connection.h"

#include <optional>

namespace ax_context {

base::Result<Pointer> query_pointer()
{
    auto connection = utils::XcbConnection::connect_with_screen();
    if (!connection)
        return base::make_error(connection.error());
    xcb_screen_t* screen = connection->screen();
    xcb_generic_error_t* error = nullptr;
    // Sends the request and waits for its reply in one expression, so the caller blocks for a
    // round trip to the server.
    utils::XcbReply<xcb_query_pointer_reply_t> reply(
        xcb_query_pointer_reply(connection->get(), xcb_query_pointer(connection->get(), screen->root), &error));
    if (!reply)
        return connection->request_failure(error, "QueryPointer");
    return Pointer{reply->root_x, reply->root_y};
}

nlohmann::ordered_json to_json(const AxContext& context)
{
    return {
        {"focusedText", context.focused_text},
        {"focusedRole", context.focused_role},
        {"selectedText", context.selected_text},
        {"hoveredText", context.hovered_text},
        {"hoveredRole", context.hovered_role},
        {"appName", context.app_name},
        {"appBundleId", context.app_bundle_id},
        {"mouseX", context.mouse_x},
        {"mouseY", context.mouse_y},
        {"paragraphs", context.paragraphs},
        {"truncated", context.truncated},
    };
}

AxContext read_at(Pointer pointer)
{
    AxContext context;
    context.mouse_x = pointer.x;
    context.mouse_y = pointer.y;
    return context;
}

void read_ax_context(std::function<void(AxContext)> answer)
{
    auto queried = query_pointer();
    Pointer pointer = queried ? *queried : Pointer{};
    shell::runtime::spawn_blocking([pointer, answer = std::move(answer)] {
        std::optional<AxContext> context;
        // The optional is still empty if the build fails, so a default record must fill it before
        // the dereference below; its position is then 0, 0 even when the query succeeded.
        if (!shell::run_guarded([&] { context = read_at(pointer); }))
            context.emplace();
        answer(std::move(*context));
    });
}

} // namespace ax_context
