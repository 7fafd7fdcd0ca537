// Float texts without <charconv>'s floating-point half: checked against the standard library's
// own to_chars and from_chars where the desktop build has them, so the browser build (which
// has not) writes and reads every float as the desktop does.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <string>

#include "engine/core/FloatText.h"

namespace {
// What to_chars writes in the general shape, but that a whole number below 10^15 is its digits.
std::string standardText(float value) {
    // Fixed form is used only below 1e15, so it takes at most fifteen digits and a sign, and the
    // shortest general form is short too. The buffer cannot run out, so the error code is not
    // looked at.
    char buf[64];
    // Negative zero counts as whole here and keeps its sign, giving "-0". Infinity and NaN do not,
    // and go to the general form.
    const bool whole = std::isfinite(value) && std::trunc(value) == value;
    const auto res = std::to_chars(
        buf, buf + sizeof buf, value,
        whole && std::fabs(value) < 1e15f ? std::chars_format::fixed : std::chars_format::general);
    // to_chars writes no terminating zero, so the end of the text has to come from res.ptr.
    return std::string(buf, res.ptr);
}

// Copies the bits instead of casting a pointer, which would break the aliasing rules. For example,
// 0x3F800000 becomes 1.0.
float fromBits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}
}  // namespace

TEST(ShortestText, WritesWhatToCharsWritesForEdgesAndAnySweepOfBitPatterns) {
    // Both zeros, both infinities, NaN, the largest, smallest normal and smallest denormal values,
    // and numbers near the places where the notation changes.
    const float edges[] = {0.f,
                           -0.f,
                           0.1f,
                           59.99f,
                           7.f,
                           100000.f,
                           123456.f,
                           1e-5f,
                           0.0001f,
                           16777216.f,
                           3.4028235e38f,
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::denorm_min(),
                           -2.5e-7f,
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN()};
    // Texts are compared, not values, so NaN can be checked like the rest and -0 is told apart
    // from 0.
    for (float f : edges) EXPECT_EQ(engine::shortestText(f), standardText(f)) << standardText(f);
    // Whole numbers stay digits past a million, up to where the exponent takes over.
    const struct {
        float value;
        // Written out by hand, so these rows do not lean on standardText. 1e14f is stored as
        // 100000000376832 and shows all fifteen digits, while 1e15f has reached the bound and
        // takes an exponent.
        const char* text;
    } whole[] = {{999999.f, "999999"},
                 {-999999.f, "-999999"},
                 {1e6f, "1000000"},
                 {1000001.f, "1000001"},
                 {9876543.f, "9876543"},
                 {16777216.f, "16777216"},
                 {74.f, "74"},
                 {-3.f, "-3"},
                 {1e14f, "100000000376832"},
                 {1e15f, "1e+15"},
                 {3.4028235e38f, "3.4028235e+38"}};
    for (const auto& c : whole) EXPECT_EQ(engine::shortestText(c.value), c.text) << c.text;
    // A step of 997 varies the last digits on both sides of zero. These integers are all below
    // 2^24, so the conversion to float is exact.
    for (int i = -1000000; i <= 1000000; i += 997)
        ASSERT_EQ(engine::shortestText(float(i)), standardText(float(i))) << i;

    // The standard fixes the output of mt19937 for a given seed, so a failure comes back on the
    // next run and in other builds.
    std::mt19937 bits(12);
    for (int i = 0; i < 50000; ++i) {
        // Random bits spread the values over the whole range of exponents, denormals included,
        // where a uniform draw between two bounds would hardly ever give a tiny number.
        const float f = fromBits(bits());
        // A random NaN may carry a sign or payload that to_chars can show in its text, so only the
        // plain quiet NaN among the edges is compared.
        if (std::isnan(f)) continue;
        ASSERT_EQ(engine::shortestText(f), standardText(f)) << "bits " << std::hex << i;
    }
}

TEST(ShortestText, ReadsBackAsTheSameFloat) {
    std::mt19937 bits(5);
    for (int i = 0; i < 30000; ++i) {
        const float f = fromBits(bits());
        // NaN never equals itself, so the equality below could not hold for it. Infinities are
        // read in the parse cases further down.
        if (!std::isfinite(f)) continue;
        float back = 0;
        ASSERT_TRUE(engine::parseFloat(engine::shortestText(f), back)) << engine::shortestText(f);
        // Exact equality, with no tolerance: the text must carry enough digits to single out this
        // float among its neighbours.
        ASSERT_EQ(back, f) << engine::shortestText(f);
    }
}

struct ParseCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    const char* text;
};
// GoogleTest finds this by argument lookup, so it must stay in the namespace of ParseCase. Without
// it a failure would print the raw bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class ParseFloat : public ::testing::TestWithParam<ParseCase> {};

// Whatever from_chars accepts whole, parseFloat accepts with the same value; whatever it turns
// away (or reads only a part of), parseFloat turns away.
TEST_P(ParseFloat, AgreesWithFromChars) {
    const std::string text = GetParam().text;
    // Both outputs start at -1, a value no text in the list stands for, so a write on refusal
    // would show.
    float expected = -1.f;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), expected);
    // Success alone is not enough: for "1.5px" from_chars reports no error but stops at the p, and
    // for "0x1p3" it reads the 0 and stops at the x. Both count as refused.
    const bool standardOk = res.ec == std::errc() && res.ptr == text.data() + text.size();
    float got = -1.f;
    ASSERT_EQ(engine::parseFloat(text, got), standardOk) << "'" << text << "'";
    if (!standardOk) {
        EXPECT_EQ(got, -1.f) << "a refused text leaves the output alone";
    } else if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(got));
    } else {
        EXPECT_EQ(got, expected);
        // -0 and 0 compare equal, so the sign needs a check of its own for the "-0" case.
        EXPECT_EQ(std::signbit(got), std::signbit(expected));
    }
}

// "16777217" lies midway between the floats 16777216 and 16777218, and the tie goes to the even
// one, 16777216. "1e39" and "1e-50" are well formed but out of a float's range.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseFloat,
    ::testing::Values(ParseCase{"Whole", "12"}, ParseCase{"Fraction", "0.75"},
                      ParseCase{"NoLeadingDigit", ".5"}, ParseCase{"NoTrailingDigit", "5."},
                      ParseCase{"Negative", "-3.25"}, ParseCase{"NegativeZero", "-0"},
                      ParseCase{"Exponent", "2.5e3"}, ParseCase{"NegativeExponent", "1E-3"},
                      ParseCase{"HalfwayRounding", "16777217"},
                      ParseCase{"ManyDigits", "0.1000000000000000055511151231257827"},
                      ParseCase{"Infinity", "inf"}, ParseCase{"LongInfinity", "-Infinity"},
                      ParseCase{"NotANumber", "nan"}, ParseCase{"Denormal", "1e-40"},
                      ParseCase{"Overflow", "1e39"}, ParseCase{"Underflow", "1e-50"},
                      ParseCase{"Empty", ""}, ParseCase{"LonePoint", "."},
                      ParseCase{"LoneMinus", "-"}, ParseCase{"Plus", "+1"},
                      ParseCase{"LeadingBlank", " 1"}, ParseCase{"BlankAfterMinus", "- 1"},
                      ParseCase{"TrailingBlank", "1 "}, ParseCase{"TrailingLetters", "1.5px"},
                      ParseCase{"OpenExponent", "1e"}, ParseCase{"Hex", "0x1p3"},
                      ParseCase{"NegativeHex", "-0x10"}, ParseCase{"DoubleMinus", "--1"},
                      ParseCase{"InfinityAndMore", "infx"}, ParseCase{"Comma", "1,5"}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });
