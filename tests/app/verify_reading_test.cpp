// What the verifier answers for courses and replays that are malformed in
// every way a host's or a player's text can be: each answer pinned byte for
// byte, in the form a batch and the JVM's verifier give it, and the
// single-job form's refusal and status checked against it. Where several
// fields are wrong, the one named first is pinned too. Then the straight
// reading held to the reading by the document on these texts and on every
// small damage to a good one.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "app/verify_command.h"
#include "session/verify_job.h"
#include "support/scratch_folder.h"
#include "support/verify_oracle.h"

namespace qor::app {
namespace {

// Stage ends 1..10 units, one wave, litter in lane 2 at 0.7 units and a rock
// in lane 2 at 5 units.
const std::string Ends = R"("ends":[1000,2000,3000,4000,5000,6000,7000,8000,9000,10000])";
// The cases damage these records by exact text, so the order of members, the spelling of numbers
// and the lack of white space are relied on. Cutting `"pit":-1,` with its comma, for instance,
// leaves a wave that is still good JSON but has no pit. A change here also shifts the columns,
// offsets and sizes pinned in the refusals.
const std::string Wave =
    R"({"distance":300,"stage":1,"safe":2,"pit":-1,"garden":false,"mandatory":false})";
// The id has to equal the item's place in the array, so this record must stay first and carry 0.
// Its lane decides the score: the case that moves it to lane 1 still wins at tick 17 but scores
// and banks 0 instead of 1.
const std::string Litter =
    R"({"id":0,"kind":0,"lane":2,"z":700,"stage":1,"radius":500,"height":0,"direction":0})";
// Second in the array, so its id is 1, and its z of 5000 must not be below the litter's 700. An
// input list that leaves lane 2 in time gives Won, and an empty one gives Hit, which also shows
// that a run starts in lane 2.
const std::string Rock =
    R"({"id":1,"kind":2,"lane":2,"z":5000,"stage":5,"radius":500,"height":1000,"direction":0})";

// Each part can be swapped for a damaged one while the rest stays good. `wave`, `litter` and
// `rock` are bare records set between the brackets, but `ends` brings its own key, so a
// replacement must start with `"ends":[` or the text has no such member.
std::string Course(const std::string& wave = Wave, const std::string& litter = Litter,
                   const std::string& rock = Rock, const std::string& ends = Ends) {
  // With the default parts this comes to 350 bytes, and many pinned answers rest on that: a NUL
  // put after it is at offset 350, a second brace is at column 351, and 4194304 spaces added to it
  // give the 4194654 bytes of the size case.
  return R"({"version":1,"seed":0,)" + ends + R"(,"waves":[)" + wave + R"(],"items":[)" + litter +
         "," + rock + "]}";
}

// `text` with its first `from` replaced by `to`.
std::string With(std::string text, std::string_view from, std::string_view to) {
  // Only the first match counts, so the caller's pattern must be one whose first place is the
  // wanted one. In a course, "{" is the outermost brace, "false" is the wave's garden and "]"
  // closes the ends, which is why the trailing comma is reported at column 82, right behind the 81
  // bytes up to that bracket.
  const size_t at = text.find(from);
  // A pattern that has gone missing after an edit of the records must not pass as an undamaged
  // text. The failure names it, and the replace below then throws std::out_of_range because `at`
  // is npos.
  if (at == std::string::npos) ADD_FAILURE() << "no " << from << " in " << text;
  // `text` is the function's own copy, so the shared records stay as they are and calls can be
  // nested to make several changes.
  return text.replace(at, from.size(), to);
}

// Gives `depth` arrays inside one another, the innermost empty. The objects around the place where
// it is put count as levels too: 31 inside a course reach exactly 32 and are accepted, 32 reach 33
// and are refused, and in the items of a launch 30 are enough for 33, since launch, course and
// items take three.
std::string Nested(size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

// Joins copies of the litter whose ids run from 0 up with their places, so that the number of
// items is the one thing wrong with them. At 10001 items the text is still well under 4 MiB, so
// the limit on entries answers and not the limit on size.
std::string Items(size_t count) {
  std::string items;
  for (size_t i = 0; i < count; ++i) {
    // The id is set on a fresh copy of Litter each time. Replacing in the joined text would find
    // the first item again and again.
    items += (i ? "," : "") + With(Litter, R"("id":0)", "\"id\":" + std::to_string(i));
  }
  return items;
}

// The default input moves to lane 3 at tick 3, ahead of the rock in lane 2, and 100 ticks leave
// ample room for a run that is won at tick 17. `ticks` is text and not a number so that a case can
// put a string there, and an empty `inputs` gives an empty array.
std::string Replay(const std::string& inputs = R"({"tick":3,"lane":3,"jump":false})",
                   const std::string& ticks = "100") {
  // The default comes to 69 bytes, which the pinned answers count on: a NUL added at the end is at
  // offset 69, and dropping the last three bytes, `}]}`, leaves 66, so the parser meets the end at
  // column 67.
  return R"({"version":1,"ticks":)" + ticks + R"(,"inputs":[)" + inputs + "]}";
}

// Wraps a replay as the value of a member, which changes how a refusal names a field: the second
// input's tick is `inputs[1].tick` in a bare replay but `replay.inputs[1].tick` in a message. The
// text goes in unquoted, so it has to be JSON itself if the message is to be.
std::string Message(const std::string& replay = Replay()) {
  return R"({"type":"replay","replay":)" + replay + R"(,"runId":"r1"})";
}

// The result lines of a replay that passes the rock, and of one that hits it.
const std::string Won = R"({"ok":true,"tick":17,"score":1,"banked":1,"stage":10,"won":true})";
// The run stops at the rock, in stage 5 and at tick 11, with the litter already banked. A lone
// input at tick 36000 gives this same line, because the run is over long before that tick comes.
const std::string Hit = R"({"ok":true,"tick":11,"score":1,"banked":1,"stage":5,"won":false})";

// One pair of texts and the answer to it. The tables keep one of the two texts good in nearly
// every case, so that the answer can be laid to the other.
struct Case {
  // Labels a failure, and also steers the test: ExpectAnswer leaves out the single-job form for
  // the name "above the size limit". Renaming those two cases would bring them into a comparison
  // their words cannot meet.
  std::string name;
  std::string course;
  std::string replay;
  std::string answer;  // Won, Hit, or the refusal as the result line quotes it
};

// The order of refusal shows in these cases. Size comes first, then text that is not JSON or is
// too deep, whichever is met earlier, then missing or wrongly typed fields in the reader's order,
// then the checks on values. So a course with a string for its version and an "x" after its last
// brace is refused as not JSON, and a lane of 9 in the first item gives way to a string for the
// kind of the second.
std::vector<Case> CourseCases() {
  // A replay that wins on the good course. Text after a refused course is not what is tried here,
  // so the same replay serves the whole table.
  const std::string good = Replay();
  // A member named `course` makes the text a launch, and the power-ups are then read from around
  // it. Without one they are not read, so a bare course may carry `"shield":"x"`. The same rule
  // explains why a good course with `"course":{}` added is refused for having no version: the
  // inner, empty object is the one read.
  const std::string course = Course();
  // The integer cases sit on the edges of two ranges. 2147483648 is one above the 32-bit range and
  // is refused as such; 18446744073709551615 still fits 64 unsigned bits and gets the same words;
  // one more is held as a double, so it is quoted as 1.8446744073709552e+19 and refused as no
  // integer. A refusal quotes the parsed value, not the text: 1e2 appears as 100.0.
  return {
      // Accepted forms.
      {"course", course, good, Won},
      {"launch", R"({"shield":1,"jump":2,"course":)" + course + "}", good, Won},
      {"launch with other members",
       R"({"runId":"r\u00e9\n","x":[1,{"y":null},-2.5e-3,true],"course":)" + course +
           R"(,"seed":7,"version":"x"})",
       good, Won},
      {"unknown fields",
       Course(With(Wave, "{", R"({"note":"x\"y",)"),
              With(Litter, "}", R"(,"extra":1.5e3,"more":[{},[]]})")),
       good, Won},
      {"escaped key", With(course, R"("version")", R"("\u0076ersion")"), good, Won},
      {"repeated key keeps the last", With(course, "{", R"({"version":"x",)"), good, Won},
      {"repeated key in an item",
       Course(Wave, With(Litter, R"("lane":2)", R"("lane":"x","lane":1)")), good,
       R"({"ok":true,"tick":17,"score":0,"banked":0,"stage":10,"won":true})"},
      {"byte order mark", "\xEF\xBB\xBF" + course, good, Won},
      {"white space", "\r\n\t " + With(course, ",", " ,\n\t") + " \n", good, Won},
      {"negative zero", With(course, R"("seed":0)", R"("seed":-0)"), good, Won},
      {"a course's own power-ups are not read", With(course, "{", R"({"shield":"x","jump":1.5,)"),
       good, Won},
      {"largest and smallest integers",
       With(With(course, R"("seed":0)", R"("seed":-2147483648)"), R"("height":1000)",
            R"("height":2147483647)"),
       good, Won},
      {"nested 32 deep", With(course, "{", R"({"x":)" + Nested(31) + ","), good, Won},

      // Not a document.
      {"empty", "", good,
       R"(course: not JSON: parse error at line 1, column 1: syntax error )"
       R"(while parsing value - unexpected end of input; expected '[', '{', )"
       R"(or a literal)"},
      {"white space only", " \n", good,
       R"(course: not JSON: parse error at line 2, column 1: syntax error )"
       R"(while parsing value - unexpected end of input; expected '[', '{', )"
       R"(or a literal)"},
      {"cut short after the brace", course.substr(0, 1), good,
       R"(course: not JSON: parse error at line 1, column 2: syntax error )"
       R"(while parsing object key - unexpected end of input; expected )"
       R"(string literal)"},
      {"cut short in a key", course.substr(0, 5), good,
       R"(course: not JSON: parse error at line 1, column 6: syntax error )"
       R"(while parsing object key - invalid string: missing closing quote; )"
       R"(last read: '\"ver'; expected string literal)"},
      {"cut short in a number", course.substr(0, 32), good,
       R"(course: not JSON: parse error at line 1, column 33: syntax error )"
       R"(while parsing array - unexpected end of input; expected ']')"},
      {"cut short in the items", course.substr(0, course.size() - 30), good,
       R"(course: not JSON: parse error at line 1, column 321: syntax error )"
       R"(while parsing object key - unexpected end of input; expected )"
       R"(string literal)"},
      {"cut short before the last brace", course.substr(0, course.size() - 1), good,
       R"(course: not JSON: parse error at line 1, column 350: syntax error )"
       R"(while parsing object - unexpected end of input; expected '}')"},
      {"text after the document", course + "{}", good,
       R"(course: not JSON: parse error at line 1, column 351: syntax error )"
       R"(while parsing value - unexpected '{'; expected end of input)"},
      {"a second document", course + " " + course, good,
       R"(course: not JSON: parse error at line 1, column 352: syntax error )"
       R"(while parsing value - unexpected '{'; expected end of input)"},
      {"NUL after the document", course + std::string(1, '\0') + "x", good,
       R"(course: not JSON: a NUL byte at offset 350)"},
      {"NUL in a string", With(course, "{", "{\"a\":\"x" + std::string(1, '\0') + "\","), good,
       R"(course: not JSON: a NUL byte at offset 7)"},
      {"invalid UTF-8 in a string", With(course, "{", "{\"a\":\"\xC3\x28\","), good,
       R"(course: not JSON: parse error at line 1, column 8: syntax error )"
       R"(while parsing value - invalid string: ill-formed UTF-8 byte; last )"
       R"(read: '\"\\xc3(')"},
      {"invalid UTF-8 outside a string", "\xFF" + course, good,
       R"(course: not JSON: parse error at line 1, column 1: syntax error )"
       R"(while parsing value - invalid literal; last read: '\\xff')"},
      {"half a byte order mark", "\xEF\xBB" + course, good,
       R"(course: not JSON: parse error at line 1, column 3: syntax error )"
       R"(while parsing value - invalid BOM; must be 0xEF 0xBB 0xBF if )"
       R"(given; last read: '\\xef\\xbb{')"},
      {"control character in a string", With(course, "{", "{\"a\":\"\x01\","), good,
       R"(course: not JSON: parse error at line 1, column 7: syntax error )"
       R"(while parsing value - invalid string: control character U+0001 )"
       R"((SOH) must be escaped to \\u0001; last read: '\"<U+00...)"},
      {"bad escape", With(course, "{", R"({"a":"\x",)"), good,
       R"(course: not JSON: parse error at line 1, column 8: syntax error )"
       R"(while parsing value - invalid string: forbidden character after )"
       R"(backslash; last read: '\"\\x')"},
      {"lone surrogate", With(course, "{", R"({"a":"\ud800",)"), good,
       R"(course: not JSON: parse error at line 1, column 13: syntax error )"
       R"(while parsing value - invalid string: surrogate U+D800..U+DBFF )"
       R"(must be followed by U+DC00..U+DFFF; last read: '\"\\...)"},
      {"form feed", With(course, ",", "\f,"), good,
       R"(course: not JSON: parse error at line 1, column 13: syntax error )"
       R"(while parsing object - invalid literal; last read: '1<U+000C>'; )"
       R"(expected '}')"},
      {"comment", With(course, ",", "/* c */,"), good,
       R"(course: not JSON: parse error at line 1, column 13: syntax error )"
       R"(while parsing object - invalid literal; last read: '1/'; expected )"
       R"('}')"},
      {"trailing comma", With(course, "]", ",]"), good,
       R"(course: not JSON: parse error at line 1, column 82: syntax error )"
       R"(while parsing value - unexpected ']'; expected '[', '{', or a )"
       R"(literal)"},
      {"leading zero", With(course, R"("z":700)", R"("z":0700)"), good,
       R"(course: not JSON: parse error at line 1, column 213: syntax error )"
       R"(while parsing object - unexpected number literal; expected '}')"},
      {"plus sign", With(course, R"("z":700)", R"("z":+700)"), good,
       R"(course: not JSON: parse error at line 1, column 210: syntax error )"
       R"(while parsing value - invalid literal; last read: '\"z\":+')"},
      {"bare point", With(course, R"("z":700)", R"("z":700.)"), good,
       R"(course: not JSON: parse error at line 1, column 214: syntax error )"
       R"(while parsing value - invalid number; expected digit after '.'; )"
       R"(last read: '700.,')"},
      {"bare minus", With(course, R"("z":700)", R"("z":-)"), good,
       R"(course: not JSON: parse error at line 1, column 211: syntax error )"
       R"(while parsing value - invalid number; expected digit after '-'; )"
       R"(last read: '-,')"},
      {"misspelt literal", With(course, "false", "fals"), good,
       R"(course: not JSON: parse error at line 1, column 149: syntax error )"
       R"(while parsing value - invalid literal; last read: )"
       R"('\"garden\":fals,')"},
      {"key not a string", With(course, "{", "{1:2,"), good,
       R"(course: not JSON: parse error at line 1, column 2: syntax error )"
       R"(while parsing object key - unexpected number literal; expected )"
       R"(string literal)"},
      {"float overflow", With(course, R"("z":700)", R"("z":1e400)"), good,
       R"(course: not JSON: number overflow parsing '1e400')"},
      {"float overflow in an unknown field", With(course, "{", R"({"a":-1e999,)"), good,
       R"(course: not JSON: number overflow parsing '-1e999')"},
      {"nested 33 deep", With(course, "{", R"({"x":)" + Nested(32) + ","), good,
       R"(course: nested deeper than 32 levels)"},
      {"nested 33 deep in a launch",
       R"({"course":)" + With(course, R"("items":[)", R"("items":[)" + Nested(30) + ",") + "}",
       good, R"(course: nested deeper than 32 levels)"},
      {"above the size limit", course + std::string(4 << 20, ' '), good,
       R"(course: 4194654 bytes, above the limit of 4194304)"},

      // Not the records.
      {"an array", "[" + course + "]", good,
       R"(course: the document is an array, expected an object)"},
      {"a number", "7", good, R"(course: the document is 7, expected an object)"},
      {"null", "null", good, R"(course: the document is a null, expected an object)"},
      {"a string", R"("course")", good, R"(course: the document is a string, expected an object)"},
      {"version a string", With(course, R"("version":1)", R"("version":"1")"), good,
       R"(course: version is a string, expected an integer)"},
      {"seed a float", With(course, R"("seed":0)", R"("seed":1.5)"), good,
       R"(course: seed is 1.5, expected an integer)"},
      {"seed an integral float", With(course, R"("seed":0)", R"("seed":3.0)"), good,
       R"(course: seed is 3.0, expected an integer)"},
      {"seed with an exponent", With(course, R"("seed":0)", R"("seed":1e2)"), good,
       R"(course: seed is 100.0, expected an integer)"},
      {"ends an object", With(course, Ends, R"("ends":{})"), good,
       R"(course: ends is an object, expected an array)"},
      {"an end a string", With(course, "3000", R"("3000")"), good,
       R"(course: ends[2] is a string, expected an integer)"},
      {"waves null", With(course, R"("waves":[)" + Wave + "]", R"("waves":null)"), good,
       R"(course: waves is a null, expected an array)"},
      {"a wave an array", Course("[]"), good,
       R"(course: waves[0] is an array, expected an object)"},
      {"garden an integer", Course(With(Wave, "\"garden\":false", "\"garden\":0")), good,
       R"(course: waves[0].garden is 0, expected true or false)"},
      {"mandatory null", Course(With(Wave, "\"mandatory\":false", "\"mandatory\":null")), good,
       R"(course: waves[0].mandatory is a null, expected true or false)"},
      {"lane true", Course(Wave, With(Litter, R"("lane":2)", R"("lane":true)")), good,
       R"(course: items[0].lane is a boolean, expected an integer)"},
      {"id a float", Course(Wave, With(Litter, R"("id":0)", R"("id":0.0)")), good,
       R"(course: items[0].id is 0.0, expected an integer)"},
      {"z with an exponent", Course(Wave, With(Litter, R"("z":700)", R"("z":7e2)")), good,
       R"(course: items[0].z is 700.0, expected an integer)"},
      {"kind above 32 bits", Course(Wave, With(Litter, R"("kind":0)", R"("kind":2147483648)")),
       good, R"(course: items[0].kind is 2147483648, expected a 32-bit integer)"},
      {"height below 32 bits",
       Course(Wave, With(Litter, R"("height":0)", R"("height":-2147483649)")), good,
       R"(course: items[0].height is -2147483649, expected a 32-bit integer)"},
      {"radius beyond 64 bits",
       Course(Wave, With(Litter, R"("radius":500)", R"("radius":99999999999999999999)")), good,
       R"(course: items[0].radius is 1e+20, expected an integer)"},
      {"direction the largest 64-bit",
       Course(Wave, With(Litter, R"("direction":0)", R"("direction":18446744073709551615)")), good,
       R"(course: items[0].direction is 18446744073709551615, expected a )"
       R"(32-bit integer)"},
      {"direction just beyond 64 bits",
       Course(Wave, With(Litter, R"("direction":0)", R"("direction":18446744073709551616)")), good,
       R"(course: items[0].direction is 1.8446744073709552e+19, expected an )"
       R"(integer)"},
      {"direction the lowest 64-bit",
       Course(Wave, With(Litter, R"("direction":0)", R"("direction":-9223372036854775808)")), good,
       R"(course: items[0].direction is -9223372036854775808, expected a )"
       R"(32-bit integer)"},
      {"direction below 64 bits",
       Course(Wave, With(Litter, R"("direction":0)", R"("direction":-9223372036854775809)")), good,
       R"(course: items[0].direction is -9.223372036854776e+18, expected an )"
       R"(integer)"},
      {"a long fraction", Course(Wave, With(Litter, R"("z":700)", R"("z":700.00000000000000001)")),
       good, R"(course: items[0].z is 700.0, expected an integer)"},
      {"no items", With(course, R"(,"items":[)" + Litter + "," + Rock + "]", ""), good,
       R"(course: the document has no items)"},
      {"no version", With(course, R"("version":1,)", ""), good,
       R"(course: the document has no version)"},
      {"an item without direction", Course(Wave, With(Litter, R"(,"direction":0)", "")), good,
       R"(course: items[0] has no direction)"},
      {"a wave without pit", Course(With(Wave, R"("pit":-1,)", "")), good,
       R"(course: waves[0] has no pit)"},
      {"an empty item", Course(Wave, "{}"), good, R"(course: items[0] has no id)"},
      {"the last of a repeated key is wrong",
       course.substr(0, course.size() - 1) + R"(,"version":"x"})", good,
       R"(course: version is a string, expected an integer)"},
      {"course not an object", R"({"shield":1,"course":[]})", good,
       R"(course: course is an array, expected an object)"},
      {"course of a course", With(course, "{", R"({"course":{},)"), good,
       R"(course: course has no version)"},
      {"launch power-up a string", R"({"shield":"x","course":)" + course + "}", good,
       R"(course: shield is a string, expected an integer)"},
      {"launch power-up a float", R"({"jump":1.5,"course":)" + course + "}", good,
       R"(course: jump is 1.5, expected an integer)"},
      {"launch power-up above 32 bits", R"({"jump":4294967296,"course":)" + course + "}", good,
       R"(course: jump is 4294967296, expected a 32-bit integer)"},

      // Refused by the checks.
      {"version 2", With(course, R"("version":1)", R"("version":2)"), good,
       R"(course: version is 2, expected 1)"},
      {"nine ends", Course(Wave, Litter, Rock, With(Ends, ",10000", "")), good,
       R"(course: ends has 9 entries, expected at least 10)"},
      {"ends not rising", Course(Wave, Litter, Rock, With(Ends, "3000", "2000")), good,
       R"(course: ends[2] 2000 is not above ends[1] 2000)"},
      {"an id out of place", Course(Wave, Litter, With(Rock, R"("id":1)", R"("id":5)")), good,
       R"(course: items[1].id is 5, expected 1)"},
      {"a kind out of range", Course(Wave, With(Litter, R"("kind":0)", R"("kind":6)")), good,
       R"(course: items[0].kind is 6, expected 0..5)"},
      {"a lane out of range", Course(Wave, Litter, With(Rock, R"("lane":2)", R"("lane":4)")), good,
       R"(course: items[1].lane is 4, expected 0..3)"},
      {"a stage out of range", Course(Wave, With(Litter, R"("stage":1)", R"("stage":0)")), good,
       R"(course: items[0].stage is 0, expected 1..10)"},
      {"items out of order", Course(Wave, Litter, With(Rock, R"("z":5000)", R"("z":500)")), good,
       R"(course: items[1].z 500 is below items[0].z 700)"},
      {"items above the limit", With(course, Litter + "," + Rock, Items(10001)), good,
       R"(course: items has 10001 entries, above the limit of 10000)"},
      {"waves above the limit",
       With(course, Wave,
            [] {
              // Built by a lambda called on the spot, so that the table stays a single braced
              // list.
              std::string waves;
              // 2501 is one above the limit. Waves carry no id or place of their own in these
              // records, so plain copies of one will do.
              for (int i = 0; i < 2501; ++i)
                waves += (i ? "," : "") + Wave;
              return waves;
            }()),
       good, R"(course: waves has 2501 entries, above the limit of 2500)"},
      {"ends above the limit",
       Course(Wave, Litter, Rock,
              [] {
                // Starts with the key because Course puts its `ends` argument in as a whole
                // member.
                std::string ends = R"("ends":[)";
                // Counting from 1 gives 1000, 2000 and so on to 101000. The ends rise throughout,
                // which leaves their number, one above the limit of 100, as the only fault.
                for (int i = 1; i <= 101; ++i)
                  ends += (i > 1 ? "," : "") + std::to_string(i * 1000);
                return ends + "]";
              }()),
       good, R"(course: ends has 101 entries, above the limit of 100)"},

      // Several faults: the field named first.
      {"version before the items",
       With(Course(Wave, With(Litter, R"("lane":2)", R"("lane":"x")")), R"("version":1)",
            R"("version":"a")"),
       good, R"(course: version is a string, expected an integer)"},
      {"fields in their order, not the text's",
       Course(Wave, R"({"direction":"d","height":0,"radius":500,"stage":1,"z":700,"lane":"l",)"
                    R"("kind":"k","id":0})"),
       good, R"(course: items[0].kind is a string, expected an integer)"},
      {"ends before waves", Course("[]", Litter, Rock, With(Ends, "3000", "\"3000\"")), good,
       R"(course: ends[2] is a string, expected an integer)"},
      {"a wrong type before a failed check",
       Course(Wave, With(Litter, R"("lane":2)", R"("lane":9)"),
              With(Rock, R"("kind":2)", R"("kind":"x")")),
       good, R"(course: items[1].kind is a string, expected an integer)"},
      {"a failed check in the order of the checks",
       Course(Wave, With(Litter, R"("stage":1)", R"("stage":0)"),
              With(Rock, R"("id":1)", R"("id":7)"), With(Ends, "3000", "2000")),
       good, R"(course: ends[2] 2000 is not above ends[1] 2000)"},
      {"a missing field before a later wrong type",
       Course(Wave, With(Litter, R"(,"direction":0)", ""),
              With(Rock, R"("kind":2)", R"("kind":"x")")),
       good, R"(course: items[0] has no direction)"},
      {"power-ups before the course", R"({"jump":"j","shield":"s","course":{"version":"v"}})", good,
       R"(course: shield is a string, expected an integer)"},
      {"not JSON after a wrong type", With(course, R"("version":1)", R"("version":"a")") + "x",
       good,
       R"(course: not JSON: parse error at line 1, column 353: syntax error )"
       R"(while parsing value - invalid literal; last read: '0}]}x'; )"
       R"(expected end of input)"},
      {"too deep after a wrong type",
       With(course, R"("version":1)", R"("version":"a","x":)" + Nested(40)), good,
       R"(course: nested deeper than 32 levels)"},
      {"not JSON after too deep", With(course, "{", R"({"x":)" + Nested(40) + ",") + "x", good,
       R"(course: nested deeper than 32 levels)"},
  };
}

// The counterpart for replays. A member named `replay` makes the text a message, and the version,
// ticks and inputs around it are then passed over, whatever their types. A type may be absent, but
// one that is present must be the string "replay", and it is judged before the replay inside.
std::vector<Case> ReplayCases() {
  // Good in all cases but the last, where a course of version 2 meets an empty replay and the
  // course's refusal is the one given.
  const std::string course = Course();
  // Cases cut and replace parts of this text by their exact form, the whole default inputs array
  // among them. In a Message the pattern `"replay",` with its comma hits the value of type,
  // because the key of that name is followed by a colon.
  const std::string replay = Replay();
  return {
      // Accepted forms.
      {"replay", course, replay, Won},
      {"message", course, Message(), Won},
      {"message without a type", course, With(Message(), R"("type":"replay",)", ""), Won},
      {"message with an escaped type", course, With(Message(), R"("replay",)", R"("r\u0065play",)"),
       Won},
      {"message with wrong records around", course,
       R"({"version":"x","ticks":-1,"inputs":7,"replay":)" + replay + "}", Won},
      {"no inputs", course, Replay(""), Hit},
      {"the last tick", course, Replay(R"({"tick":36000,"lane":0,"jump":true})", "36000"), Hit},
      {"unknown fields", course,
       With(Replay(R"({"tick":3,"x":[{}],"lane":3,"jump":false})"), "{", R"({"note":"n",)"), Won},

      // Not a document.
      {"empty", course, "",
       R"(replay: not JSON: parse error at line 1, column 1: syntax error )"
       R"(while parsing value - unexpected end of input; expected '[', '{', )"
       R"(or a literal)"},
      {"cut short", course, replay.substr(0, replay.size() - 3),
       R"(replay: not JSON: parse error at line 1, column 67: syntax error )"
       R"(while parsing object - unexpected end of input; expected '}')"},
      {"NUL", course, replay + std::string(1, '\0'),
       R"(replay: not JSON: a NUL byte at offset 69)"},
      {"text after", course, replay + "]",
       R"(replay: not JSON: parse error at line 1, column 70: syntax error )"
       R"(while parsing value - unexpected ']'; expected end of input)"},
      {"nested 33 deep", course, With(replay, "{", R"({"x":)" + Nested(32) + ","),
       R"(replay: nested deeper than 32 levels)"},
      {"above the size limit", course, replay + std::string(4 << 20, '\n'),
       R"(replay: 4194373 bytes, above the limit of 4194304)"},

      // Not the records.
      {"an array", course, "[]", R"(replay: the document is an array, expected an object)"},
      {"type a number", course, With(Message(), R"("type":"replay")", R"("type":7)"),
       R"(replay: type is 7, expected a string)"},
      {"type another", course, With(Message(), R"("type":"replay")", R"("type":"hud")"),
       R"(replay: type is \"hud\", expected \"replay\")"},
      {"type with control characters", course,
       With(Message(), R"("type":"replay")", R"("type":"a\u0007\u00e9")"),
       R"(replay: type is \"a\\x07\\xc3\\xa9\", expected \"replay\")"},
      {"replay an array", course, R"({"type":"replay","replay":[]})",
       R"(replay: replay is an array, expected an object)"},
      {"inputs an object", course, With(replay, R"([{"tick":3,"lane":3,"jump":false}])", "{}"),
       R"(replay: inputs is an object, expected an array)"},
      {"an input a number", course, Replay("5"), R"(replay: inputs[0] is 5, expected an object)"},
      {"tick a float", course, Replay(R"({"tick":3.0,"lane":3,"jump":false})"),
       R"(replay: inputs[0].tick is 3.0, expected an integer)"},
      {"lane a string", course, Replay(R"({"tick":3,"lane":"3","jump":false})"),
       R"(replay: inputs[0].lane is a string, expected an integer)"},
      {"jump an integer", course, Replay(R"({"tick":3,"lane":3,"jump":0})"),
       R"(replay: inputs[0].jump is 0, expected true or false)"},
      {"no jump", course, Replay(R"({"tick":3,"lane":3})"), R"(replay: inputs[0] has no jump)"},
      {"no ticks", course, R"({"version":1,"inputs":[]})", R"(replay: the document has no ticks)"},
      {"a message's replay without inputs", course, Message(R"({"version":1,"ticks":5})"),
       R"(replay: replay has no inputs)"},

      // Refused by the checks.
      {"version 2", course, With(replay, R"("version":1)", R"("version":2)"),
       R"(replay: version is 2, expected 1)"},
      {"too many ticks", course, Replay("", "36001"),
       R"(replay: ticks is 36001, expected 0..36000)"},
      {"negative ticks", course, Replay("", "-1"), R"(replay: ticks is -1, expected 0..36000)"},
      {"tick 0", course, Replay(R"({"tick":0,"lane":3,"jump":false})"),
       R"(replay: inputs[0].tick 0 is outside 1..100)"},
      {"tick beyond ticks", course, Replay(R"({"tick":101,"lane":3,"jump":false})"),
       R"(replay: inputs[0].tick 101 is outside 1..100)"},
      {"ticks not rising", course,
       Message(Replay(R"({"tick":4,"lane":1,"jump":false},{"tick":4,"lane":2,"jump":false})")),
       R"(replay: replay.inputs[1].tick 4 is not after replay.inputs[0].tick)"
       R"( 4)"},
      {"lane out of range", course, Replay(R"({"tick":3,"lane":-1,"jump":false})"),
       R"(replay: inputs[0].lane is -1, expected 0..3)"},

      // Several faults, and a refused course before a refused replay.
      {"ticks before inputs", course, Replay(R"({"tick":3,"lane":"x","jump":false})", R"("y")"),
       R"(replay: ticks is a string, expected an integer)"},
      {"type before the replay", course, R"({"type":"hud","replay":{"version":"v"}})",
       R"(replay: type is \"hud\", expected \"replay\")"},
      {"a wrong type before a failed check", course,
       Replay(R"({"tick":0,"lane":3,"jump":false},{"tick":4,"lane":3,"jump":"no"})"),
       R"(replay: inputs[1].jump is a string, expected true or false)"},
      {"the course first", With(course, R"("version":1)", R"("version":2)"), "",
       R"(course: version is 2, expected 1)"},
  };
}

// Runs the pair the way a batch does it, the course read first and its outcome handed on. A course
// that was refused is handed on too, and its refusal comes back out of VerifyReplay, so there is
// one path for both kinds of answer.
std::string Answer(const Case& c) {
  const CachedCourse course = ReadCourseText(c.course);
  // Without a first value ResultLine gives a line that opens with `ok`, which is the form the
  // pinned lines have.
  return ResultLine(std::nullopt, VerifyReplay(course, c.replay, std::nullopt, std::nullopt));
}

// The line the batch and the JVM's verifier give: a refusal's words are
// pinned as they appear in it, escaped for JSON.
std::string Expected(const Case& c) {
  // A whole result line starts with a brace and a refusal with `course:` or `replay:`, so the
  // first character tells them apart. The words go in as they are: the tables hold them escaped
  // already, and escaping them here would double the backslashes.
  return c.answer.starts_with("{") ? c.answer : R"({"ok":false,"error":")" + c.answer + R"("})";
}

// Needed for the cases that go through files. Each test gets its own fixture and so its own
// folder, and the cases within a test use it one after another.
class VerifyReading : public ::testing::Test {
 protected:
  // Lives as long as the fixture, so the paths handed out stay good for a whole test.
  testing::ScratchFolder scratch_{"qor-verify-reading"};

  // Compares the in-memory answer first and then, for texts the limit on size does not stop, the
  // single-job form with the same expected line.
  void ExpectAnswer(const Case& c) {
    const std::string expected = Expected(c);
    // EXPECT and not ASSERT, so that one wrong answer does not hide those of the cases after it.
    EXPECT_EQ(Answer(c), expected) << c.name;
    // Above its size limit a file is refused before it is read whole, in
    // words of its own.
    if (c.name != "above the size limit") ExpectTheSingleJobFormAgrees(c, expected);
  }

  // The single-job form's status and output on the same texts.
  void ExpectTheSingleJobFormAgrees(const Case& c, const std::string& expected) {
    // What Write gives back is the path of the file, so from here on `course` and `replay` are
    // paths, not texts. The same two names serve every case, so one case has to be finished with
    // its files before the next writes its own.
    const std::string course = scratch_.Write("course.json", c.course);
    const std::string replay = scratch_.Write("replay.json", c.replay);
    // The arguments are views into the two strings above, which must therefore be named and
    // outlive the call. A path passed straight from Write would leave a view of a destroyed
    // temporary.
    const std::vector<std::string_view> args = {"--course", course, "--replay", replay};
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunVerify(args, out, err);
    // The verdict itself was compared through Answer, so an accepted job is held here to status 0
    // and a silent error stream. The return keeps it away from the checks on refusals.
    if (expected.starts_with(R"({"ok":true)")) {
      EXPECT_EQ(status, 0) << c.name << ": " << err.str();
      EXPECT_EQ(err.str(), "") << c.name;
      return;
    }
    // A refused job has to end with 65 and print nothing to the normal output; its words go to the
    // error stream alone.
    EXPECT_EQ(status, 65) << c.name;
    EXPECT_EQ(out.str(), "") << c.name;
    std::string refusal = err.str();
    // Must stop here on failure, since pop_back on an empty string is undefined. ASSERT returns
    // from this function only, and the caller goes on with the next case.
    ASSERT_TRUE(refusal.ends_with('\n')) << c.name << ": " << refusal;
    refusal.pop_back();
    // The error stream carries the plain words, the tables the escaped ones. Putting the words
    // through ResultLine makes them comparable: `type is "hud"` turns into `type is \"hud\"`
    // inside the error member, just as pinned.
    JobResult refused;
    refused.error = refusal;
    EXPECT_EQ(ResultLine(std::nullopt, refused), expected) << c.name;
  }
};

TEST_F(VerifyReading, AnswersEachCourseAsPinned) {
  for (const Case& c : CourseCases())
    ExpectAnswer(c);
}

TEST_F(VerifyReading, AnswersEachReplayAsPinned) {
  for (const Case& c : ReplayCases())
    ExpectAnswer(c);
}

// A suite of its own because googletest does not let TEST and TEST_F share a suite name, and these
// tests need no folder.
TEST(VerifyReadingStraight, AgreesWithTheDocumentOnEveryPinnedText) {
  // Both tables are built in full before the loop starts, and the list keeps them alive while `c`
  // refers into them.
  for (const auto& cases : {CourseCases(), ReplayCases()}) {
    for (const Case& c : cases) {
      // An empty result means that the two readings agree, on the refusal as well as on an
      // accepted text. Otherwise the value it holds is printed with the failure.
      EXPECT_EQ(testing::CourseReadingsDiffer(c.course), std::nullopt) << c.name;
      EXPECT_EQ(testing::ReplayReadingsDiffer(c.replay), std::nullopt) << c.name;
    }
  }
}

// Each byte of a good text deleted, or replaced by one that means something
// to JSON, and every text cut short.
TEST(VerifyReadingStraight, AgreesWithTheDocumentOnEverySmallDamage) {
  // The runId holds both ways of writing a character: JSON escapes, with a surrogate pair among
  // them, and raw UTF-8 of two, three and four bytes. Damage then lands inside each of these. The
  // raw bytes stand in an ordinary literal because a raw string would keep `\xc3` as four
  // characters.
  const std::string launch = R"({"shield":1,"jump":2,"runId":"r\u00e9\n\ud83d\ude00 )"
                             "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"
                             R"(","course":)" +
                             Course() + "}";
  // Two inputs, one with false and one with true, so that damage also reaches the comma between
  // records and both literals.
  const std::string message = Message(Replay(R"({"tick":3,"lane":3,"jump":false},)"
                                             R"({"tick":9,"lane":0,"jump":true})"));
  // Holds 29 bytes and no NUL, which would end the view early, as its length is taken from the
  // literal up to the first one. The last seven lie above 0x7F and are there to break or mimic
  // UTF-8 sequences.
  const std::string_view bytes = "\"{}[],:0-19.eE tfnu\\/x\x80\xa0\xbf\xc3\xed\xf0\xf4";
  size_t texts = 0;
  // `course` picks the reader, since a course and a replay are read by different rules. The text
  // is printed on failure, as it has no name to go by.
  const auto expectAgreement = [&](const std::string& text, bool course) {
    ++texts;
    if (course) {
      EXPECT_EQ(testing::CourseReadingsDiffer(text), std::nullopt) << text;
    } else {
      EXPECT_EQ(testing::ReplayReadingsDiffer(text), std::nullopt) << text;
    }
  };
  // The pairs hold copies, so `good` stays whole while each damaged text is made from it afresh.
  for (const auto& [good, course] : {std::pair{launch, true}, std::pair{message, false}}) {
    for (size_t at = 0; at < good.size(); ++at) {
      // Runs from the empty text at 0 to the one that lacks just its last byte. The whole text is
      // not among the cuts, but it does come up below, wherever the new byte equals the old.
      expectAgreement(good.substr(0, at), course);
      expectAgreement(std::string(good).erase(at, 1), course);
      for (const char byte : bytes) {
        // A new copy for each byte keeps the damage to a single place.
        std::string damaged = good;
        damaged[at] = byte;
        expectAgreement(damaged, course);
      }
    }
  }
  // Guards against loops that run over next to nothing and pass. The launch has 423 bytes and the
  // message 141, and each place gives one cut, one deletion and 29 replacements, so 564 places
  // give 17484 texts.
  EXPECT_GT(texts, 10000u);
}

// The forms the host's and the game's writers give are read straight; a
// refusal by the checks needs no document either.
TEST(VerifyReadingStraight, ReadsTheWritersFormsStraight) {
  const std::string course = Course();
  // With changes the first match only, so the result starts with a line break and `{"version":
  // 1,`, then a new line and two spaces, and goes on closely packed.
  const std::string spaced = "\n" + With(With(course, ",", ",\n  "), ":", ": ") + "\n";
  // Members the reader does not know, with an escaped quote, an escaped letter and the same letter
  // as raw UTF-8, so strings that are passed over must not force the slower way.
  const std::string shop = R"({"runId":"\"r\u00e9\"","product":"caf)"
                           "\xc3\xa9"
                           R"(","course":)" +
                           course + "}";
  // The last text is well formed and rightly typed, but its rock at 500 lies below the litter at
  // 700, so it is the checks that refuse it.
  for (const std::string& text :
       {course, R"({"shield":1,"jump":2,"course":)" + course + R"(,"runId":"r-1"})", shop, spaced,
        With(course, R"("z":5000)", R"("z":500)")}) {
    EXPECT_TRUE(testing::CourseReadDirectly(text)) << text;
  }
  // The third has 36001 ticks, one above the limit: again a refusal by value, with each field
  // present and of its right type.
  for (const std::string& text : {Replay(), Message(), Replay("", "36001")})
    EXPECT_TRUE(testing::ReplayReadDirectly(text)) << text;
}

