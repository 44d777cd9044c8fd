// The program's own IPC commands as data, in binding order: each command's
// name, whether it runs synchronously on the calling thread or as a task on
// the async runtime, its arguments (the camelCase key the page sends, the
// snake_case name of the descriptions, the type), its result type and its
// documentation. export_command_types() turns the table into the descriptions
// the front end's bindings are generated from.
#pragma once

#include "main/type_description.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quolva {

enum class CommandKind { sync, async };

enum class ArgType { text, i32, u32, f32 };

struct Argument {
    std::string_view key;   // as the page sends it
    std::string_view name;  // as the descriptions name it
    ArgType type;
};

struct CommandResult {
    DataType ok;
    std::optional<DataType> error;  // set for a fallible command: it may answer an error of this type

    bool fallible() const { return error.has_value(); }
};

struct Command {
    std::string_view name;
    CommandKind kind;
    std::vector<Argument> arguments;
    CommandResult result;
    std::string_view documentation;
};

// The 33 commands in binding order.
const std::vector<Command>& commands();

DataType describe(ArgType type);

struct ArgumentDescription {
    std::string name;
    DataType type;
};

struct CommandDescription {
    std::string name;
    std::string documentation;
    CommandKind kind;
    std::vector<ArgumentDescription> arguments;
    CommandResult result;
};

// One description per command in table order; enters the named types the
// descriptions mention (UpdateResult, AxContext) into `types`.
std::vector<CommandDescription> export_command_types(TypeCollection& types);

} // namespace quolva
