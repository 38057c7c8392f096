// Fuzzes the verifier's straight reading of a course and of a replay against
// its reading by the document: whenever the straight reading takes a text,
// its answer (the records with the power-ups, or the checks' refusal) must be
// the one the document gives, byte for byte.
//
// Each input is tried as it stands, as a course and as a replay, and it also
// spells a course and a replay of the records' own shape: mostly sensible
// values, with now and then a value of another type or a number at or past a
// limit, a member left out, repeated or unknown, escapes and odd white space.
// Random bytes seldom make a text the straight reader takes; these mostly
// are, or fall just short of one.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "support/verify_oracle.h"

namespace {

void Expect(const std::optional<std::string>& difference, std::string_view text) {
  if (!difference) return;
  std::fprintf(stderr, "verify reader fuzz: the readings differ\n%s\ntext: %.*s\n",
               difference->c_str(), static_cast<int>(text.size()), text.data());
  std::abort();
}

// Numbers at and past the limits of what a field takes, and the forms of
// them the two readers might see differently.
constexpr const char* OddNumbers[] = {
    "-0",
    "0.0",
    "1.0",
    "1e2",
    "1E+2",
    "-1e-2",
    "2147483647",
    "2147483648",
    "-2147483648",
    "-2147483649",
    "4294967296",
    "007",
    "9223372036854775807",
    "9223372036854775808",
    "-9223372036854775809",
    "18446744073709551615",
    "18446744073709551616",
    "1e400",
    "-",
    "1.",
    ".5",
    "+1",
    "0x10",
    "36000",
    "36001",
};

constexpr const char* OtherValues[] = {
    "true", "false", "null", "\"1\"", "[]", "{}", "[1]", "{\"a\":1}", "tru", "\"\\u0031\"",
};

constexpr const char* OddSpaces[] = {" ", "\n", "\t", "\r", "\f", "\v", "\xc2\xa0", ""};

// Strings as the document reader takes them and just short of it: UTF-8
// at the edges of its ranges, escapes and surrogates.
constexpr const char* OddStrings[] = {
    "\"replay\"",
    "\"r\\u0065play\"",
    "\"hud\"",
    "\"\"",
    "\"a\\nb\\t\\/\\\\\"",
    "\"\xc3\xa9\"",
    "\"\xe2\x82\xac\"",
    "\"\xf0\x9f\x98\x80\"",
    "\"\xf4\x8f\xbf\xbf\"",
    "\"\x7f\"",
    "\"\\ud83d\\ude00\"",
    "\"\\u0000\"",
    "\"\xff\"",
    "\"\xc0\xaf\"",
    "\"\xc2\"",
    "\"\xe0\x80\xaf\"",
    "\"\xed\xa0\x80\"",
    "\"\xf4\x90\x80\x80\"",
    "\"\xf5\x80\x80\x80\"",
    "\"\x01\"",
    "\"\\ud800\"",
    "\"\\udc00\"",
    "\"\\ud800\\u0041\"",
    "\"\\u00g0\"",
    "\"\\u00\"",
    "\"\\x\"",
    "\"x",
};

class Writer {
 public:
  // How rare the oddities are, from the input: a text of one field's fault
  // tests the readers' agreement on it better than one of many.
  explicit Writer(FuzzedDataProvider& in)
      : in_(in), rarity_(Rarities[in.ConsumeIntegralInRange<size_t>(0, std::size(Rarities) - 1)]) {}

  std::string Course() {
    std::string text = Open();
    Member(text, "version", Int(1));
    Member(text, "seed", Int(7));
    std::string ends = "[";
    const int endCount = in_.ConsumeIntegralInRange(8, 12);
    for (int i = 0; i < endCount; ++i)
      ends += (i ? "," : "") + Int((i + 1) * 1000);
    Member(text, "ends", ends + Space() + "]");
    Member(text, "waves", List([this](int) {
             return Record({{"distance", Int(300)},
                            {"stage", Int(1)},
                            {"safe", Int(2)},
                            {"pit", Int(-1)},
                            {"garden", Bool()},
                            {"mandatory", Bool()}});
           }));
    int z = 0;
    Member(text, "items", List([&](int index) {
             z += in_.ConsumeIntegralInRange(0, 2000);
             return Record({{"id", Int(index)},
                            {"kind", Int(in_.ConsumeIntegralInRange(0, 5))},
                            {"lane", Int(in_.ConsumeIntegralInRange(0, 3))},
                            {"z", Int(z)},
                            {"stage", Int(in_.ConsumeIntegralInRange(1, 10))},
                            {"radius", Int(500)},
                            {"height", Int(0)},
                            {"direction", Int(in_.ConsumeIntegralInRange(-1, 1))}});
           }));
    text = Close(text);
    if (!in_.ConsumeBool()) return text;
    // A launch carrying the course.
    std::string launch = Open();
    Member(launch, "shield", Int(1));
    Member(launch, "jump", Int(2));
    Member(launch, "runId", Chance(4) ? Pick(OddStrings) : "\"r-1\"");
    Member(launch, "course", text);
    return Close(launch);
  }

