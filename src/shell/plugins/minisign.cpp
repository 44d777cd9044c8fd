/*
 * Checks minisign signatures with libsodium. parse_public_key() turns a key file into a key id and
 * an Ed25519 key; verify() splits a signature file into its four lines, compares the key ids, then
 * checks one signature over the data and a second one over the first signature and the comment.
 * Success is reported only after both hold, and a malformed line ends the work with its own error.
 */
#include "shell/plugins/minisign.h"

#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace shell::plugins::minisign {
namespace {

using base::make_error;

constexpr std::string_view kUntrusted = "untrusted comment: ";
constexpr std::string_view kTrusted = "trusted comment: ";

// The lines of a file, without their "\r\n" or "\n"; a last line break ends
// the last line rather than starting an empty one.
std::vector<std::string_view> lines_of(std::string_view text)
{
    // The views point into `text`, which must outlive them. "a\r\nb\n" gives "a" and "b".
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

bool sodium_ready()
{
    // The static makes the first caller start the library and later ones reuse the result.
    // sodium_init() returns 1 when it was already started, hence the test for >= 0.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

base::Result<std::string> decode_base64(std::string_view text)
{
    // Four characters give three bytes, and the extra 3 cover an incomplete last group: 56
    // characters get 45 bytes of room for their 42.
    std::string bytes(text.size() / 4 * 3 + 3, '\0');
    std::size_t length = 0;
    const char* end = nullptr;
    // The decoder may stop early and still report success, so `end` must have reached the end of
    // the text; otherwise trailing characters would be ignored.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(), text.size(),
                          nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size())
        return make_error("it is not Base64");
    bytes.resize(length);
    return bytes;
}

std::string key_id_text(const std::array<std::uint8_t, 8>& key_id)
{
    // Minisign reads the id as a little-endian number and prints it in hex.
    std::string text;
    // Walks from the last byte to the first: the bytes 01 02 03 04 05 06 07 08 print as
    // "0807060504030201".
    for (auto it = key_id.rbegin(); it != key_id.rend(); ++it) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", *it);
        text += digits;
    }
    return text;
}

base::Result<PublicKey> parse_public_key(std::string_view file_text)
{
    auto lines = lines_of(file_text);
    if (lines.size() != 2 || !lines[0].starts_with(kUntrusted))
        return make_error("the public key is not a minisign public-key file (a comment line, then the key)");
    auto bytes = decode_base64(lines[1]);
    // The 42 bytes are 2 for the algorithm, 8 for the key id and 32 for the key.
    if (!bytes || bytes->size() != 42 || bytes->compare(0, 2, "Ed") != 0)
        return make_error("the public key's key line is not an Ed25519 minisign key");
    PublicKey key;
    std::copy_n(bytes->begin() + 2, 8, key.key_id.begin());
    std::copy_n(bytes->begin() + 10, 32, key.key.begin());
    return key;
}

base::Result<void> verify(const PublicKey& key, std::string_view data, std::string_view signature_text)
{
    if (!sodium_ready())
        return make_error("the signature cannot be checked: libsodium did not start");
    auto lines = lines_of(signature_text);
    if (lines.size() != 4 || !lines[0].starts_with(kUntrusted) || !lines[2].starts_with(kTrusted))
        return make_error("the signature is not a minisign signature file");
    auto signature = decode_base64(lines[1]);
    // The 74 bytes are 2 for the kind, 8 for the key id and 64 for the signature, which therefore
    // starts at offset 10.
    if (!signature || signature->size() != 74)
        return make_error("the signature line of the signature file is malformed");
    auto global = decode_base64(lines[3]);
    if (!global || global->size() != crypto_sign_BYTES)
        return make_error("the trusted comment's signature is malformed");

    const std::string_view kind = std::string_view(*signature).substr(0, 2);
    // The case of the second letter matters: "ED" signs a BLAKE2b hash of the data, "Ed" the data
    // itself.
    if (kind != "ED" && kind != "Ed")
        return make_error("the signature is of an unknown kind");
    std::array<std::uint8_t, 8> key_id;
    std::copy_n(signature->begin() + 2, 8, key_id.begin());
    if (key_id != key.key_id)
        return make_error("the signature was made with another key (" + key_id_text(key_id) + ", not " +
                          key_id_text(key.key_id) + ")");
    const auto* sig = reinterpret_cast<const unsigned char*>(signature->data() + 10);

    bool holds = false;
    if (kind == "ED") {
        // The hash has to be the full 64 bytes, as minisign signs that length; a shorter one would
        // never verify.
        unsigned char digest[crypto_generichash_BYTES_MAX];
        crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                           nullptr, 0);
        holds = crypto_sign_verify_detached(sig, digest, sizeof digest, key.key.data()) == 0;
    } else {
        holds = crypto_sign_verify_detached(sig, reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                                            key.key.data()) == 0;
    }
    if (!holds)
        return make_error("the signature does not match the data");

    // The second signature covers the 64 signature bytes followed by the comment without its
    // prefix. This ties the comment to this one signature: a comment line moved over from another
    // signature file fails here.
    std::string signed_comment(reinterpret_cast<const char*>(sig), crypto_sign_BYTES);
    signed_comment += lines[2].substr(kTrusted.size());
    if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(global->data()),
                                    reinterpret_cast<const unsigned char*>(signed_comment.data()),
                                    signed_comment.size(), key.key.data()) != 0)
        return make_error("the trusted comment does not match its signature");
    return {};
}

} // namespace shell::plugins::minisign