// A record a step away from the writer's form (which is read without looking
// its keys up) is still read straight, and to what the document says.
TEST(VerifyReadingStraight, ReadsRecordsNearTheWritersFormStraightAndAlike) {
  const std::string reordered =
      R"({"kind":0,"id":0,"lane":2,"z":700,"stage":1,"radius":500,"height":0,"direction":0})";
  const std::string lastFirst =
      R"({"direction":0,"id":0,"kind":0,"lane":2,"z":700,"stage":1,"radius":500,"height":0})";
  const std::vector<std::pair<std::string, std::string>> courses = {
      {"fields out of order", Course(Wave, reordered)},
      {"last field first", Course(Wave, lastFirst)},
      {"space inside", Course(Wave, With(Litter, R"("z":700)", R"( "z" : 700 )"))},
      {"space before the end", Course(Wave, With(Litter, "}", " }"))},
      {"an unknown field between", Course(Wave, With(Litter, R"(,"z")", R"(,"w":[1],"z")"))},
      {"an unknown field last", Course(Wave, With(Litter, "}", R"(,"w":null})"))},
      {"a flag spaced", Course(With(Wave, R"("garden":false)", R"("garden": false)"))},
  };
  for (const auto& [name, text] : courses) {
    EXPECT_TRUE(testing::CourseReadDirectly(text)) << name;
    EXPECT_EQ(testing::CourseReadingsDiffer(text), std::nullopt) << name;
  }
  for (const std::string& input :
       {std::string(R"({"lane":3,"tick":3,"jump":false})"),
        std::string(R"({"tick":3,"lane":3,"jump":false,"x":1})"),
        std::string(R"({"tick":3,"lane":3,"jump" :false})")}) {
    EXPECT_TRUE(testing::ReplayReadDirectly(Replay(input))) << input;
    EXPECT_EQ(testing::ReplayReadingsDiffer(Replay(input)), std::nullopt) << input;
  }
}

