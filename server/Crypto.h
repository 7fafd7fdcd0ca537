#pragma once
// The few hashing and random helpers the board needs, over OpenSSL's libcrypto.
#include <string>
#include <string_view>

namespace board {

std::string hex(std::string_view bytes);
std::string sha256Hex(std::string_view data);
std::string sha1Hex(std::string_view data);
std::string hmacSha256Hex(std::string_view key, std::string_view message);
// `bytes` bytes from the operating system's generator, as lower-case hex.
std::string randomHex(int bytes);
// Compares without stopping at the first difference, so the time taken says nothing about how
// much of a guessed signature was right.
bool constantTimeEqual(std::string_view a, std::string_view b);

}  // namespace board
