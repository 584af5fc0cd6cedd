// Objects of many members read as before the reader appended them: in order, a repeated
// name counting once with its last value, in stored records and authored text alike.
#include "persistent_storage/Json.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace PersistentStorage {
namespace {

// With 3 members the text is {"m0":0,"m1":1,"m2":2,"m0":-1,"m2":-2}: five pairs but three names,
// so the size must be 3, m0 must read -1 and m2 must read -2. The repeated m0 must also keep its
// first place, ahead of m1, rather than move to where its last value stood.
TEST(JsonManyMembers, KeepOrderAndTheLastOfARepeatedNameAtAnySize) {
  for (int members : {3, 31, 32, 33, 5000}) {
    SCOPED_TRACE(members);
    std::string text = "{";
    // Each pair leaves a comma behind it, which the repeated names on the next line rely on.
    for (int i = 0; i < members; ++i) text += "\"m" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    text += "\"m0\":-1,\"m" + std::to_string(members - 1) + "\":-2}";
    std::string error;
    bool trailing = false;
    const auto stored = ParseStoredJson(text, error, trailing);
    const auto authored = ParseJson(text, error);
    for (const auto* json : {&stored, &authored}) {
      ASSERT_TRUE(json->has_value()) << error;
      ASSERT_EQ((*json)->size(), static_cast<size_t>(members));
      EXPECT_EQ((**json)["m0"], -1);
      EXPECT_EQ((**json)["m" + std::to_string(members - 1)], -2);
      EXPECT_EQ((*json)->begin().key(), "m0");
      if (members > 2) {
        EXPECT_EQ(std::next((*json)->begin()).key(), "m1");
      }
    }
  }
}

TEST(JsonManyMembers, AuthoredTextStillRefusesWhatItRefused) {
  std::string error;
  // Loading a stored record is more lenient: trailing words, NaN or 1e400 there cost at most the
  // member concerned, while here the whole text is refused.
  EXPECT_FALSE(ParseJson(R"({"a":1} x)", error));
  EXPECT_FALSE(ParseJson(R"({"a":NaN})", error));
  EXPECT_FALSE(ParseJson(R"({"a":1e400})", error));
  EXPECT_FALSE(ParseJson(std::string(70, '[') + std::string(70, ']'), error));
  // The error string is shared by the calls above, so this must directly follow the parse of the
  // 70 nested arrays.
  EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
  const auto number = ParseJson(R"({"f":12.0,"i":12})", error);
  ASSERT_TRUE(number);
  EXPECT_TRUE((*number)["f"].is_number_float()) << "authored numbers keep their kind";
  EXPECT_TRUE((*number)["i"].is_number_integer());
}

}  // namespace
}  // namespace PersistentStorage
