#include "config/config_reader.h"

#include "base/hex.h"
#include "base/json_escape.h"
#include "base/text_position.h"
#include "base/utf8.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace config {
namespace {

enum class Kind { String, Integer, Float, Boolean, Null, Sequence, Map, Invalid };

const char* kind_name(Kind kind)
{
    switch (kind) {
    case Kind::String: return "string";
    case Kind::Integer: return "integer";
    case Kind::Float: return "floating point";
    case Kind::Boolean: return "boolean";
    case Kind::Null: return "null";
    case Kind::Sequence: return "sequence";
    case Kind::Map: return "map";
    case Kind::Invalid: break;
    }
    return "invalid value";
}

struct Mismatch {
    std::string message;
};

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    using FieldReader = std::function<void(Reader&)>;
    using Fields = std::vector<std::pair<std::string_view, FieldReader>>;

    // Reads an object whose known keys are `fields`; false when it is a null
    // that `nullable` allows.
    bool object(std::string_view expected, const Fields& fields, bool nullable = true)
    {
        skip_ws();
        const std::size_t start = pos_;
        const Kind kind = peek_kind();
        if (kind == Kind::Null && nullable) {
            skip_value();
            return false;
        }
        if (kind != Kind::Map)
            fail_type(kind, expected, start);
        ++pos_;
        std::set<std::string_view> seen;
        if (skip_ws(), peek() == '}') {
            ++pos_;
            return true;
        }
        for (;;) {
            skip_ws();
            const std::size_t key_at = pos_;
            if (peek() != '"')
                fail("expected a key", pos_);
            const std::string key = string();
            skip_ws();
            expect(':');
            auto field = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.first == key; });
            if (field == fields.end()) {
                skip_value();
            } else {
                if (!seen.insert(field->first).second)
                    fail("duplicate field `" + std::string(field->first) + "`", key_at);
                field->second(*this);
            }
            skip_ws();
            const char c = next();
            if (c == '}')
                return true;
            if (c != ',')
                fail("expected `,` or `}`", pos_ - 1);
        }
    }

    std::optional<std::string> optional_string()
    {
        if (!present(Kind::String, "a string"))
            return std::nullopt;
        return string();
    }

    std::optional<bool> optional_bool()
    {
        if (!present(Kind::Boolean, "a boolean"))
            return std::nullopt;
        const bool value = peek() == 't';
        skip_value();
        return value;
    }

    // "HTTP" or "HTTPS", also in the one-key form {"HTTP": null}.
    std::optional<ProxyProtocol> optional_protocol()
    {
        static constexpr std::string_view expected = "`HTTP` or `HTTPS`";
        skip_ws();
        const std::size_t start = pos_;
        const Kind kind = peek_kind();
        if (kind == Kind::Null) {
            skip_value();
            return std::nullopt;
        }
        std::string name;
        if (kind == Kind::String) {
            name = string();
        } else if (kind == Kind::Map) {
            ++pos_;
            skip_ws();
            if (peek() != '"')
                fail_type(kind, expected, start);
            name = string();
            skip_ws();
            expect(':');
            skip_ws();
            const std::size_t value_at = pos_;
            const Kind value_kind = peek_kind();
            if (value_kind != Kind::Null)
                fail_type(value_kind, "unit variant", value_at);
            skip_value();
            skip_ws();
            if (next() != '}')
                fail("expected `}` after the variant", pos_ - 1);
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
        skip_ws();
        if (pos_ != text_.size())
            fail("trailing characters", pos_);
    }

private:
    // False after reading a null; fails on a value of another kind than `wanted`.
    bool present(Kind wanted, std::string_view expected)
    {
        skip_ws();
        const Kind kind = peek_kind();
        if (kind == Kind::Null) {
            skip_value();
            return false;
        }
        if (kind != wanted)
            fail_type(kind, expected, pos_);
        return true;
    }

    [[noreturn]] void fail(const std::string& reason, std::size_t at) const
    {
        auto where = base::text_position(text_, at);
        throw Mismatch{reason + " at line " + std::to_string(where.line) + " column " +
                       std::to_string(where.before + 1)};
    }

    [[noreturn]] void fail_type(Kind found, std::string_view expected, std::size_t at) const
    {
        if (found == Kind::Invalid)
            fail("expected a value", at);
        fail(std::string("invalid type: ") + kind_name(found) + ", expected " + std::string(expected), at);
    }

    char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

    char next()
    {
        if (pos_ >= text_.size())
            fail("unexpected end of the text", pos_);
        return text_[pos_++];
    }

    void expect(char c)
    {
        if (next() != c)
            fail(std::string("expected `") + c + "`", pos_ - 1);
    }

    void skip_ws()
    {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
            ++pos_;
    }

    Kind peek_kind() const
    {
        switch (peek()) {
        case '"': return Kind::String;
        case '{': return Kind::Map;
        case '[': return Kind::Sequence;
        case 't':
        case 'f': return Kind::Boolean;
        case 'n': return Kind::Null;
        default: break;
        }
        if (peek() != '-' && (peek() < '0' || peek() > '9'))
            return Kind::Invalid;
        for (std::size_t i = pos_; i < text_.size(); ++i) {
            const char c = text_[i];
            if (c == '.' || c == 'e' || c == 'E')
                return Kind::Float;
            if (c != '-' && c != '+' && (c < '0' || c > '9'))
                break;
        }
        return Kind::Integer;
    }

    void literal(std::string_view word)
    {
        if (text_.substr(pos_, word.size()) != word)
            fail("expected a value", pos_);
        pos_ += word.size();
    }

    void number()
    {
        const std::size_t start = pos_;
        if (peek() == '-')
            ++pos_;
        auto digits = [&] {
            const std::size_t from = pos_;
            while (peek() >= '0' && peek() <= '9')
                ++pos_;
            if (pos_ == from)
                fail("invalid number", start);
        };
        digits();
        if (peek() == '.') {
            ++pos_;
            digits();
        }
        if (peek() == 'e' || peek() == 'E') {
            ++pos_;
            if (peek() == '+' || peek() == '-')
                ++pos_;
            digits();
        }
    }

    unsigned hex4()
    {
        unsigned value = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = base::hex_value(next());
            if (digit < 0)
                fail("invalid escape", pos_ - 1);
            value = (value << 4) | static_cast<unsigned>(digit);
        }
        return value;
    }

    // The string at the position, escapes decoded.
    std::string string()
    {
        const std::size_t start = pos_;
        expect('"');
        std::string out;
        for (;;) {
            if (pos_ >= text_.size())
                fail("unterminated string", start);
            const char c = text_[pos_++];
            if (c == '"')
                return out;
            if (static_cast<unsigned char>(c) < 0x20)
                fail("control character in a string", pos_ - 1);
            if (c != '\\') {
                out += c;
                continue;
            }
            const std::size_t escape_at = pos_ - 1;
            const char kind = next();
            if (auto simple = base::json_simple_escape(kind)) {
                out += *simple;
                continue;
            }
            switch (kind) {
            case 'u': {
                std::uint32_t cp = hex4();
                if (cp >= 0xDC00 && cp <= 0xDFFF)
                    fail("lone trailing surrogate in a string", escape_at);
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    if (next() != '\\' || next() != 'u')
                        fail("lone leading surrogate in a string", escape_at);
                    const std::uint32_t low = hex4();
                    if (low < 0xDC00 || low > 0xDFFF)
                        fail("lone leading surrogate in a string", escape_at);
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                base::append_utf8(out, cp);
                break;
            }
            default: fail("invalid escape", escape_at);
            }
        }
    }

    // Skips one value of any kind; nesting is counted, not recursed into.
    void skip_value()
    {
        std::vector<char> closers;
        for (;;) {
            skip_ws();
            switch (peek_kind()) {
            case Kind::String: string(); break;
            case Kind::Boolean: literal(peek() == 't' ? "true" : "false"); break;
            case Kind::Null: literal("null"); break;
            case Kind::Integer:
            case Kind::Float: number(); break;
            case Kind::Map:
            case Kind::Sequence: {
                const bool map = next() == '{';
                closers.push_back(map ? '}' : ']');
                skip_ws();
                if (peek() == closers.back()) {
                    ++pos_;
                    closers.pop_back();
                    break;
                }
                if (map) {
                    skip_ws();
                    string();
                    skip_ws();
                    expect(':');
                }
                continue;
            }
            case Kind::Invalid: fail("expected a value", pos_);
            }
            // One value done: close every container that ends here.
            for (;;) {
                if (closers.empty())
                    return;
                skip_ws();
                const char c = next();
                if (c == closers.back()) {
                    closers.pop_back();
                    continue;
                }
                if (c != ',')
                    fail("expected `,` or a closing bracket", pos_ - 1);
                if (closers.back() == '}') {
                    skip_ws();
                    string();
                    skip_ws();
                    expect(':');
                }
                break;
            }
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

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
