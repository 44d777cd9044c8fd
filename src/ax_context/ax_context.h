// The accessibility context around the pointer, as the quick translator asks
// for it: the focused and hovered elements' texts and roles, the selection,
// the foreground application, nearby paragraphs and the pointer position.
// This desktop offers no accessibility reading, so every text is empty and
// only the pointer position is filled. read_ax_context() reads the pointer on
// the calling thread and builds the record on the runtime's blocking pool.
#pragma once

#include "base/result.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ax_context {

struct AxContext {
    std::string focused_text;
    std::string focused_role;
    std::string selected_text;
    std::string hovered_text;
    std::string hovered_role;
    std::string app_name;
    std::string app_bundle_id;
    std::int32_t mouse_x = 0;
    std::int32_t mouse_y = 0;
    std::vector<std::string> paragraphs;
    bool truncated = false;
};

struct Pointer {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// The pointer in the coordinates of the default screen's root window, over a
// connection of its own.
base::Result<Pointer> query_pointer();

// The record as the pages get it: every key always present, in declaration
// order (focusedText … truncated); written compactly by the IPC answer.
nlohmann::ordered_json to_json(const AxContext& context);

// The record for `pointer` on this desktop.
AxContext read_at(Pointer pointer);

// Reads the pointer (0, 0 when it cannot be read) and answers the record
// from the blocking pool; a build that fails answers the default record.
void read_ax_context(std::function<void(AxContext)> answer);

} // namespace ax_context
