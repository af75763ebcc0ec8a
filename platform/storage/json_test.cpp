/*
 * Tests the JSON readers and writers, from malformed text and typed fields to dictionaries,
 * type-name dispatch, maths types, nesting and UTF-8 repair. Small records defined here supply
 * their own from_json and to_json, placed in the same namespace as the types so that
 * argument-dependent lookup finds them. Logging is part of the contract under test: many cases
 * hold a LogCapture while the calls run, then compare how many errors or warnings arrived and
 * which context they name.
 */
#include "platform/storage/json.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/storage/json_math.h"

namespace platform {
namespace {

// Stored as the underlying int, so the "reaction": 2 used below reads as Happy. The reader checks
// the integer's range, not whether an enumerator has that value.
enum class Reaction { None = 0, VeryHappy = 1, Happy = 2 };

struct LevelResult {
  Reaction customerReactionType = Reaction::None;
  int coinsReward = 0;
  float levelResult = 0.0f;
};

void from_json(const Json& json, LevelResult& r) {
  // The context is a fixed name, so errors inside a list element say "LevelResult.coinsReward" and
  // not the element's index.
  ReadField(json, "customerReactionType", r.customerReactionType, Reaction::None, "LevelResult");
  ReadField(json, "coinsReward", r.coinsReward, 0, "LevelResult");
  ReadField(json, "levelResult", r.levelResult, 0.0f, "LevelResult");
}
void to_json(Json& json, const LevelResult& r) {
  json = Json::object();
  WriteField(json, "customerReactionType", r.customerReactionType);
  WriteField(json, "coinsReward", r.coinsReward);
  WriteField(json, "levelResult", r.levelResult);
}

struct DayProgress {
  std::vector<LevelResult> levelResultDatas;
};
void from_json(const Json& json, DayProgress& d) {
  // The list goes through ReadValue element by element, and each object element then reaches the
  // LevelResult overload above.
  ReadField(json, "levelResultDatas", d.levelResultDatas, std::vector<LevelResult>{}, "Day");
}
void to_json(Json& json, const DayProgress& d) {
  json = Json::object();
  WriteField(json, "levelResultDatas", d.levelResultDatas);
}

TEST(JsonTest, BadTextIsNulloptWithContext) {
  // The last text starts with a complete object, which shows that the parser must consume the
  // whole input. Whitespace around a value is accepted, as the final check shows.
  const std::string bad[] = {"", "{", "{\"a\":}", "[1,2", "nul", "{\"a\":1} trailing"};
  for (const std::string& text : bad) {
    LogCapture capture;
    EXPECT_FALSE(ParseJson(text, "remote settings").has_value()) << text;
    EXPECT_EQ(capture.Count(LogLevel::kError, "remote settings: invalid JSON"), 1) << text;
  }
  EXPECT_TRUE(ParseJson(" {\"a\": [1, 2]} ", "ok").has_value());
}

TEST(JsonTest, ReadFieldTypesAndDefaults) {
  const Json json = *ParseJson(R"({"coins": 12, "name": "knife", "flag": true, "ratio": 0.5,
      "whole": 3.0, "big": 99999999999, "text_number": "12", "half": 2.5, "reaction": 2,
      "list": [1, 2, "x", 4]})",
                               "test");
  struct IntCase {
    const char* field;
    int expected;
    bool read;
    int errors;
  };
  // "whole" is 3.0 and passes because its floor equals itself; "half" is 2.5, whose floor is 2, so
  // it fails. "big" exceeds the largest 32-bit int, and the text "12" is not converted to a
  // number. A missing field yields the fallback without an error.
  const IntCase intCases[] = {{"coins", 12, true, 0},        {"whole", 3, true, 0},
                              {"missing", -1, false, 0},     {"big", -1, false, 1},
                              {"text_number", -1, false, 1}, {"half", -1, false, 1},
                              {"flag", -1, false, 1},        {"name", -1, false, 1}};
  for (const IntCase& c : intCases) {
    LogCapture capture;
    // 77 is neither the fallback nor a value in the document, so an untouched target would fail
    // the check.
    int out = 77;
    EXPECT_EQ(ReadField(json, c.field, out, -1, "asset"), c.read) << c.field;
    EXPECT_EQ(out, c.expected) << c.field;
    EXPECT_EQ(capture.Count(LogLevel::kError), c.errors) << c.field;
    if (c.errors > 0) {
      EXPECT_TRUE(capture.Contains(std::string("asset.") + c.field));
    }
  }
  std::string name;
  EXPECT_TRUE(ReadField(json, "name", name, "none"));
  EXPECT_EQ(name, "knife");
  {
    LogCapture capture;
    // The target still holds "knife" from the read above; a failed ReadField overwrites it with
    // the fallback rather than keeping it.
    EXPECT_FALSE(ReadField(json, "coins", name, "none"));
    EXPECT_EQ(name, "none");
  }
  float ratio = 0;
  EXPECT_TRUE(ReadField(json, "coins", ratio, 1.0f));  // ints are numbers too
  EXPECT_EQ(ratio, 12.0f);
  {
    LogCapture capture;
    // 1e300 is a finite double but lies beyond the largest float (about 3.4e38), so it counts as
    // out of range. The parsed temporary lives until the end of the full expression, which covers
    // the read.
    EXPECT_FALSE(ReadField(*ParseJson("{\"f\": 1e300}", "t"), "f", ratio, 1.0f));
    EXPECT_EQ(ratio, 1.0f);
    EXPECT_EQ(capture.Count(LogLevel::kError), 1);
  }
  bool flag = false;
  EXPECT_TRUE(ReadField(json, "flag", flag, false));
  EXPECT_TRUE(flag);
  Reaction reaction = Reaction::None;
  EXPECT_TRUE(ReadField(json, "reaction", reaction, Reaction::None));
  EXPECT_EQ(reaction, Reaction::Happy);
  {
    LogCapture capture;
    std::vector<int> list;
    EXPECT_TRUE(ReadField(json, "list", list, std::vector<int>{}));
    EXPECT_EQ(list, (std::vector<int>{1, 2, 4}));  // the bad element is skipped
    // The logged index is the position in the source list, although the 4 after the bad element
    // moves up to index 2 in the result.
    EXPECT_TRUE(capture.Contains("list[2]"));
  }
  {
    LogCapture capture;
    int out = 0;
    // A missing field is quiet, but a container that is not an object is an error for ReadField.
    EXPECT_FALSE(ReadField(Json::array(), "coins", out, 5, "ctx"));
    EXPECT_EQ(out, 5);
    EXPECT_EQ(capture.Count(LogLevel::kError), 1);
  }
}

