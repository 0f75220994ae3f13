/*
 * Builds plat::Json values, dumps them to text and parses that text back, expecting an equal
 * value. Malformed text must fail to parse and must fill in the error string.
 */
#include "platform/Json.h"

#include <gtest/gtest.h>

namespace {

TEST(JsonTest, WritesOneLineInInsertionOrderAndReadsItBack) {
    plat::Json j = plat::Json::object();
    j.set("scene", "GameScene");
    // Indexing a missing key creates it, here as an object; "list" further down becomes an array
    // at its first push.
    j["frame"]["index"] = 12;
    j.set("time", 0.5);
    j.set("name", "냥 \"quoted\"\n\x01");
    j["list"].push(true);
    j["list"].push(nullptr);
    j["list"].push(-3);
    const std::string text = j.dump();
    EXPECT_EQ(text, "{\"scene\":\"GameScene\",\"frame\":{\"index\":12},\"time\":0.5,"
                    "\"name\":\"냥 \\\"quoted\\\"\\n\\u0001\",\"list\":[true,null,-3]}");
    auto back = plat::Json::parse(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, j);
    EXPECT_EQ(back->find("frame")->find("index")->asInt(), 12);
}

TEST(JsonTest, NumbersRoundTrip) {
    for (double d : {0.1, 1.0 / 3.0, 1e300, -2.5e-8, 123456789.125}) {
        auto back = plat::Json::parse(plat::Json(d).dump());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->asNumber(), d);
    }
    // 2^53 + 1 has no exact double, so this passes when an integer stays an integer all the way to
    // text.
    EXPECT_EQ(plat::Json(9007199254740993LL).dump(), "9007199254740993");
}

TEST(JsonTest, BadInputIsRefusedWithAMessage) {
    for (const char* bad : {"", "{", "[1,]", "{\"a\" 1}", "\"open", "tru", "[1] x", "\"\\q\"", "-"}) {
        std::string err;
        EXPECT_FALSE(plat::Json::parse(bad, &err)) << bad;
        EXPECT_FALSE(err.empty()) << bad;
    }
    EXPECT_FALSE(plat::Json::parse(std::string(100000, '[')));   // deep nesting is bounded
    // The last two escapes are a surrogate pair and must join into one code point, U+1F600.
    auto u = plat::Json::parse("\"\\u00e9\\ud83d\\ude00\"");
    ASSERT_TRUE(u);
    EXPECT_EQ(u->asString(), "é😀");
}

}  // namespace
