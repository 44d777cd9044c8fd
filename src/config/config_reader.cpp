/*
 * Parses configuration text into a Config, or answers an error message. read_config() builds a
 * table from key names to closures, each tied to one slot of the Config being filled;
 * Reader::object() walks the JSON object and calls the closure of each known key. Nested objects
 * repeat this with tables of their own. The readers share one cursor, so each must consume its own
 * value and nothing after it. A failure travels as a Mismatch exception, which read_config() turns
 * into an error result, so a partly filled Config is not returned.
 */
#include "config/config_reader.h"

#include "base/json_cursor.h"
#include "base/json_mismatch.h"
#include "base/text_position.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace config {
namespace {

using base::json::Failure;
using base::json::ValueKind;

// Carries a finished message out through the nested readers in one throw.
struct Mismatch {
    std::string message;
};

// The typed read over the program's one JSON reader. Its own reasons count
// columns from 1 at the value or key they name, and name only the kind of a
// value that does not fit; syntax errors are the reader's.
class Reader {
public:
    // A number too large for a double is well-formed JSON, as the validity
    // check that let the file through says.
    explicit Reader(std::string_view text) : c_(text, base::json::NumberRange::unchecked) {}

    using FieldReader = std::function<void(Reader&)>;
    using Fields = std::vector<std::pair<std::string_view, FieldReader>>;

    // Reads an object whose known keys are `fields`; false when it is a null
    // that `nullable` allows.
    bool object(std::string_view expected, const Fields& fields, bool nullable = true)
    {
        // Whitespace goes first, so that `start` names the value itself in a later error.
        c_.skip_whitespace();
        const std::size_t start = c_.offset();
        const ValueKind kind = c_.kind_of();
        if (kind == ValueKind::null && nullable) {
            check(c_.skip_value());
            return false;
        }
        // With `nullable` false, a null ends up here too.
        if (kind != ValueKind::map)
            fail_type(kind, expected, start);
        auto field_named = [&](const std::string& key) {
            return std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.first == key; });
        };
        // The views point at the names in `fields`, not at the parsed key, so they stay valid for
        // the whole read.
        std::set<std::string_view> seen;
        check(base::json::read_object(
            c_,
            [&](const std::string& key, std::size_t key_at) -> Failure {
                auto field = field_named(key);
                // Unknown keys do not enter `seen`, so repeating one of them is accepted.
                if (field != fields.end() && !seen.insert(field->first).second)
                    fail("duplicate field `" + std::string(field->first) + "`", key_at);
                return std::nullopt;
            },
            [&](const std::string& key) -> Failure {
                auto field = field_named(key);
                if (field == fields.end())
                    return c_.skip_value();
                // A field reader reports trouble by throwing, so coming back from it means
                // success.
                field->second(*this);
                return std::nullopt;
            }));
        return true;
    }

    std::optional<std::string> optional_string()
    {
        if (!present(ValueKind::string, "a string"))
            return std::nullopt;
        std::string text;
        check(c_.read_string(text));
        return text;
    }

    std::optional<bool> optional_bool()
    {
        if (!present(ValueKind::boolean, "a boolean"))
            return std::nullopt;
        // present() has established a boolean, so the first letter tells true from false. It must
        // be looked at before skip_value() moves on.
        const bool value = c_.peek() == 't';
        check(c_.skip_value());
        return value;
    }

    // "HTTP" or "HTTPS", also in the one-key form {"HTTP": null}.
    std::optional<ProxyProtocol> optional_protocol()
    {
        static constexpr std::string_view expected = "`HTTP` or `HTTPS`";
        c_.skip_whitespace();
        // Kept for errors found later: an unknown name is reported at the start of the value, not
        // behind it.
        const std::size_t start = c_.offset();
        const ValueKind kind = c_.kind_of();
        if (kind == ValueKind::null) {
            check(c_.skip_value());
            return std::nullopt;
        }
        std::string name;
        if (kind == ValueKind::string) {
            check(c_.read_string(name));
        } else if (kind == ValueKind::map) {
            // For {"HTTP": null} this steps over the brace, reads HTTP, passes the colon, demands
            // a null and closes. A second key fails at its comma, where the closing brace is
            // expected.
            c_.advance();
            c_.skip_whitespace();
            if (c_.kind_of() != ValueKind::string)
                fail_type(kind, expected, start);
            check(c_.read_string(name));
            c_.skip_whitespace();
            expect(':', "expected `:`");
            c_.skip_whitespace();
            const std::size_t value_at = c_.offset();
            const ValueKind value_kind = c_.kind_of();
            if (value_kind != ValueKind::null)
                fail_type(value_kind, "unit variant", value_at);
            check(c_.skip_value());
            c_.skip_whitespace();
            expect('}', "expected `}` after the variant");
        } else {
            fail_type(kind, expected, start);
        }
        if (name == "HTTP")
            return ProxyProtocol::Http;
        if (name == "HTTPS")
            return ProxyProtocol::Https;
        fail("unknown variant, expected " + std::string(expected), start);
    }

    void expect_end()
    {
        // Whitespace after the value is accepted; anything else fails the read.
        c_.skip_whitespace();
        if (!c_.at_end())
            fail("trailing characters", c_.offset());
    }

