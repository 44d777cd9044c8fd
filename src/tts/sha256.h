// A running SHA-256 over bytes fed piece by piece (OpenSSL EVP), finished as
// 64 lowercase hexadecimal digits.
#pragma once

#include "base/gobject_ptr.h"

#include <openssl/evp.h>

#include <string>
#include <string_view>

namespace tts {

class Sha256 {
public:
    Sha256();
    void update(std::string_view bytes);
    // The digest of everything fed so far; the object is spent afterwards.
    std::string hex_digest();

private:
    base::UniqueC<EVP_MD_CTX, EVP_MD_CTX_free> context_;
};

} // namespace tts
