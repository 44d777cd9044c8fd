/*
 * Wraps an OpenSSL digest context that the constructor starts, update feeds piece by piece and
 * hex_digest finishes, after which the object takes no more data. An OpenSSL failure panics, so
 * callers have no error to check.
 */
#include "tts/sha256.h"

#include "shell/panic.h"

namespace tts {

Sha256::Sha256() : context_(EVP_MD_CTX_new())
{
    if (!context_ || EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr) != 1)
        shell::panic("OpenSSL could not start a SHA-256 digest");
}

void Sha256::update(std::string_view bytes)
{
    if (EVP_DigestUpdate(context_.get(), bytes.data(), bytes.size()) != 1)
        shell::panic("OpenSSL could not update a SHA-256 digest");
}

std::string Sha256::hex_digest()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(context_.get(), digest, &size) != 1)
        shell::panic("OpenSSL could not finish a SHA-256 digest");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < size; ++i) {
        // High half first: 0xAF becomes "af".
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 0x0F];
    }
    return text;
}

} // namespace tts