TEST(JsonTest, ReadFieldStatusKeepsTheTargetUnlessRead) {
  const Json json = *ParseJson(R"({"coins": 12, "name": "knife", "half": 2.5, "none": null,
      "list": [1, "x"]})",
                               "test");
  struct Case {
    const char* field;
    FieldStatus status;
    int expected;
    int warnings;
  };
  // Unlike ReadField, the target keeps 77 unless the status is Read. Null is a wrong type for a
  // plain int, whereas the optional further down accepts it.
  const Case cases[] = {{"coins", FieldStatus::Read, 12, 0},
                        {"missing", FieldStatus::Missing, 77, 0},
                        {"half", FieldStatus::WrongType, 77, 1},
                        {"name", FieldStatus::WrongType, 77, 1},
                        {"none", FieldStatus::WrongType, 77, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    LogCapture capture;
    int out = 77;
    EXPECT_EQ(ReadFieldStatus(json, c.field, out, "kit", LogLevel::kWarning), c.status);
    EXPECT_EQ(out, c.expected);
    EXPECT_EQ(capture.Count(LogLevel::kWarning), c.warnings);
    // Shows that the level passed in replaces the default error level for scalar mismatches.
    EXPECT_EQ(capture.Count(LogLevel::kError), 0);
  }
  {
    LogCapture capture;
    int out = 1;
    EXPECT_EQ(ReadFieldStatus(json, "half", out, "asset"), FieldStatus::WrongType);
    EXPECT_TRUE(capture.Contains(
        "asset.half: \"half\" is not an integer in range (found number 2.5); keeping its default"));
    // Not an object: nothing to read, quietly.
    EXPECT_EQ(ReadFieldStatus(Json::array(), "coins", out), FieldStatus::Missing);
    // Still one error, the one for "half": the read from an array added none.
    EXPECT_EQ(capture.Count(LogLevel::kError), 1);
  }
  std::optional<std::string> text = "kept";
  // For an optional, null is a successful read that clears the value.
  EXPECT_EQ(ReadFieldStatus(json, "none", text), FieldStatus::Read);
  EXPECT_FALSE(text);
  EXPECT_EQ(ReadFieldStatus(json, "name", text), FieldStatus::Read);
  EXPECT_EQ(text, "knife");
  {
    LogCapture capture;
    // The conversion works on a local value, so the engaged optional keeps "knife" when it fails.
    EXPECT_EQ(ReadFieldStatus(json, "coins", text), FieldStatus::WrongType);
    EXPECT_EQ(text, "knife");
    std::vector<int> list;
    // A list with a bad element still counts as Read; the element is dropped and logged.
    EXPECT_EQ(ReadFieldStatus(json, "list", list, "asset"), FieldStatus::Read);
    EXPECT_EQ(list, std::vector<int>{1});
    EXPECT_TRUE(capture.Contains("asset.list[1]"));
  }
}