// Every length and every form a number can take, with many bytes after it
// and with few, reads straight to what the document says (or is declined
// alike).
TEST(VerifyReadingStraight, ReadsNumbersOfEveryLengthAlike) {
  const std::vector<std::string> numbers = {
      "0",          "7",           "42",         "909",         "1000",       "12000",
      "430001",     "1234567",     "9999999",    "12345678",    "60510000",   "99999999",
      "100000000",  "123456789",   "2147483647", "2147483648",  "4294967296", "12345678901",
      "-1",         "-1075",       "-12345678",  "-2147483648", "-2147483649", "00",
      "01",         "-0",          "-",          "1.5",         "1e3",        "7E1",
      "12345678.0", "1234567e1",   "1234567.",   "+1"};
  for (const std::string& number : numbers) {
    const std::string course = With(Course(), R"("z":700)", R"("z":)" + number);
    EXPECT_EQ(testing::CourseReadingsDiffer(course), std::nullopt) << course;
    // Fewer than eight bytes left after the number.
    const std::string replay = Replay(R"({"tick":3,"lane":3,"jump":false})", number);
    const std::string tail = R"({"version":1,"inputs":[],"ticks":)" + number + "}";
    for (const std::string& text : {replay, tail}) {
      EXPECT_EQ(testing::ReplayReadingsDiffer(text), std::nullopt) << text;
    }
  }
  const std::string far = With(Course(), R"("z":700)", R"("z":12345678)");
  EXPECT_TRUE(testing::CourseReadDirectly(far));
  EXPECT_TRUE(testing::ReplayReadDirectly(R"({"version":1,"inputs":[],"ticks":3601})"));
}

