#include "main/type_description.h"

#include <algorithm>

namespace quolva {

namespace {

DataType wrapping(DataType::Kind kind, DataType inner)
{
    DataType t{kind};
    t.items.push_back(std::move(inner));
    return t;
}

} // namespace

DataType DataType::list(DataType item) { return wrapping(Kind::list, std::move(item)); }

DataType DataType::tuple(std::vector<DataType> elements)
{
    DataType t{Kind::tuple};
    t.items = std::move(elements);
    return t;
}

DataType DataType::nullable(DataType inner) { return wrapping(Kind::nullable, std::move(inner)); }

DataType DataType::record(std::vector<Field> fields)
{
    DataType t{Kind::record};
    t.fields = std::move(fields);
    return t;
}

DataType DataType::named(std::shared_ptr<const NamedType> definition)
{
    DataType t{Kind::named};
    t.definition = std::move(definition);
    return t;
}

bool TypeCollection::contains(const std::string& name) const
{
    return std::any_of(definitions_.begin(), definitions_.end(), [&](const auto& d) { return d->name == name; });
}

void TypeCollection::add_mentioned(const DataType& type)
{
    if (type.kind == DataType::Kind::named) {
        if (contains(type.definition->name))
            return;
        // Entered before its shape is walked, so a type that mentions itself ends the walk.
        definitions_.push_back(type.definition);
        add_mentioned(type.definition->shape);
        return;
    }
    for (const auto& item : type.items)
        add_mentioned(item);
    for (const auto& field : type.fields)
        add_mentioned(field.type);
}

std::shared_ptr<const NamedType> update_result_type()
{
    static const auto definition = std::make_shared<const NamedType>(NamedType{
        "UpdateResult",
        DataType::record({
            {"version", DataType::string()},
            {"currentVersion", DataType::string()},
            {"body", DataType::nullable(DataType::string())},
        }),
    });
    return definition;
}

} // namespace quolva