TEST(JsonTest, RecordReaderNamesTheFirstBadField) {
  const Json json = *ParseJson(R"({"key": "k", "count": "three", "flag": 1})", "test");
  LogCapture capture;
  std::string key;
  int count = 5;
  bool flag = false;
  std::string note = "none";
  // The reader stores a reference to the record, so json has to outlive it.
  RecordReader reader(json, "record");
  reader.Optional("key", key)
      .Optional("count", count)
      .Optional("flag", flag)
      .Optional("note", note);
  EXPECT_FALSE(reader.Ok());
  // "count" and "flag" are both wrong, since a 1 is not taken as a bool. Reading goes on after the
  // first failure, hence two errors, but the recorded name stays that of the first. The absent
  // "note" is quiet and does not make the record bad.
  EXPECT_EQ(reader.BadField(), "count");
  EXPECT_EQ(key, "k");
  EXPECT_EQ(count, 5);
  EXPECT_FALSE(flag);
  EXPECT_EQ(note, "none");
  EXPECT_EQ(capture.Count(LogLevel::kError), 2);

  RecordReader required(json, "record", LogLevel::kWarning);
  // The same absent field is fine as Optional and bad as Required, which also logs it at the
  // reader's level.
  EXPECT_TRUE(required.Optional("note", note).Ok());
  EXPECT_FALSE(required.Required("note", note).Ok());
  EXPECT_EQ(required.BadField(), "note");
  EXPECT_EQ(capture.Count(LogLevel::kWarning, "record.note: \"note\" is missing"), 1);
  EXPECT_TRUE(RecordReader(json, "record").Required("key", key).Ok());
}