// A record in the writer's form is read with no byte checked for being
// there when the text holds room for its longest form after the record's
// start. Each form a value can take, in a record's first field and its
// last, in the longest record, reads straight to what the document says or
// is declined alike, with the text cut at every byte from the record's
// start to well past that room. Each text is held in a buffer of just its
// size, so that a sanitizer sees any byte read past it.
TEST(VerifyReadingStraight, ReadsRecordsCutAtEveryByteAlike) {
  const auto expectAlike = [](std::string_view text, bool course) {
    const std::vector<char> buffer(text.begin(), text.end());
    const std::string_view exact(buffer.data(), buffer.size());
    if (course) {
      EXPECT_EQ(testing::CourseReadingsDiffer(exact), std::nullopt) << text;
    } else {
      EXPECT_EQ(testing::ReplayReadingsDiffer(exact), std::nullopt) << text;
    }
  };
  // Every field at its longest: the most an item takes.
  const std::string longest = R"({"id":-2147483648,"kind":-2147483648,"lane":-2147483648,)"
                              R"("z":-2147483648,"stage":-2147483648,"radius":-2147483648,)"
                              R"("height":-2147483648,"direction":-2147483648})";
  const std::vector<std::string> values = {
      "0",    "7",     "-1",          "2147483647", "-2147483648", "2147483648", "-2147483649",
      "-0",   "01",    "12345678901", "1.5",        "1e3",         "-",          "",
      "true", "false", "tru",         "falsey",     "null",        "\"1\""};
  const std::string after(200, ' ');
  for (const std::string& value : values) {
    const std::string first = With(longest, R"("id":-2147483648)", R"("id":)" + value);
    const std::string last =
        With(longest, R"("direction":-2147483648})", R"("direction":)" + value + "}");
    const std::string input = R"({"tick":3,"lane":3,"jump":)" + value + "}";
    const std::vector<std::tuple<std::string, std::string, bool>> texts = {
        {Course(Wave, Litter, first), first, true},
        {Course(Wave, Litter, last), last, true},
        {Replay(input), input, false},
    };
    for (const auto& [text, record, course] : texts) {
      const std::string padded = text + after;
      for (size_t size = padded.rfind(record); size <= padded.size(); ++size)
        expectAlike(std::string_view(padded).substr(0, size), course);
    }
  }
  // In the writer's form a record is read straight wherever it lies.
  for (size_t pad = 0; pad < 200; ++pad) {
    EXPECT_TRUE(testing::CourseReadDirectly(Course() + after.substr(0, pad))) << pad;
    EXPECT_TRUE(testing::ReplayReadDirectly(Replay() + after.substr(0, pad))) << pad;
  }
}

}  // namespace
}  // namespace qor::app
