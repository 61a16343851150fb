/*
 * Checks the JSON writer and reader against each other and against fixed texts. toJson turns a
 * value into text, read starts from text, and readJson starts from a value that RapidJSON has
 * already parsed. The readers report whether the input fitted the target type, and null counts as
 * a fit that yields the default. Lists and records follow the same scheme, a record joining in
 * through its own toJson and readJson members.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "core/utils/JsonUtil.h"

namespace {

TEST(JsonUtilTest, ToJsonWritesValuesAndEscapesTexts) {
    EXPECT_EQ(JsonUtil::toJson(true), "true");
    EXPECT_EQ(JsonUtil::toJson(false), "false");
    EXPECT_EQ(JsonUtil::toJson(-42), "-42");
    // Nine thousand million exceeds the 32-bit maximum of 2147483647, so narrowing to int on the
    // way would show here.
    EXPECT_EQ(JsonUtil::toJson(9000000000L), "9000000000");
    EXPECT_EQ(JsonUtil::toJson(-9000000000LL), "-9000000000");
    EXPECT_EQ(JsonUtil::toJson(std::vector<int>{}), "[]");
    EXPECT_EQ(JsonUtil::toJson(std::vector<int>{3, -1, 7}), "[3,-1,7]");

    struct Case {
        std::string text;
        std::string json;
    };
    const Case cases[] = {
        {"plain", R"("plain")"},
        {"", R"("")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"C:\\dir", R"("C:\\dir")"},
        {"a\nb\tc\r", R"("a\nb\tc\r")"},
        {"\b\f", R"("\b\f")"},
        {std::string("x\x01y\x1f", 4), R"("x\u0001y\u001f")"},
        {std::string("nul\0end", 7), R"("nul\u0000end")"},
        {"\xC3\xA9", "\"\xC3\xA9\""},  // UTF-8 passes as it is
        {"/", R"("/")"},
    };
    for (const Case& c : cases) {
        const std::string json = JsonUtil::toJson(c.text);
        EXPECT_EQ(json, c.json);
        // Whatever the text, what is written reads back as the same text.
        std::string back;
        EXPECT_TRUE(JsonUtil::read(back, json)) << json;
        EXPECT_EQ(back, c.text);
    }
    // List elements go through the same escaping as single texts.
    EXPECT_EQ(JsonUtil::toJson(std::vector<std::string>{"a", "\""}), R"(["a","\""])");
}

// A refused read also resets its target to the default: 12 read as a bool returns false and leaves
// the bool false, although it started as true.
TEST(JsonUtilTest, ReadJsonTakesOnlyItsOwnTypeAndNull) {
    struct Case {
        const char* json;
        bool boolOk, intOk, longOk, textOk;
        bool boolValue;
        int intValue;
        // This column serves both the long and the long long target, so the table relies on a
        // 64-bit long; 2147483648 would not fit in 32 bits.
        long longValue;
        const char* textValue;
    };
    // The number rows sit on the limits: -2147483648 is the smallest int, 2147483648 is one above
    // the largest, and 9223372036854775808 is one above the largest signed 64-bit value. A
    // fraction such as 1.5 is refused, not cut to 1.
    const Case cases[] = {
        {"true", true, false, false, false, true, 0, 0, ""},
        {"false", true, false, false, false, false, 0, 0, ""},
        {"null", true, true, true, true, false, 0, 0, ""},
        {"12", false, true, true, false, false, 12, 12, ""},
        {"-2147483648", false, true, true, false, false, -2147483648, -2147483648L, ""},
        {"2147483648", false, false, true, false, false, 0, 2147483648L, ""},
        {"9223372036854775808", false, false, false, false, false, 0, 0, ""},
        {"1.5", false, false, false, false, false, 0, 0, ""},
        {"\"7\"", false, false, false, true, false, 0, 0, "7"},
        {"[1]", false, false, false, false, false, 0, 0, ""},
        {"{}", false, false, false, false, false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        rapidjson::Document document;
        document.Parse(c.json);
        // A failed parse leaves the RapidJSON root null, which reads successfully as a default, so
        // a typo in a row could otherwise pass unnoticed.
        ASSERT_FALSE(document.HasParseError()) << c.json;
        // The targets start with values unlike the defaults, so a reader that left its target
        // untouched would be noticed.
        bool b = true;
        int i = 99;
        long l = 99;
        std::string t = "old";
        EXPECT_EQ(JsonUtil::readJson(b, document), c.boolOk) << c.json;
        EXPECT_EQ(JsonUtil::readJson(i, document), c.intOk) << c.json;
        EXPECT_EQ(JsonUtil::readJson(l, document), c.longOk) << c.json;
        long long ll = 99;
        EXPECT_EQ(JsonUtil::readJson(ll, document), c.longOk) << c.json;
        EXPECT_EQ(ll, c.longValue) << c.json;
        EXPECT_EQ(JsonUtil::readJson(t, document), c.textOk) << c.json;
        EXPECT_EQ(b, c.boolValue) << c.json;
        EXPECT_EQ(i, c.intValue) << c.json;
        EXPECT_EQ(l, c.longValue) << c.json;
        EXPECT_EQ(t, c.textValue) << c.json;
    }
}

// Only a root that is neither a list nor null, or text that does not parse as one whole document,
// makes the read fail. A misfit inside the list is dropped, while a null element stays as a
// default: [1,null] gives 1 and 0.
TEST(JsonUtilTest, ReadOfAListSkipsElementsThatDoNotRead) {
    struct Case {
        const char* text;
        bool ok;
        std::vector<int> list;
    };
    const Case cases[] = {
        {"[3,1,4]", true, {3, 1, 4}},
        {"[]", true, {}},
        {"null", true, {}},
        {"[1,\"x\",2.5,true,2]", true, {1, 2}},
        {"[1,null]", true, {1, 0}},
        {"{\"a\":1}", false, {}},
        {"5", false, {}},
        {"[1,2", false, {}},
        {"", false, {}},
        {"[1] [2]", false, {}},
    };
    for (const Case& c : cases) {
        // The old contents show that a read replaces the list and does not append to it.
        std::vector<int> list = {9, 9};
        EXPECT_EQ(JsonUtil::read(list, c.text), c.ok) << c.text;
        // The contents after a failed read are left open, so callers have to go by the return
        // value.
        if (c.ok) {
            EXPECT_EQ(list, c.list) << c.text;
        }
    }
}

// The outermost list has one element, itself a list, which does not read as an int and is skipped;
// hence success with an empty result. A parser that recursed once per bracket would need 100000
// nested calls.
TEST(JsonUtilTest, DeeplyNestedTextIsReadWithoutExhaustingTheStack) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    std::vector<int> list;
    EXPECT_TRUE(JsonUtil::read(list, deep));
    EXPECT_TRUE(list.empty());
}

// A record of the kind the server link writes and reads.
struct Package {
    std::string name;
    int version = 0;
    std::vector<std::string> urls;

    // The keys are fixed and need no escaping; the values go through JsonUtil, which quotes and
    // escapes them. The list is called urls in memory but url in the text, and readJson must use
    // the same key.
    std::string toJson() const {
        return "{\"name\":" + JsonUtil::toJson(name) + ",\"version\":" + JsonUtil::toJson(version) +
               ",\"url\":" + JsonUtil::toJson(urls) + "}";
    }
    // The result only says whether the value can be a record. The outcomes of readMember are
    // ignored, so a missing or ill-typed member does not reject the whole record.
    bool readJson(const rapidjson::Value& value) {
        if (!value.IsObject() && !value.IsNull()) return false;
        JsonUtil::readMember(name, value, "name");
        JsonUtil::readMember(version, value, "version");
        JsonUtil::readMember(urls, value, "url");
        return true;
    }
};

TEST(JsonUtilTest, RecordsAndListsOfRecordsGoBothWays) {
    const std::vector<Package> packages = {{"scene-5", 3, {"http://a/5.zip", "http://b/5.zip"}}, {"q\"uote", 0, {}}};
    const std::string json = JsonUtil::toJson(packages);
    EXPECT_EQ(json,
              R"([{"name":"scene-5","version":3,"url":["http://a/5.zip","http://b/5.zip"]},)"
              R"({"name":"q\"uote","version":0,"url":[]}])");

    std::vector<Package> back;
    ASSERT_TRUE(JsonUtil::read(back, json));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].name, "scene-5");
    EXPECT_EQ(back[0].urls, packages[0].urls);
    EXPECT_EQ(back[1].name, "q\"uote");

    // Missing members read like null; elements that are not records are skipped, null gives a default.
    ASSERT_TRUE(JsonUtil::read(back, R"([{"name":"x","url":["u",null,3]},7,null])"));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].version, 0);
    // The null url becomes an empty text and the number 3 is dropped. The vector still held
    // version 3 at this index from the first read, so the 0 above also shows that no old record
    // shines through.
    EXPECT_EQ(back[0].urls, (std::vector<std::string>{"u", ""}));
    EXPECT_EQ(back[1].name, "");
}

}  // namespace
