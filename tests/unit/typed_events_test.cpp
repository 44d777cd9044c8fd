/*
 * Checks how typed events get their names and how their payloads travel as JSON. A registry maps
 * each event type to a unique name and panics on a repeated name or an unknown type.
 * decode_payload reads JSON text into an event or returns an error, and payload_json goes the
 * other way. The last test covers the type definitions exported for the bindings. Most registry
 * tests fill a local registry, while event_name needs the process-wide one to be built first.
 */
#include "main/typed_events.h"

#include "shell/panic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace quolva;

TEST(EventRegistry, HoldsTheFiveNamesSorted)
{
    EventRegistry registry;
    register_all_events(registry);
    // names() returns the names in sorted order, so this comparison does not depend on the order
    // of registration.
    EXPECT_EQ(registry.names(),
              (std::vector<std::string_view>{"check-update-event", "check-update-result-event", "config-updated-event",
                                             "pinned-from-tray-event", "pinned-from-window-event"}));
    EXPECT_EQ(registry.name_of<CheckUpdateEvent>(), "check-update-event");
    EXPECT_EQ(registry.name_of<CheckUpdateResultEvent>(), "check-update-result-event");
    EXPECT_EQ(registry.name_of<PinnedFromWindowEvent>(), "pinned-from-window-event");
    EXPECT_EQ(registry.name_of<PinnedFromTrayEvent>(), "pinned-from-tray-event");
    EXPECT_EQ(registry.name_of<ConfigUpdatedEvent>(), "config-updated-event");
}

// The second full registration stops at the first name it repeats. Names already entered survive
// the panic, which the second half relies on: a new type name does not help when the event name is
// taken.
TEST(EventRegistry, ARepeatedNameStopsStartUp)
{
    EventRegistry registry;
    register_all_events(registry);
    try {
        register_all_events(registry);
        FAIL() << "a repeated name was accepted";
    } catch (const shell::Panic& p) {
        EXPECT_STREQ(p.what(), "Another event with name check-update-event is already registered!");
    }
    try {
        registry.add("SomethingElse", "pinned-from-tray-event");
        FAIL() << "a repeated name was accepted";
    } catch (const shell::Panic& p) {
        EXPECT_STREQ(p.what(), "Another event with name pinned-from-tray-event is already registered!");
    }
}

TEST(EventRegistry, ResolvingAnUnregisteredTypeIsAProgrammingError)
{
    EventRegistry registry;
    // The cast discards the result on purpose, as only the throw matters here.
    EXPECT_THROW((void)registry.name_of<PinnedFromTrayEvent>(), shell::Panic);
}

TEST(EventRegistry, TheProcessRegistryResolvesAfterItIsBuilt)
{
    // event_name looks in the process registry, so building it has to come first.
    build_event_registry();
    EXPECT_EQ(event_name<PinnedFromWindowEvent>(), "pinned-from-window-event");
}

// One payload with the outcome expected of it. The pinned value is compared only for accepted
// payloads. A null error on a refused one means that the refusal is checked but its wording is
// not.
struct PinnedCase {
    const char* payload;
    bool accepted;
    bool pinned;
    const char* error;  // the reason after the event's prefix, when refused
};

void PrintTo(const PinnedCase& c, std::ostream* os) { *os << c.payload; }

class PinnedPayload : public testing::TestWithParam<PinnedCase> {};

// Works for any event type with a pinned field and a static name, so both pinned events run
// through the same table and must differ only in the name inside the error.
template <typename Event>
void check_pinned(const PinnedCase& c)
{
    auto decoded = decode_payload<Event>(c.payload);
    // Must end the check on a mismatch, since the lines below read the value or the error
    // according to the expected outcome.
    ASSERT_EQ(decoded.ok(), c.accepted) << c.payload << (decoded.ok() ? "" : ": " + decoded.error());
    if (c.accepted) {
        EXPECT_EQ(decoded->pinned, c.pinned) << c.payload;
    } else if (c.error) {
        EXPECT_EQ(decoded.error(), "invalid payload of event " + std::string(Event::name) + ": " + c.error);
    }
}

TEST_P(PinnedPayload, FromTheWindow) { check_pinned<PinnedFromWindowEvent>(GetParam()); }
TEST_P(PinnedPayload, FromTheTray) { check_pinned<PinnedFromTrayEvent>(GetParam()); }