  std::string Replay() {
    std::string text = Open();
    Member(text, "version", Int(1));
    const int ticks = in_.ConsumeIntegralInRange(0, 200);
    Member(text, "ticks", Int(ticks));
    int tick = 0;
    Member(text, "inputs", List([&](int) {
             tick += in_.ConsumeIntegralInRange(0, 20);
             return Record({{"tick", Int(tick)},
                            {"lane", Int(in_.ConsumeIntegralInRange(0, 3))},
                            {"jump", Bool()}});
           }));
    text = Close(text);
    if (!in_.ConsumeBool()) return text;
    // The game's message carrying the replay.
    std::string message = Open();
    Member(message, "type", Chance(8) ? Pick(OddStrings) : "\"replay\"");
    Member(message, "replay", text);
    Member(message, "runId", Chance(4) ? Pick(OddStrings) : "\"r-1\"");
    return Close(message);
  }

 private:
  static constexpr int Rarities[] = {1 << 20, 64, 8, 1};

  // An input run out gives zeros: no more oddities.
  bool Chance(int outOf) { return in_.ConsumeIntegralInRange(0, outOf * rarity_) == 1; }

  template <size_t Count>
  std::string Pick(const char* const (&choices)[Count]) {
    return choices[in_.ConsumeIntegralInRange<size_t>(0, Count - 1)];
  }

  std::string Space() { return Chance(6) ? Pick(OddSpaces) : ""; }

  // Mostly `sensible`; now and then another integer, an odd number or a
  // value of another type.
  std::string Int(int sensible) {
    std::string value = std::to_string(sensible);
    if (Chance(12)) value = std::to_string(in_.ConsumeIntegral<int32_t>());
    if (Chance(16)) value = Pick(OddNumbers);
    if (Chance(24)) value = Pick(OtherValues);
    return Space() + value + Space();
  }

  std::string Bool() {
    std::string value = in_.ConsumeBool() ? "true" : "false";
    if (Chance(16)) value = Pick(OtherValues);
    if (Chance(24)) value = Pick(OddNumbers);
    return Space() + value + Space();
  }

  // A key as written, or now and then with its first letter escaped.
  std::string Key(std::string_view key) {
    if (!Chance(32)) return "\"" + std::string(key) + "\"";
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(key[0]));
    return "\"" + std::string(escaped) + std::string(key.substr(1)) + "\"";
  }

  std::string Open() { return Space() + "{"; }

  std::string Close(const std::string& text) {
    // An object without members is "{}": the comma that opens the first is dropped.
    std::string closed = text;
    if (const size_t comma = closed.find("{,"); comma != std::string::npos)
      closed.erase(comma + 1, 1);
    return closed + Space() + "}" + Space();
  }

  // A member, now and then left out, repeated, or after an unknown one.
  void Member(std::string& text, std::string_view key, const std::string& value) {
    if (Chance(24)) text += "," + Key("extra") + ":" + Pick(OtherValues);
    if (Chance(16)) text += "," + Key("x") + ":" + Space() + Pick(OddNumbers);
    if (Chance(32)) text += "," + Key("x") + ":" + Pick(OddStrings);
    if (Chance(40)) return;
    if (Chance(24)) text += "," + Key(key) + ":" + Int(0);
    text += "," + Space() + Key(key) + Space() + ":" + value;
  }

  std::string Record(std::initializer_list<std::pair<std::string_view, std::string>> fields) {
    std::string text = Open();
    for (const auto& [key, value] : fields)
      Member(text, key, value);
    return Close(text);
  }

  template <class Element>
  std::string List(Element&& element) {
    const int count = in_.ConsumeIntegralInRange(0, 6);
    std::string text = Space() + "[";
    for (int i = 0; i < count; ++i)
      text += (i ? "," : "") + element(i);
    if (Chance(32)) text += ",";
    return text + Space() + "]";
  }

  FuzzedDataProvider& in_;
  const int rarity_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Expect(qor::testing::CourseReadingsDiffer(text), text);
  Expect(qor::testing::ReplayReadingsDiffer(text), text);

  FuzzedDataProvider in(data, size);
  Writer writer(in);
  const std::string course = writer.Course();
  Expect(qor::testing::CourseReadingsDiffer(course), course);
  const std::string replay = writer.Replay();
  Expect(qor::testing::ReplayReadingsDiffer(replay), replay);
  return 0;
}
