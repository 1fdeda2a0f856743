// The bounded JSON reader and the checked float-to-integer conversion that
// the loaders share.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/CheckedCast.h"
#include "engine/JsonReader.h"

namespace {

// Puts all the openings before all the closings, so nested(2) gives "[[]]": one chain of empty
// arrays with a depth equal to the argument.
std::string nested(int depth, const char* open = "[", const char* close = "]") {
  std::string s;
  for (int i = 0; i < depth; ++i) s += open;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

TEST(JsonReaderTest, RefusesTextThatNestsPastTheLimit) {
  // The default limit is inclusive: 64 levels parse and 65 do not.
  EXPECT_FALSE(engine::json::parse(nested(64)).is_discarded());
  EXPECT_TRUE(engine::json::parse(nested(65)).is_discarded());
  EXPECT_TRUE(engine::json::parse(nested(100000)).is_discarded()) << "no stack runs out on the way";
  std::string objects;
  // Seventy objects sit inside one another around the value 1. That is past the default limit of
  // 64 but under the 80 passed explicitly below, so the same text is refused once and accepted
  // once.
  for (int i = 0; i < 70; ++i) objects += "{\"a\":";
  objects += "1" + std::string(70, '}');
  EXPECT_TRUE(engine::json::parse(objects).is_discarded());
  EXPECT_FALSE(engine::json::parse(objects, 80).is_discarded());
}

TEST(JsonReaderTest, DecodesWhatTheGameWritesAndRefusesBrokenText) {
  const nlohmann::json doc = engine::json::parse(R"({"a":[1,2,{"b":"c"}],"n":1.5})");
  ASSERT_TRUE(doc.is_object());
  EXPECT_EQ(doc["a"][2]["b"], "c");
  // In order: no text, an unclosed object, a trailing comma, text after the document, a word that
  // is no JSON number, and a string holding a byte that is not UTF-8.
  for (const char* broken : {"", "{", "[1,]", "{\"a\":1}x", "nan", "\"\xff\""}) {
    EXPECT_TRUE(engine::json::parse(broken).is_discarded()) << broken;
  }
}

TEST(JsonReaderTest, DepthOfABuiltValue) {
  EXPECT_EQ(engine::json::depthOf(nlohmann::json(3)), 0);
  EXPECT_EQ(engine::json::depthOf(nlohmann::json::parse(nested(10))), 10);
  // The second argument is a bound for the count. The check asks just for a result above 64, not
  // for 200, so a walk that stops once it has passed the bound is accepted.
  EXPECT_GT(engine::json::depthOf(nlohmann::json::parse(nested(200)), 64), 64);
}

TEST(CheckedCastTest, OnlyValuesTheTypeHoldsComeThrough) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    std::optional<std::int64_t> asInt64;
    std::optional<int> asInt;
  };
  // Fractions are cut toward zero, so -7.9 gives -7. 2147483648 is one past the largest 32-bit
  // int, and 9.2e18 lies just under the 64-bit maximum of about 9.22e18 while 1e19 lies over it.
  const Case cases[] = {
      {0.0, 0, 0},
      {-7.9, -7, -7},
      {2147483647.0, 2147483647LL, 2147483647},
      {2147483648.0, 2147483648LL, std::nullopt},
      {-2147483648.0, -2147483648LL, -2147483647 - 1},
      {9.2e18, 9200000000000000000LL, std::nullopt},
      {1e19, std::nullopt, std::nullopt},
      {1e300, std::nullopt, std::nullopt},
      {-1e300, std::nullopt, std::nullopt},
      {inf, std::nullopt, std::nullopt},
      {std::nan(""), std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::checkedCast<std::int64_t>(c.value), c.asInt64) << c.value;
    EXPECT_EQ(engine::checkedCast<int>(c.value), c.asInt) << c.value;
  }
  EXPECT_EQ(engine::checkedWhole<int>(3.0), 3);
  // checkedWhole refuses a fraction, where checkedCast would cut it off.
  EXPECT_EQ(engine::checkedWhole<int>(3.5), std::nullopt);
  EXPECT_EQ(engine::checkedCast<unsigned>(-1.0), std::nullopt);
}

}  // namespace
