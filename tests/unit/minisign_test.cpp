// Signatures made by the minisign tool with the test key of
// tests/e2e/support/update_key and with another, fresh key, over the same data.
#include "shell/plugins/minisign.h"

#include "file_text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using namespace shell::plugins::minisign;

// The signatures below cover exactly these bytes, the final newline included, so any edit here
// makes them all fail.
const std::string kData = "release 2.0.0 package bytes\n";

// A key file has two lines, a free comment and the key in Base64.
const std::string kPublicKey = "untrusted comment: minisign public key EB49F5C8D14518B8\n"
                               "RWS4GEXRyPVJ63YDyM9DiBKoPan0n3GsBg7E/AQivC/RPKnqVJ2DbQ3u\n";

// Four lines: an untrusted comment, the signature of the data, a trusted comment, and a second
// signature that protects the trusted comment. In this kind the data is hashed first and the hash
// is signed.
const std::string kPrehashed =
    "untrusted comment: signature from the test key\n"
    "RUS4GEXRyPVJ69OIY+M1AMZRtfg51+AeyZmrvBpWkCqzyHM9IQmG5K56e4ZjGk0/tHZb2cr/jaVnXlru7n3JgRdyjw3PwwWYCgU=\n"
    "trusted comment: timestamp:1700000000\tfile:data\n"
    "uPZt6YdkMYvy+a8L61Bg2fH2s5B90lkjSqUfyhBujSKfCuTvMdbsXyZwO8w1rY1L03EI0bmpDYIhzEE1KO+bDA==\n";

// The older kind, which signs the data itself. Its signature line starts with RW where the
// prehashed kind has RU.
const std::string kLegacy =
    "untrusted comment: signature from minisign secret key\n"
    "RWS4GEXRyPVJ69K4R1w3//aHPJs8VuGJ6CErzgVfwoBWV1uHSRrQcvc/ddMk3UHSQ0DJoXjy26SJhVVHFvYUf0x/JWWZbfaUMQM=\n"
    "trusted comment: legacy trusted comment\n"
    "rrRO60hGeuVrpDi3AQdpAxG5cMI8OmF/ilj3DsBV2zfY1LN8nVjq9rsrv31/opQhMVqtt9IQpaBqRRzA/CTcBw==\n";

const std::string kOtherKey =
    "untrusted comment: signature from minisign secret key\n"
    "RUR2DEYvB5BdsLoFbpDJ/PFEZdFYClzBKqhz7PGneEPAp0bDZdqOpBltAnkVIuS8IgqZ1z6bBLxw2PAHP3COn4/ByIuh39s6cgQ=\n"
    "trusted comment: timestamp:1700000000\tfile:data\n"
    "3NnmVdpFzO0B0xeD9T3oCBVQc8051Qp604yn+/of0U3/VIyAUviLDBCU90hSeLzRMvvBg/XhetpOXhNwdqU4BA==\n";

// The other key's signature with the test key's id written over its own.
const std::string kOtherKeyUnderOurId =
    "untrusted comment: signature from minisign secret key\n"
    "RUS4GEXRyPVJ67oFbpDJ/PFEZdFYClzBKqhz7PGneEPAp0bDZdqOpBltAnkVIuS8IgqZ1z6bBLxw2PAHP3COn4/ByIuh39s6cgQ=\n"
    "trusted comment: timestamp:1700000000\tfile:data\n"
    "3NnmVdpFzO0B0xeD9T3oCBVQc8051Qp604yn+/of0U3/VIyAUviLDBCU90hSeLzRMvvBg/XhetpOXhNwdqU4BA==\n";

// Changes the first occurrence only. `from` must occur in the text, since otherwise find answers
// npos and replace throws std::out_of_range.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    return text.replace(text.find(from), from.size(), to);
}

PublicKey test_key()
{
    auto key = parse_public_key(kPublicKey);
    // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void.
    EXPECT_TRUE(key) << key.error();
    return *key;
}

TEST(Minisign, ReadsThePublicKeyFile)
{
    PublicKey key = test_key();
    // The id read from the key itself must equal the one written in the file's comment line.
    EXPECT_EQ(key_id_text(key.key_id), "EB49F5C8D14518B8");
}

TEST(Minisign, AcceptsBothKindsOfSignatureMadeByTheKey)
{
    PublicKey key = test_key();
    for (const auto& signature : {kPrehashed, kLegacy, replaced(kPrehashed, "\n", "\r\n")}) {
        auto checked = verify(key, kData, signature);
        EXPECT_TRUE(checked) << checked.error();
    }
}

