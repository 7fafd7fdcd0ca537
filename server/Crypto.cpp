/*
 * Wraps libcrypto's digest, HMAC and random calls for callers that want text: their raw bytes pass
 * through hex(), so results come out as two lower-case digits per byte. No state is kept between
 * calls, and a failed HMAC or random draw throws rather than returning a partial value.
 */
#include "server/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>

namespace board {

std::string hex(std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // Reading bytes as unsigned keeps both digit indexes within 0 to 15; 0xAF gives "af".
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string sha256Hex(std::string_view data) {
    unsigned char md[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), md);
    return hex({reinterpret_cast<const char*>(md), sizeof md});
}

std::string sha1Hex(std::string_view data) {
    unsigned char md[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(data.data()), data.size(), md);
    return hex({reinterpret_cast<const char*>(md), sizeof md});
}

std::string hmacSha256Hex(std::string_view key, std::string_view message) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(message.data()), message.size(), md, &len)) {
        throw std::runtime_error("HMAC-SHA256 failed");
    }
    // Only the len bytes written are encoded, 32 for SHA-256, so the text has 64 characters.
    return hex({reinterpret_cast<const char*>(md), len});
}

// The count must not be negative, since it becomes the buffer's size.
std::string randomHex(int bytes) {
    std::string raw(static_cast<size_t>(bytes), '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), bytes) != 1) {
        throw std::runtime_error("no random bytes from the system");
    }
    return hex(raw);
}

bool constantTimeEqual(std::string_view a, std::string_view b) {
    // CRYPTO_memcmp reads the same count from both sides, so unequal lengths must stop here.
    if (a.size() != b.size()) return false;
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace board
