#include "engine/core/FloatText.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

std::string shortestText(float value) {
    char buf[48];
    const double v = value;
    if (!std::isfinite(value)) {
        std::snprintf(buf, sizeof buf, "%g", v);
        return buf;
    }
    // A whole number (a score, a count of gems, a lifetime's experience) is its digits. Below a
    // million these are what the search below finds, in one step rather than several.
    if (std::fabs(value) < 1e15f && std::trunc(value) == value) {
        std::snprintf(buf, sizeof buf, "%.0f", v);
        return buf;
    }
    // Nine significant digits always read back as the same float; the first count that does is
    // the shortest, and printf's rounding makes it the nearest text of that length.
    int digits = 1;
    for (; digits < 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, v);
        if (std::strtof(buf, nullptr) == value) break;
    }
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, v);
    const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    // to_chars's choice for the general shape: plain digits from 1e-4 up to below 1e6, as %g
    // makes them at its default precision; an exponent outside that.
    if (exponent >= -4 && exponent < 6)
        std::snprintf(buf, sizeof buf, "%.*f", std::max(0, digits - 1 - exponent), v);
    return buf;
}

bool parseFloat(std::string_view text, float& out) {
    // strtof reads more shapes than from_chars: turn those away before it sees them.
    std::string_view body = text;
    if (!body.empty() && body[0] == '-') body.remove_prefix(1);
    if (body.empty() || body[0] == '+' || body[0] == '-' ||
        std::isspace(static_cast<unsigned char>(body[0])))
        return false;
    if (body.size() > 1 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) return false;

    const std::string copy(text);  // strtof needs the end marked
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return false;
    // Past the largest float, or so small it vanished: from_chars calls both out of range. A
    // tiny value that still holds a denormal is a value.
    const bool isInfinityText = std::isalpha(static_cast<unsigned char>(body[0]));
    if (errno == ERANGE && !isInfinityText && (std::isinf(value) || value == 0.f)) return false;
    out = value;
    return true;
}

}  // namespace engine