TEST(Minisign, RefusesWhatTheKeyDidNotSign)
{
    // `error` is the full message, so each row proves which check refused the signature and not
    // merely that one did.
    struct Case {
        const char* what;
        std::string data;
        std::string signature;
        std::string error;
    };
    std::string flipped = kData;
    // Flips the lowest bit of the fourth byte: the second e of "release" becomes d.
    flipped[3] ^= 0x01;
    // A foreign key id is refused with both ids in the message, while the same signature under the
    // test key's id gets as far as the signature check and fails there. With a borrowed trusted
    // comment the data still matches, so only the second signature can refuse it. The "three
    // lines" row starts its search before the final newline, finds the one that ends the third
    // line and cuts after it.
    const Case cases[] = {
        {"one flipped byte", flipped, kPrehashed, "the signature does not match the data"},
        {"one flipped byte, legacy", flipped, kLegacy, "the signature does not match the data"},
        {"a byte more", kData + "x", kPrehashed, "the signature does not match the data"},
        {"another key", kData, kOtherKey, "the signature was made with another key (B05D90072F460C76, not EB49F5C8D14518B8)"},
        {"another key under our id", kData, kOtherKeyUnderOurId, "the signature does not match the data"},
        {"an edited trusted comment", kData, replaced(kPrehashed, "timestamp:1700000000", "timestamp:1800000000"),
         "the trusted comment does not match its signature"},
        {"another signature's trusted comment", kData,
         replaced(kLegacy, "trusted comment: legacy trusted comment", "trusted comment: timestamp:1700000000\tfile:data"),
         "the trusted comment does not match its signature"},
        {"prehashed marked legacy", kData, replaced(kPrehashed, "RUS4", "RWS4"), "the signature does not match the data"},
        {"an unknown kind", kData, replaced(kPrehashed, "RUS4", "RXS4"), "the signature is of an unknown kind"},
        {"no trusted comment", kData, replaced(kPrehashed, "trusted comment: ", "comment: "),
         "the signature is not a minisign signature file"},
        {"three lines", kData, kPrehashed.substr(0, kPrehashed.rfind('\n', kPrehashed.size() - 2) + 1),
         "the signature is not a minisign signature file"},
        {"a short signature line", kData, replaced(kPrehashed, "CgU=", ""),
         "the signature line of the signature file is malformed"},
        {"a global signature that is not Base64", kData, replaced(kPrehashed, "uPZt", "u*Zt"),
         "the trusted comment's signature is malformed"},
        {"nothing", kData, "", "the signature is not a minisign signature file"},
    };
    PublicKey key = test_key();
    for (const auto& c : cases) {
        auto checked = verify(key, c.data, c.signature);
        // Stops before error() is asked of a result that holds no error.
        ASSERT_FALSE(checked) << c.what;
        EXPECT_EQ(checked.error(), c.error) << c.what;
    }
}

TEST(Minisign, RefusesPublicKeysThatAreNotMinisignKeys)
{
    // In order: nothing at all, a key line without its comment line, a signature's marker in place
    // of the key's, a key cut from 56 to 55 characters, which is not whole Base64, and a line too
    // many.
    for (const std::string& text : {
             std::string(""),
             std::string("RWS4GEXRyPVJ63YDyM9DiBKoPan0n3GsBg7E/AQivC/RPKnqVJ2DbQ3u\n"),
             replaced(kPublicKey, "RWS4", "RUS4"),
             replaced(kPublicKey, "DbQ3u", "DbQ3"),
             kPublicKey + "another line\n",
         })
        EXPECT_FALSE(parse_public_key(text)) << text;
}

// Both builds compile in a key that the updater can use.
TEST(Minisign, TheBuiltInKeysAreMinisignKeys)
{
    for (const char* file : {"app/endpoints.json", "app/endpoints.test.json"}) {
        auto endpoints = nlohmann::json::parse(file_text(std::string(QUOLVA_SOURCE_DIR) + "/" + file));
        const std::string encoded = endpoints["keys"]["updatePublicKey"];
        // The setting holds a whole key file in Base64 once more. A file like `kPublicKey` has 56
        // bytes of comment line and 57 of key line, 113 in all, which Base64 writes as 38 groups
        // of four, or 152 characters.
        EXPECT_EQ(encoded.size(), 152u) << file;
        // Removes the outer Base64 only; parse_public_key then decodes the key line inside.
        auto key_file = decode_base64(encoded);
        ASSERT_TRUE(key_file) << file;
        auto key = parse_public_key(*key_file);
        EXPECT_TRUE(key) << file << ": " << key.error();
    }
}

TEST(Minisign, DecodesOnlyWholeBase64)
{
    EXPECT_EQ(*decode_base64("aGk="), "hi");
    // Empty text is valid and gives an empty result, not a failure.
    EXPECT_EQ(*decode_base64(""), "");
    // Missing padding, text after the padding, a space, a line break, and a character of the
    // URL-safe alphabet. A caller has to strip line ends before decoding.
    for (const char* text : {"aGk", "aGk=x", "a Gk=", "aGk=\n", "a-k="})
        EXPECT_FALSE(decode_base64(text)) << text;
}

} // namespace
