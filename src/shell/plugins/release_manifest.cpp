/*
 * Turns the text of a release manifest into a checked structure, or into an error that says what
 * is wrong with it. Parsing stops at the first fault, so the caller gets a whole manifest or none.
 * Whether it holds a package for the running machine is not decided here; that takes a lookup of
 * this_platform() in the resulting map.
 */
#include "shell/plugins/release_manifest.h"

#include <nlohmann/json.hpp>

namespace shell::plugins {
namespace {

using nlohmann::json;

base::Error refused(const std::string& why) { return base::make_error("the release manifest " + why); }

// An optional text: absent and null give none.
base::Result<std::optional<std::string>> optional_text(const json& object, const char* key)
{
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::optional<std::string>();
    if (!it->is_string())
        return refused(std::string("has a \"") + key + "\" that is not a text");
    return std::optional<std::string>(it->get<std::string>());
}

} // namespace

base::Result<ReleaseManifest> parse_release_manifest(std::string_view text)
{
    // With exceptions turned off, malformed JSON gives a discarded value instead of throwing.
    json document = json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object())
        return refused("is not a JSON object");
    ReleaseManifest manifest;
    auto version = document.find("version");
    if (version == document.end() || !version->is_string())
        return refused("has no \"version\" text");
    manifest.version = version->get<std::string>();
    // The version is kept in both forms, because the parsed one drops the build part: "1.2.0+5"
    // keeps its "+5" only in the text.
    auto parsed = parse_semantic_version(manifest.version);
    if (!parsed)
        return refused("gives the version \"" + manifest.version + "\", which is not a semantic version");
    manifest.parsed_version = std::move(*parsed);
    auto notes = optional_text(document, "notes");
    if (!notes)
        return base::make_error(notes.error());
    manifest.notes = std::move(*notes);
    auto date = optional_text(document, "pub_date");
    if (!date)
        return base::make_error(date.error());
    manifest.pub_date = std::move(*date);

    // The object must be there but may be empty, which leaves the map empty.
    auto platforms = document.find("platforms");
    if (platforms == document.end() || !platforms->is_object())
        return refused("has no \"platforms\" object");
    for (const auto& [name, entry] : platforms->items()) {
        // A missing key falls back to null and so fails the same test as a value of the wrong
        // type. Entries for other platforms are checked too: one bad entry refuses the whole
        // manifest.
        if (!entry.is_object() || !entry.value("url", json()).is_string() ||
            !entry.value("signature", json()).is_string())
            return refused("entry \"" + name + "\" lacks a \"url\" or a \"signature\" text");
        manifest.platforms[name] = {entry["url"].get<std::string>(), entry["signature"].get<std::string>()};
    }
    return manifest;
}

// The name is fixed when the program is compiled; a processor not listed here stops the build.
std::string this_platform()
{
#if defined(__x86_64__)
    return "linux-x86_64";
#elif defined(__aarch64__)
    return "linux-aarch64";
#elif defined(__i386__)
    return "linux-i686";
#elif defined(__arm__)
    return "linux-armv7";
#else
#error "name this processor's platform for the release manifest"
#endif
}

} // namespace shell::plugins
