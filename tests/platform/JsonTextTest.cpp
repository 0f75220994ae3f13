// JSON text as the library writes and reads it for us: the number forms the dumps rely on, text
// that is not UTF-8, and the bounds and messages of the reader.
#include "platform/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

TEST(JsonText, NumbersAreWrittenInTheFormsTheDumpsHaveAlwaysHad) {
    const struct {
        plat::Json value;
        const char* text;
    } cases[] = {
        {60.0, "60"},   {0.0f, "0"},       {-0.0, "0"},
        {1e15, "1000000000000000"},        {-2.5, "-2.5"},
        {0.5f, "0.5"},  {1e300, "1e+300"}, {0.1f, "0.10000000149011612"},
        {std::numeric_limits<double>::infinity(), "null"},
        {std::nan(""), "null"},
        {int64_t{-9007199254740993}, "-9007199254740993"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.dump(), c.text);
}

TEST(JsonText, TextThatIsNotUtf8IsWrittenAsReplacementCharacters) {
    plat::Json j = plat::Json::object();
    j.set("name", std::string("cat\xFF\xC3"));
    EXPECT_EQ(j.dump(), "{\"name\":\"cat\xEF\xBF\xBD\xEF\xBF\xBD\"}");
    EXPECT_TRUE(plat::Json::parse(j.dump()));   // so every dump reads back
    EXPECT_FALSE(plat::Json::parse("\"cat\xFF\""));
}

TEST(JsonText, TheReaderIsBoundedAndSaysWhere) {
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(plat::Json::parse(nested(200)));
    std::string error;
    EXPECT_FALSE(plat::Json::parse(nested(201), &error));
    EXPECT_EQ(error, "nested more than 200 deep");
    EXPECT_FALSE(plat::Json::parse("[1e999]", &error));
    EXPECT_EQ(error, "number overflow parsing '1e999'");
    EXPECT_FALSE(plat::Json::parse("{\n\"a\" 1}", &error));
    EXPECT_NE(error.find("line 2, column 5"), std::string::npos) << error;
    EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
}

TEST(JsonText, ReadingKeepsWhatTheDocumentSays) {
    auto big = plat::Json::parse("18446744073709551615");   // past int64: the nearest double
    ASSERT_TRUE(big);
    EXPECT_EQ(big->type(), plat::Json::Type::Number);
    EXPECT_EQ(big->asNumber(), 18446744073709551615.0);
    auto dup = plat::Json::parse("{\"a\":1,\"b\":2,\"a\":3}");   // a repeated key: kept as it came,
    ASSERT_TRUE(dup);                                              // the first one answers
    EXPECT_EQ(dup->find("a")->asInt(), 1);
    EXPECT_EQ(dup->dump(), "{\"a\":1,\"b\":2,\"a\":3}");
    auto ws = plat::Json::parse(" \t\r\n{ \"k\" : [ 1 , 2.5 , \"\\/\" ] } \n");
    ASSERT_TRUE(ws);
    EXPECT_EQ(ws->dump(), "{\"k\":[1,2.5,\"/\"]}");
}

}  // namespace