TEST(JsonTest, NestedRecordsRoundTrip) {
  DayProgress day;
  day.levelResultDatas = {{Reaction::VeryHappy, 30, 0.9f}, {Reaction::Happy, 10, 0.5f}};
  const std::string text = SerializeRecord(day);
  // Compact output has no space after the colon, and the enum appears as its integer.
  EXPECT_NE(text.find("\"customerReactionType\":1"), std::string::npos);
  const std::optional<DayProgress> back = ParseRecord<DayProgress>(text, "day");
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->levelResultDatas.size(), 2u);
  EXPECT_EQ(back->levelResultDatas[1].coinsReward, 10);
  // Exact comparison works because a float widens to double without loss, and the written digits
  // restore that double.
  EXPECT_EQ(back->levelResultDatas[0].levelResult, 0.9f);

  LogCapture capture;
  // The "x" costs one error and leaves coinsReward at 0 while the record survives; the 7 is not an
  // object, so it is logged and skipped. That makes one record and two errors.
  const auto partly = ParseRecord<DayProgress>(
      R"({"levelResultDatas":[{"coinsReward":"x","levelResult":0.25}, 7]})", "day");
  ASSERT_TRUE(partly.has_value());
  ASSERT_EQ(partly->levelResultDatas.size(), 1u);
  EXPECT_EQ(partly->levelResultDatas[0].coinsReward, 0);
  EXPECT_EQ(partly->levelResultDatas[0].levelResult, 0.25f);
  EXPECT_EQ(capture.Count(LogLevel::kError), 2);
  // Valid JSON, but a record needs an object.
  EXPECT_FALSE(ParseRecord<DayProgress>("[]", "day").has_value());
}

TEST(JsonTest, InvalidUtf8IsWrittenWithoutThrowing) {
  Json json = Json::object();
  // The byte FF never occurs in valid UTF-8, so a strict dump would throw here.
  json["s"] = std::string("ok\xff");
  EXPECT_NO_THROW(ToJsonText(json));
}

TEST(JsonTest, DictionariesInBothForms) {
  std::map<int, std::string> byInt;
  const Json json = *ParseJson(
      R"({"a": {"1": "one", "x": "bad", "2": "two"}, "b": [{"key": 5, "value": "five"},
          {"key": "6", "value": "six"}, {"value": "no key"}]})",
      "dict");
  LogCapture capture;
  // Keys of an int dictionary are parsed as JSON text themselves: "1" gives 1, while "x" fails to
  // parse and drops its entry.
  EXPECT_TRUE(ReadDictionary(json, "a", byInt, "dict"));
  EXPECT_EQ(byInt, (std::map<int, std::string>{{1, "one"}, {2, "two"}}));
  // The map is cleared before reading, so keys 1 and 2 do not survive. In the list form the key
  // must already have the right type: "6" is a string and is refused, as is the entry without a
  // key. With "x" above, that makes three errors.
  EXPECT_TRUE(ReadDictionary(json, "b", byInt, "dict"));
  EXPECT_EQ(byInt, (std::map<int, std::string>{{5, "five"}}));
  EXPECT_EQ(capture.Count(LogLevel::kError), 3);
  // Quiet, but the map is emptied all the same.
  EXPECT_FALSE(ReadDictionary(json, "missing", byInt, "dict"));
  EXPECT_TRUE(byInt.empty());

  Json out = Json::object();
  // Int keys are written as a list, [{"key": 3, "value": 1.5}], and the string keys below as an
  // object, {"k": 2}. Reading accepts both forms.
  WriteDictionary(out, "byInt", std::map<int, float>{{3, 1.5f}});
  WriteDictionary(out, "byName", std::map<std::string, int>{{"k", 2}});
  std::map<int, float> intBack;
  std::map<std::string, int> nameBack;
  EXPECT_TRUE(ReadDictionary(out, "byInt", intBack));
  EXPECT_TRUE(ReadDictionary(out, "byName", nameBack));
  EXPECT_EQ(intBack.at(3), 1.5f);
  EXPECT_EQ(nameBack.at("k"), 2);
}

