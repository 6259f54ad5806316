#include "engine/ui/Utf8.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Utf8, DecodesEveryLengthAndRoundTrips) {
    const std::string s = "A\xC3\xA7\xE2\x82\xAC\xF0\x9F\x98\x80";  // A, c-cedilla, euro, emoji
    bool bad = true;
    std::u32string cps = utf8::decode(s, &bad);
    EXPECT_FALSE(bad);
    EXPECT_EQ(cps, (std::u32string{U'A', 0xE7, 0x20AC, 0x1F600}));
    EXPECT_EQ(utf8::encode(cps), s);
}

TEST(Utf8, MalformedBytesBecomeOneReplacementEach) {
    struct Case {
        std::string bytes;
        std::u32string expected;
    } cases[] = {
        {"a\x80z", {U'a', 0xFFFD, U'z'}},                        // stray continuation byte
        {"\xC3", {0xFFFD}},                                      // truncated at the end
        {"\xE2\x82", {0xFFFD, 0xFFFD}},                          // truncated three-byte form
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},                          // overlong '/'
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},              // a surrogate
        {"\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},  // beyond U+10FFFF
        {"\xFF"
         "b",
         {0xFFFD, U'b'}},
        {"\xE2(\xA1", {0xFFFD, U'(', 0xFFFD}},  // bad continuation keeps the next byte
    };
    for (const Case& c : cases) {
        bool bad = false;
        EXPECT_EQ(utf8::decode(c.bytes, &bad), c.expected) << c.bytes.size();
        EXPECT_TRUE(bad);
    }
    bool bad = true;
    utf8::decode("\xEF\xBF\xBD", &bad);  // a genuine U+FFFD is not an error
    EXPECT_FALSE(bad);
}

TEST(Utf8, EncodingRefusesSurrogatesAndOutOfRange) {
    EXPECT_EQ(utf8::encode(std::u32string{0xD800, 0x110000}), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
}  // namespace engine
