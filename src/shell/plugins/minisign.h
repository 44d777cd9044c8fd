// Minisign signatures, checked with libsodium. A public key is the text of a
// minisign public-key file (an untrusted comment line, then the key line); a
// signature is the text of a signature file (an untrusted comment, the
// signature line, "trusted comment: ..." and the global signature).
//
//   auto key = parse_public_key(key_text);
//   auto checked = verify(*key, data, signature_text);   // ok, or why not
//
// Data passes only when the signature names the key's id, its Ed25519
// signature holds (kind "ED": over the BLAKE2b-512 digest of the data; "Ed",
// the legacy kind: over the data itself) and the global signature holds over
// the signature and the trusted comment, so that neither can be edited or
// moved to other data.
#pragma once

#include "base/result.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace shell::plugins::minisign {

struct PublicKey {
    std::array<std::uint8_t, 8> key_id{};
    std::array<std::uint8_t, 32> key{};
};

base::Result<PublicKey> parse_public_key(std::string_view file_text);

// The key id as minisign prints it: 16 upper-case hex digits.
std::string key_id_text(const std::array<std::uint8_t, 8>& key_id);

base::Result<void> verify(const PublicKey& key, std::string_view data, std::string_view signature_text);

// Standard Base64 with padding, whole or refused; for the texts that carry
// keys and signature files.
base::Result<std::string> decode_base64(std::string_view text);

} // namespace shell::plugins::minisign