struct Cost {
  // The registry hands out std::unique_ptr<Cost>, so derived objects are deleted through this
  // base.
  virtual ~Cost() = default;
  virtual int Amount() const = 0;
};
struct CoinsCost : Cost {
  int coins = 0;
  int Amount() const override { return coins; }
};
void from_json(const Json& json, CoinsCost& c) { ReadField(json, "coins", c.coins, 0, "Coins"); }
void to_json(Json& json, const CoinsCost& c) { json = Json{{"coins", c.coins}}; }
struct AdCost : Cost {
  int Amount() const override { return -1; }
};
// Has nothing to read, but must exist because Register<Derived> calls from_json for its type.
void from_json(const Json&, AdCost&) {}

TEST(JsonTest, PolymorphicListDispatchesByTypeName) {
  TypeRegistry<Cost> registry;
  registry.Register<CoinsCost>("CoinsCost");
  registry.Register<AdCost>("AdCost");
  // A factory that throws checks that Create catches the exception and the list goes on.
  registry.Register(
      "Throws", [](const Json&) -> std::unique_ptr<Cost> { throw std::runtime_error("broken"); });
  CoinsCost seven;
  seven.coins = 7;
  Json asset = Json::object();
  // Six elements: the first two are built. The unknown type, the object without a type, the
  // throwing factory and the bare 5 log one error each, which gives the four counted below.
  asset["costs"] =
      Json::array({ToTypedJson("CoinsCost", seven), Json{{"type", "AdCost"}},
                   Json{{"type", "Unknown"}}, Json{{"coins", 1}}, Json{{"type", "Throws"}}, 5});
  LogCapture capture;
  const auto costs = registry.ReadList(asset, "costs", "shop");
  ASSERT_EQ(costs.size(), 2u);
  EXPECT_EQ(costs[0]->Amount(), 7);
  EXPECT_EQ(costs[1]->Amount(), -1);
  EXPECT_EQ(capture.Count(LogLevel::kError), 4);
  EXPECT_TRUE(capture.Contains("unknown type \"Unknown\""));
  EXPECT_TRUE(registry.ReadList(asset, "missing").empty());
}

TEST(JsonMathTest, ValueTypesRoundTrip) {
  const Vector3 v{1.5f, -2, 3};
  EXPECT_EQ(Json(v).get<Vector3>(), v);
  EXPECT_EQ(Json(Vector2(4, 5)).get<Vector2>(), Vector2(4, 5));
  const Quaternion q = Quaternion::Euler(10, 20, 30);
  // Reading normalises the quaternion, which may change the last bits, so the comparison is
  // approximate.
  EXPECT_TRUE(Quaternion::ApproxEqual(Json(q).get<Quaternion>(), q));
  // An empty object gives (0, 0, 0, 1), since only w falls back to 1.
  EXPECT_EQ(Json::object().get<Quaternion>(), Quaternion::Identity);
  EXPECT_EQ(Json(Color(0.5f, 0.25f, 1, 0)).get<Color>(), Color(0.5f, 0.25f, 1, 0));
  EXPECT_EQ(Json(Color32(1, 2, 3, 4)).get<Color32>(), Color32(1, 2, 3, 4));
  const float inf = std::numeric_limits<float>::infinity();
  // The second key's infinite tangent has to travel as a string, while the finite 2 stays a
  // number.
  const AnimationCurve curve({Keyframe(0, 0, 0, 2), Keyframe(1, 1, inf, 0)});
  const Json curveJson = curve;
  EXPECT_EQ(curveJson["keys"][0]["outTangent"], 2.0);
  EXPECT_EQ(curveJson["keys"][1]["inTangent"], "Infinity");
  EXPECT_EQ(curveJson.get<AnimationCurve>(), curve);
}

