/*
 * Checks an address purely as text and hands it to the opener only when no check objects.
 * whyRefused looks at the characters and the scheme, cuts out the part between the slashes and the
 * path, and leaves that to whyHostRefused. Both answer with a reason, where an empty string means
 * accepted.
 */
#include "services/OpenWebsite.h"

#include <cctype>

#include "engine/platform/Log.h"
#include "engine/platform/UrlOpener.h"

namespace {
// Plain ranges instead of std::isalnum, whose answer depends on the locale; a non-ASCII byte in a
// host matches none of them.
bool isAsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string lower(std::string s) {
    // The cast matters: std::tolower is undefined for a negative char, which a non-ASCII byte can
    // be.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A host name (letters, digits, '-' and '.', not starting with either sign) or a bracketed
// IPv6 address, then an optional numeric port.
std::string whyHostRefused(const std::string& authority) {
    if (authority.empty()) return "no host";
    // Tested before the split at a colon, because in user:word@host the first colon belongs to the
    // user part.
    if (authority.find('@') != std::string::npos) return "a user name before the host";
    std::string host = authority, port;
    if (authority[0] == '[') {
        // Colons inside the brackets belong to the host, so the port is sought only after the
        // bracket: "[a:b]:80" gives host "a:b" and port "80".
        const size_t close = authority.find(']');
        if (close == std::string::npos) return "an unclosed IPv6 host";
        host = authority.substr(1, close - 1);
        for (char c : host)
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.')
                return "a malformed IPv6 host";
        const std::string rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest[0] != ':') return "junk after the host";
            port = rest.substr(1);
            if (port.empty()) return "an empty port";
        }
    } else {
        // The first colon ends the host; a second one lands in the port and fails the digit check,
        // as in "a:1:2".
        const size_t colon = authority.find(':');
        if (colon != std::string::npos) {
            host = authority.substr(0, colon);
            port = authority.substr(colon + 1);
            if (port.empty()) return "an empty port";
        }
        for (char c : host)
            if (!isAsciiAlnum(c) && c != '-' && c != '.')
                return "a character not allowed in a host";
        if (!host.empty() && (host[0] == '-' || host[0] == '.')) return "a malformed host";
    }
    // Catches what both branches let through with nothing in the host, such as "[]" or ":80".
    if (host.empty()) return "no host";
    if (port.size() > 5) return "a port out of range";
    for (char c : port)
        if (c < '0' || c > '9') return "a port that is not a number";
    return "";
}
}  // namespace

std::string OpenWebsite::whyRefused(const std::string& address) {
    if (address.empty()) return "no address set";
    for (char c : address) {
        const auto u = static_cast<unsigned char>(c);
        if (u == ' ') return "a space in the address";
        if (u < 0x20 || u == 0x7f) return "a control character in the address";
    }
    const size_t colon = address.find(':');
    // Without a colon the scheme is empty and refused on the next line, so the compare below never
    // gets npos as its position, which would throw.
    const std::string scheme = colon == std::string::npos ? "" : lower(address.substr(0, colon));
    if (scheme != "http" && scheme != "https") return "not an http or https address";
    if (address.compare(colon, 3, "://") != 0) return "no // after the scheme";
    const size_t start = colon + 3;
    const size_t end = address.find_first_of("/?#", start);
    return whyHostRefused(address.substr(start, end == std::string::npos ? end : end - start));
}

void OpenWebsite::LoadWebsite() {
    const std::string why = whyRefused(url);
    if (!why.empty()) {
        // The reason only: the address itself may hold what a log line should not.
        engine::logLine("Website not opened: " + why);
        return;
    }
    engine::openUrl(url);
}
