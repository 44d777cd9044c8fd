// Descriptions of the types that cross the IPC boundary, as the front end's
// generated bindings need them: a DataType is a primitive, a composite of
// other types or a reference to a NamedType; a TypeCollection gathers each
// named definition once, the first time a description mentions it.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace quolva {

struct Field;
struct NamedType;

struct DataType {
    enum class Kind { string, boolean, null, i32, u32, f32, list, tuple, nullable, record, named };

    Kind kind = Kind::null;
    std::vector<DataType> items;                  // list and nullable: one; tuple: its elements
    std::vector<Field> fields;                    // record
    std::shared_ptr<const NamedType> definition;  // named

    static DataType string() { return DataType{Kind::string}; }
    static DataType boolean() { return DataType{Kind::boolean}; }
    static DataType null() { return DataType{Kind::null}; }
    static DataType i32() { return DataType{Kind::i32}; }
    static DataType u32() { return DataType{Kind::u32}; }
    static DataType f32() { return DataType{Kind::f32}; }
    static DataType list(DataType item);
    static DataType tuple(std::vector<DataType> elements);
    static DataType nullable(DataType inner);
    static DataType record(std::vector<Field> fields);
    static DataType named(std::shared_ptr<const NamedType> definition);
};

// A record field: named by its JSON key, never optional (a nullable type says
// when its value may be null; the key is always written).
struct Field {
    std::string name;
    DataType type;
};

struct NamedType {
    std::string name;
    DataType shape;
};

class TypeCollection {
public:
    // Enters every named type that `type` mentions, each definition once.
    void add_mentioned(const DataType& type);

    // The definitions in the order they were first mentioned.
    const std::vector<std::shared_ptr<const NamedType>>& definitions() const { return definitions_; }

private:
    bool contains(const std::string& name) const;

    std::vector<std::shared_ptr<const NamedType>> definitions_;
};

// The definition of UpdateResult (shell/update_state.h) for the generated
// bindings.
std::shared_ptr<const NamedType> update_result_type();

} // namespace quolva