TEST(JsonMathTest, BadComponentsKeepDefaults) {
  LogCapture capture;
  // The nines show that the record is read into a fresh value: the missing z ends as 0, not 9.
  // ReadValue still returns true, because a bad component is logged inside from_json and does not
  // fail the record.
  Vector3 v{9, 9, 9};
  EXPECT_TRUE(ReadValue(*ParseJson(R"({"x": 1, "y": "two"})", "v"), v, "v"));
  EXPECT_EQ(v, Vector3(1, 0, 0));
  Color32 c;
  // 300 is out of range for a byte, so r falls back to 0 with an error; the missing b and a take 0
  // and 255 quietly.
  ReadValue(*ParseJson(R"({"r": 300, "g": 20})", "c"), c, "c");
  EXPECT_EQ(c, Color32(0, 20, 0, 255));
  AnimationCurve curve;
  EXPECT_TRUE(ReadValue(*ParseJson(R"({"keys": [{"time": 1, "value": 2}, {"time": 0}]})", "k"),
                        curve, "curve"));
  ASSERT_EQ(curve.Length(), 2);
  EXPECT_EQ(curve[0].time, 0.0f);  // sorted on load
  // One error for the y of "two" and one for the r of 300; the missing components and tangents add
  // none.
  EXPECT_EQ(capture.Count(LogLevel::kError), 2);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(JsonSafetyTest, NestingBeyondTheLimitIsRefusedAndStringsDoNotCount) {
  // Depth 128 is the last one accepted. The unclosed braces are malformed too, yet the expected
  // error is the one about nesting. In the last case, missing the escape would end the string
  // early and count the 500 braces.
  struct Case {
    std::string text;
    bool parses;
  } cases[] = {
      {std::string(128, '[') + std::string(128, ']'), true},
      {std::string(129, '[') + std::string(129, ']'), false},
      {"{\"a\":" + std::string(129, '{') + "}", false},   // refused before the syntax is checked
      {"[\"" + std::string(500, '[') + "\"]", true},      // brackets inside a string
      {"[\"\\\"" + std::string(500, '{') + "\"]", true},  // after an escaped quote
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    LogCapture capture;
    EXPECT_EQ(ParseJson(c.text, "test").has_value(), c.parses);
    EXPECT_EQ(capture.Count(LogLevel::kError, "nested deeper than 128"), c.parses ? 0 : 1);
  }
  // The scan stops at the limit: two million levels cost no more than a few hundred.
  EXPECT_EQ(JsonNestingDepth(std::string(2'000'000, '['), 128), 129);
}

TEST(JsonSafetyTest, InvalidUtf8IsReplacedAndNeverThrows) {
  // A broken sequence costs one U+FFFD per byte. The cut E2 82 gives two; ED A0 80 gives three,
  // because A0 is above the limit of 9F after ED and the remaining bytes cannot start a sequence.
  // C0 is not a valid lead byte, so C0 AF gives two.
  struct Case {
    std::string in;
    std::string out;
    bool replaced;
  } cases[] = {
      {"plain", "plain", false},
      {"\xC3\xBC ok", "\xC3\xBC ok", false},
      {"bad \xFF end", "bad \xEF\xBF\xBD end", true},
      {"cut \xE2\x82", "cut \xEF\xBF\xBD\xEF\xBF\xBD", true},
      {"surrogate \xED\xA0\x80", "surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", true},
      {"overlong \xC0\xAF", "overlong \xEF\xBF\xBD\xEF\xBF\xBD", true},
  };
  for (const Case& c : cases) {
    bool replaced = false;
    EXPECT_EQ(ReplaceInvalidUtf8(c.in, &replaced), c.out) << c.in;
    EXPECT_EQ(replaced, c.replaced) << c.in;
    EXPECT_NO_THROW(ToJsonText(Json{{"text", c.in}}));
  }
  // The text is 10 + 2 + 50 = 62 bytes. Byte 11 is the second half of the two-byte character, so
  // the cut moves back to 10; the suffix gives the full length, not the number of bytes kept.
  const std::string prefix =
      TextPrefix(std::string(10, 'a') + "\xC3\xBC" + std::string(50, 'b'), 11);
  EXPECT_EQ(prefix, std::string(10, 'a') + "... (62 bytes)") << "never half a character";
  EXPECT_EQ(TextPrefix("short", 11), "short");
}

}  // namespace
}  // namespace platform