// Unknown fields are skipped, even when repeated or holding a nested "pinned", while a second
// "pinned" at the top level is refused although its value agrees. An array with exactly one
// boolean is accepted as the fields in order, but a bare boolean is not. No name generator is
// given, so GoogleTest numbers the cases and adding one in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, PinnedPayload,
    testing::Values(PinnedCase{R"({"pinned":true})", true, true, nullptr},
                    PinnedCase{R"({"pinned":false})", true, false, nullptr},
                    PinnedCase{R"({"extra":1,"pinned":true,"nested":{"pinned":"x","pinned":1}})", true, true, nullptr},
                    PinnedCase{R"({"other":1,"other":2,"pinned":false})", true, false, nullptr},
                    PinnedCase{"[true]", true, true, nullptr},
                    PinnedCase{" [ false ] ", true, false, nullptr},
                    PinnedCase{"{}", false, false, "missing field `pinned`"},
                    PinnedCase{R"({"nested":{"pinned":true}})", false, false, "missing field `pinned`"},
                    PinnedCase{R"({"pinned":true,"pinned":true})", false, false, "duplicate field `pinned`"},
                    PinnedCase{R"({"pinned":"yes"})", false, false, "invalid type: string \"yes\", expected a boolean"},
                    PinnedCase{R"({"pinned":1})", false, false, "invalid type: integer `1`, expected a boolean"},
                    PinnedCase{R"({"pinned":null})", false, false, "invalid type: null, expected a boolean"},
                    PinnedCase{"[1]", false, false, "invalid type: integer `1`, expected a boolean"},
                    PinnedCase{R"([{"pinned":true}])", false, false, "invalid type: map, expected a boolean"},
                    PinnedCase{"[]", false, false, nullptr},
                    PinnedCase{"[true,false]", false, false, nullptr},
                    PinnedCase{"true", false, false, nullptr},
                    PinnedCase{"null", false, false, nullptr},
                    PinnedCase{"", false, false, nullptr},
                    PinnedCase{R"({"pinned":true)", false, false, nullptr}));

// Such events accept null, with or without blanks around it, and nothing that merely looks empty:
// an empty object, array, string or text is refused.
TEST(EventPayload, EventsWithoutAPayloadTakeNull)
{
    EXPECT_TRUE(decode_payload<ConfigUpdatedEvent>("null").ok());
    EXPECT_TRUE(decode_payload<CheckUpdateEvent>(" null ").ok());
    for (const char* payload : {"{}", "[]", "false", "\"\"", ""}) {
        EXPECT_FALSE(decode_payload<ConfigUpdatedEvent>(payload).ok()) << payload;
        EXPECT_FALSE(decode_payload<CheckUpdateEvent>(payload).ok()) << payload;
    }
}

// The fields of the result appear directly in the object, with no "result" key around them. The
// comparison is on the dumped text, so the order of the keys counts too. An event without fields
// becomes null, the same form that decoding accepts.
TEST(EventPayload, CheckUpdateResultCarriesTheUpdateResultAtTheTopLevel)
{
    CheckUpdateResultEvent event{{}};
    event.result = shell::update_state::UpdateResult{"1.4.0", "1.3.2", "Notes"};
    EXPECT_EQ(payload_json(event).dump(), R"({"version":"1.4.0","currentVersion":"1.3.2","body":"Notes"})");
    EXPECT_EQ(payload_json(PinnedFromTrayEvent{true}).dump(), R"({"pinned":true})");
    EXPECT_EQ(payload_json(ConfigUpdatedEvent{}).dump(), "null");
}

TEST(EventPayload, TypesForTheBindings)
{
    quolva::TypeCollection types;
    export_event_types(types);
    std::vector<std::string> names;
    for (const auto& d : types.definitions())
        names.push_back(d->name);
    // Five events give six definitions, because UpdateResult is exported as well, right after the
    // event that carries it. The order is part of the check.
    EXPECT_EQ(names, (std::vector<std::string>{"CheckUpdateEvent", "CheckUpdateResultEvent", "UpdateResult",
                                               "PinnedFromWindowEvent", "PinnedFromTrayEvent", "ConfigUpdatedEvent"}));
}

} // namespace