private:
    // False after reading a null; fails on a value of another kind than `wanted`.
    bool present(ValueKind wanted, std::string_view expected)
    {
        c_.skip_whitespace();
        const ValueKind kind = c_.kind_of();
        if (kind == ValueKind::null) {
            // The null is consumed here, so after a false the caller has nothing left to read.
            check(c_.skip_value());
            return false;
        }
        if (kind != wanted)
            fail_type(kind, expected, c_.offset());
        return true;
    }

    void check(const Failure& failure) const
    {
        if (failure)
            throw Mismatch{failure->text(c_.source())};
    }

    void expect(char wanted, const char* reason)
    {
        // The end is tested first, so that peek() is not asked for a character past the text.
        if (c_.at_end() || c_.peek() != wanted)
            fail(reason, c_.offset());
        c_.advance();
    }

    [[noreturn]] void fail(const std::string& reason, std::size_t at) const
    {
        // `before` counts from 0: a fault with 3 columns before it is reported at column 4.
        auto where = base::text_position(c_.source(), at);
        throw Mismatch{reason + " at line " + std::to_string(where.line) + " column " +
                       std::to_string(where.before + 1)};
    }

    [[noreturn]] void fail_type(ValueKind found, std::string_view expected, std::size_t at) const
    {
        // With no value at this place there is no kind to name, so the message differs.
        if (found == ValueKind::none)
            fail("expected a value", at);
        fail(base::json::mismatched_type(base::json::kind_name(found), expected), at);
    }

    base::json::Cursor c_;
};

// The closure holds a reference, so the slot must outlive the table and stay where it is. A null
// assigns nullopt.
Reader::FieldReader text(std::optional<std::string>& slot)
{
    return [&slot](Reader& r) { slot = r.optional_string(); };
}

Reader::FieldReader flag(std::optional<bool>& slot)
{
    return [&slot](Reader& r) { slot = r.optional_bool(); };
}

Reader::FieldReader basic_auth(std::optional<BasicAuth>& slot)
{
    // The object is read into a local and moved to the slot only when complete. A null clears the
    // slot, while {} sets it to a BasicAuth with both fields unset.
    return [&slot](Reader& r) {
        BasicAuth auth;
        if (r.object("struct BasicAuth", {{"username", text(auth.username)}, {"password", text(auth.password)}}))
            slot = std::move(auth);
        else
            slot.reset();
    };
}

Reader::FieldReader proxy(std::optional<ProxyConfig>& slot)
{
    return [&slot](Reader& r) {
        ProxyConfig p;
        // These closures refer to `p`, which may be moved only after object() has returned. The
        // port is read as a string: "8080" is accepted, the number 8080 fails the read.
        const Reader::Fields fields = {
            {"enabled", flag(p.enabled)},
            {"protocol", [&p](Reader& in) { p.protocol = in.optional_protocol(); }},
            {"server", text(p.server)},
            {"port", text(p.port)},
            {"basicAuth", basic_auth(p.basic_auth)},
            {"noProxy", text(p.no_proxy)},
        };
        if (r.object("struct ProxyConfig", fields))
            slot = std::move(p);
        else
            slot.reset();
    };
}

} // namespace

base::Result<Config> read_config(std::string_view text_of_file)
{
    Config c;
    // The closures write straight into `c`, so it must stay in place until reading is over.
    const Reader::Fields fields = {
        {"hotkey", text(c.hotkey)},
        {"displayWindowHotkey", text(c.display_window_hotkey)},
        {"ocrHotkey", text(c.ocr_hotkey)},
        {"writingHotkey", text(c.writing_hotkey)},
        {"writingNewlineHotkey", text(c.writing_newline_hotkey)},
        {"restorePreviousPosition", flag(c.restore_previous_position)},
        {"alwaysShowIcons", flag(c.always_show_icons)},
        {"allowUsingClipboardWhenSelectedTextNotAvailable", flag(c.allow_using_clipboard_when_selected_text_not_available)},
        {"automaticCheckForUpdates", flag(c.automatic_check_for_updates)},
        {"hideTheIconInTheDock", flag(c.hide_the_icon_in_the_dock)},
        {"proxy", proxy(c.proxy)},
        {"useCompactLookup", flag(c.use_compact_lookup)},
    };
    try {
        Reader reader(text_of_file);
        // A top-level null is a type mismatch, not an empty configuration.
        if (!reader.object("struct Config", fields))
            return base::make_error("invalid type: null, expected struct Config at line 1 column 1");
        reader.expect_end();
    } catch (const Mismatch& m) {
        return base::make_error(m.message);
    }
    return c;
}

} // namespace config
