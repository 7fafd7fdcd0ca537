/*
 * Checks a JSON parser that limits nesting depth and a repair function for malformed UTF-8. The
 * parser hands back the value it could build together with a record of what it left out or could
 * not express: containers cut for depth, repeated members, the written form of numbers, and where
 * an error struck. Places are named by JSON Pointer paths, which the tests compare with the dumped
 * value. The UTF-8 half is a table of byte strings run through one parameterised test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Json.h"

namespace {

using engine::Json;

// The depth counts bracket pairs, so 3 gives "[[[]]]".
std::string nestedArrays(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonBoundedParseTest, DepthUpToTheLimitIsKeptAndBeyondItLeftOut) {
    const auto atLimit = engine::parseJsonBounded(nestedArrays(4), 4);
    EXPECT_TRUE(atLimit.error.empty());
    EXPECT_TRUE(atLimit.cut.empty());
    EXPECT_EQ(atLimit.value.dump(), "[[[[]]]]");

    // One level more: that container goes, its neighbours and the members after it stay.
    const auto beyond = engine::parseJsonBounded(
        R"({"a":[[1,[[2]],3]],"b":)" + nestedArrays(100000) + R"(,"c":4})", 3);
    EXPECT_TRUE(beyond.error.empty()) << beyond.error;
    // The root object is level 1, "a" level 2 and its inner array level 3, so [[2]] would be level
    // 4 and goes, path /a/0/1. A cut container is named once, whatever it held: the 100000 arrays
    // under "b" leave two levels and the single path /b/0/0.
    EXPECT_EQ(beyond.value.dump(), R"({"a":[[1,3]],"b":[[]],"c":4})");
    EXPECT_EQ(beyond.cut, (std::vector<std::string>{"/a/0/1", "/b/0/0"}));
}

TEST(JsonBoundedParseTest, RepeatedMembersKeepTheFirstAndAreNamed) {
    const auto parsed = engine::parseJsonBounded(
        R"({"a":1,"b":{"c":1,"c":[2],"c":3},"a/~":{"x":2},"a":{"x":[1]},"a/~":5,"l":[{"k":1,"k":2}]})",
        8);
    EXPECT_TRUE(parsed.error.empty());
    EXPECT_EQ(parsed.value.dump(), R"({"a":1,"b":{"c":1},"a/~":{"x":2},"l":[{"k":1}]})");
    // Each dropped occurrence gets its own entry, in document order, so the three "c" members give
    // /b/c twice. In a pointer "~" is written ~0 and "/" is written ~1, which turns the key "a/~"
    // into a~1~0.
    EXPECT_EQ(parsed.repeated,
              (std::vector<std::string>{"/b/c", "/b/c", "/a", "/a~1~0", "/l/0/k"}));
    EXPECT_EQ(engine::readablePath("/l/0/k"), "l[0].k");
    EXPECT_EQ(engine::readablePath("/a~1~0/12"), "a/~[12]");
}

TEST(JsonBoundedParseTest, NumbersKeepTheirTextAndErrorsTheirPlace) {
    const auto parsed =
        engine::parseJsonBounded(R"({"big":1e30,"list":[2.50,-0.0,7],"deep":{"x":1E+39}})", 8);
    EXPECT_EQ(parsed.numberTexts.at("/big"), "1e30");
    EXPECT_EQ(parsed.numberTexts.at("/list/0"), "2.50");
    EXPECT_EQ(parsed.numberTexts.at("/list/1"), "-0.0");
    EXPECT_EQ(parsed.numberTexts.at("/deep/x"), "1E+39");
    EXPECT_EQ(parsed.numberTexts.count("/list/2"), 0u);  // an integer reads as it was written

    // What a repeated member held is not taken for what the kept one holds.
    const auto repeated =
        engine::parseJsonBounded(R"({"n":-5,"n":1e30,"o":{"k":1},"o":{"k":{"k":{"k":2.5}}}})", 3);
    EXPECT_EQ(repeated.numberTexts.count("/n"), 0u);
    // The second "o" nests to level 4 against a limit of 3, but it is dropped as a repeat, so its
    // depth is not reported.
    EXPECT_TRUE(repeated.cut.empty());
    EXPECT_EQ(repeated.repeated, (std::vector<std::string>{"/n", "/o"}));
    EXPECT_EQ(repeated.value.dump(), R"({"n":-5,"o":{"k":1}})");

    const auto broken = engine::parseJsonBounded(R"({"a":1,"b":[tru]})", 8);
    EXPECT_FALSE(broken.error.empty());
    // The parser notices the damage at the "]" after "tru", which is the 16th byte.
    EXPECT_EQ(broken.errorByte, 16u);  // bytes read when it failed, the bad one included
    EXPECT_EQ(broken.value["a"], 1);   // what came before the damage is there

    EXPECT_TRUE(engine::parseJsonBounded("\xEF\xBB\xBF{}", 8).error.empty());  // byte-order mark
}

struct Utf8Case {
    const char* name;
    std::string text;
    std::string fixed;
    size_t replaced;
};
void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }

class ReplaceInvalidUtf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(ReplaceInvalidUtf8Test, ReplacesEachBadByte) {
    // A copy, because the function repairs its argument in place and the parameter is const.
    std::string text = GetParam().text;
    EXPECT_EQ(engine::replaceInvalidUtf8(text), GetParam().replaced);
    EXPECT_EQ(text, GetParam().fixed);
}

// Three bytes stand in for one bad byte, so repaired text grows: "a\x80z" goes from 3 bytes to 5.
const std::string kBad = "\xEF\xBF\xBD";  // U+FFFD

// Replacement goes byte by byte, not by sequence: the two overlong forms take 2 + 3 bytes and give
// five marks. F4 90 80 80 would be U+110000, one past the last code point.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceInvalidUtf8Test,
    ::testing::Values(
        Utf8Case{"WellFormedKept", "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\xA6\x86",
                 "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\xA6\x86", 0},
        Utf8Case{"LoneContinuation", "a\x80z", "a" + kBad + "z", 1},
        Utf8Case{"Overlong", "\xC0\xAF\xE0\x80\xAF", kBad + kBad + kBad + kBad + kBad, 5},
        Utf8Case{"Surrogate", "\xED\xA0\x80", kBad + kBad + kBad, 3},
        Utf8Case{"BeyondTheLastCodePoint", "\xF4\x90\x80\x80", kBad + kBad + kBad + kBad, 4},
        Utf8Case{"CutAtTheEnd", "ok\xE2\x82", "ok" + kBad + kBad, 2},
        Utf8Case{"NeverALeadByte", "\xF5\xFF", kBad + kBad, 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
