/*
 * Checks model::decodeSnapshot and model::encodeSnapshot against snapshots built by hand, exact
 * refusal lines and exact encoded bytes. Decoding cases mostly start from one valid document,
 * assembled from a to-do, a meeting and a sort part, and change a piece of its text. The same
 * change is then made to a fresh copy of the expected snapshot, or the document must be refused
 * with a given place and reason. The encoding tests fix the written form, take it through a round
 * trip and try an instant that cannot be written. The last test decodes from several threads at
 * once.
 */
#include "widgets/model/snapshot_codec.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using platform::instantFromSeconds;

namespace platform {
// What a failed expectation shows of a decoding: the refusal's line, not the bytes.
template <typename T>
void PrintTo(const Result<T, model::DecodeFailure>& result, std::ostream* out) {
    *out << (result ? std::string("a snapshot") : "refused: " + model::describe(result.error()));
}
} // namespace platform

namespace {

// 09:30 UTC on 14 March 2025.
constexpr auto kMorning = instantFromSeconds(1741944600);

// The cases edit this text by exact match, so its spacing, key order and values have to stay as
// the calls to `replaced` spell them. A changed value also needs its counterpart in
// expectedSnapshot().
const std::string kTodo =
    R"({"id":"t1","title":"Send the deck","project":"Atlas","from":"Slack","due":"2025-03-14T17:00:00Z","timed":true})";
// The start carries an offset and the end is in UTC, so one meeting covers both spellings: 10:30
// at +01:00 is 09:30Z, half an hour before the end. The null project must decode to an empty
// optional.
const std::string kMeeting =
    R"({"id":"m1","title":"Stand-up","start":"2025-03-14T10:30:00+01:00","end":"2025-03-14T10:00:00Z","project":null,"allDay":false,"proposed":true,"sub":""})";
// The total is 7 beside a single row, so a decoder that counted the rows instead of reading the
// key would fail.
const std::string kSort =
    R"({"total":7,"rows":[{"key":"c1","label":"Ana","place":"Gmail","suggest":{"id":"p1","name":"Atlas"}}]})";

// A whole snapshot document with the given to-do, meeting and sort parts; `extra` goes at
// the end of the snapshot object.
std::string document(const std::string& todo = kTodo, const std::string& meeting = kMeeting,
                     const std::string& sort = kSort, const std::string& extra = "") {
    // The to-do and meeting texts are pasted between the brackets as they are: an empty string
    // gives an empty list, and several records joined by commas give a longer one. `extra` has to
    // bring its own leading comma.
    return R"({"at":"2025-03-14T09:30:00Z","names":true,"todos":[)" + todo +
           R"(],"todosOpen":5,"meetings":[)" + meeting + R"(],"sort":)" + sort + extra + "}";
}

// Built afresh on each call, so a case can alter its copy without touching another's.
model::WidgetSnapshot expectedSnapshot() {
    model::WidgetSnapshot s;
    s.at = kMorning;
    s.names = true;
    s.todos = {{"t1", "Send the deck", "Atlas", "Slack", instantFromSeconds(1741971600), true}};
    // One to-do is listed but five are open: the count is a value of its own and not the length of
    // the list.
    s.todosOpen = 5;
    s.meetings = {{"m1", "Stand-up", kMorning, kMorning + std::chrono::minutes{30}, std::nullopt,
                   false, true, ""}};
    s.sort.total = 7;
    s.sort.rows = {{"c1", "Ana", "Gmail", model::WidgetSnapshot::Sort::Project{"p1", "Atlas"}}};
    return s;
}

// The line a refused document gives, or "decodes".
std::string refusal(model::JsonBytes bytes) {
    auto decoded = model::decodeSnapshot(bytes);
    return decoded ? "decodes" : model::describe(decoded.error());
}

// Replaces the first `from` in `text` by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // Only the first match changes, so replacing "{" in a whole document adds keys to the root
    // object, not to a nested one.
    auto at = text.find(from);
    // A piece that is not found is reported here and the text goes on unchanged. Without this, an
    // edit that no longer matched would leave its case testing the plain document.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
    return text;
}

} // namespace

TEST(DecodeSnapshot, ReadsEveryField) {
    EXPECT_EQ(model::decodeSnapshot(document()), expectedSnapshot());
}

TEST(DecodeSnapshot, AcceptsWhatTheRulesAllow) {
    struct Case {
        const char* name;
        std::string json;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*expect)(model::WidgetSnapshot&); // turns the expected snapshot into this case's
    };
    const std::string bareTodo =
        R"({"id":"t1","title":"Send the deck","from":"Slack","timed":true})";
    // Except for the first case, these are whole documents. The first is a to-do alone, which the
    // loop below wraps.
    const Case cases[] = {
        {"due null and project null",
         replaced(replaced(kTodo, R"("2025-03-14T17:00:00Z")", "null"), R"("Atlas")", "null"),
         [](model::WidgetSnapshot& s) {
             // A null and a missing optional key must give the same empty member, so this case and
             // the next expect the same snapshot.
             s.todos[0].due.reset();
             s.todos[0].project.reset();
         }},
        {"due and project missing", document(bareTodo),
         [](model::WidgetSnapshot& s) {
             s.todos[0].due.reset();
             s.todos[0].project.reset();
         }},
        {"unknown keys at every level",
         document(
             replaced(kTodo, "{", R"({"colour":[1,{"x":null}],)"),
             replaced(kMeeting, "{", R"({"where":"Room 2",)"),
             replaced(replaced(kSort, "{", R"({"more":true,)"), R"("key")", R"("extra":{},"key")"),
             R"(,"version":3)"),
         [](model::WidgetSnapshot&) {}},
        {"key order and whitespace",
         R"( { "sort" : )" + kSort + R"( ,
            "meetings":[)" +
             kMeeting + "],\n\t\"todosOpen\":5,\"todos\":[" + kTodo +
             R"(],"names":true,"at":"2025-03-14T09:30:00Z" } )",
         [](model::WidgetSnapshot&) {}},
        {"empty lists, count kept", document("", "", R"({"total":0,"rows":[]})"),
         [](model::WidgetSnapshot& s) {
             s.todos.clear();
             s.meetings.clear();
             s.sort = {};
         }},
        {"suggest null", replaced(document(), R"({"id":"p1","name":"Atlas"})", "null"),
         [](model::WidgetSnapshot& s) { s.sort.rows[0].suggest.reset(); }},
        {"64-bit extremes",
         replaced(replaced(document(), R"("todosOpen":5)", R"("todosOpen":-9223372036854775808)"),
                  R"("total":7)", R"("total":9223372036854775807)"),
         [](model::WidgetSnapshot& s) {
             // The two ends of the signed 64-bit range must come through exactly; one step beyond
             // either is refused in the next test.
             s.todosOpen = INT64_MIN;
             s.sort.total = INT64_MAX;
         }},
        {"fraction of a second",
         replaced(document(), R"("at":"2025-03-14T09:30:00Z")",
                  R"("at":"2025-03-14T09:30:00.250Z")"),
         [](model::WidgetSnapshot& s) { s.at += std::chrono::milliseconds{250}; }},
        {"escaped and non-ASCII text",
         replaced(document(), R"("title":"Send the deck")",
                  R"("title":"Caf\u00e9 \"ok\"\n\ud83c\udf89 ✓")"),
         [](model::WidgetSnapshot& s) {
             s.todos[0].title = "Caf\xC3\xA9 \"ok\"\n\xF0\x9F\x8E\x89 \xE2\x9C\x93";
         }},
    };
    for (const auto& c : cases) {
        auto expected = expectedSnapshot();
        c.expect(expected);
        // Text that begins with a brace and has no "at" key is taken for a to-do and put into a
        // document. A whole document that leaves out "at" would therefore be wrapped too, so it
        // cannot be added to this table as it stands.
        std::string json = c.json.front() == '{' && c.json.find("\"at\"") == std::string::npos
                               ? document(c.json) // a to-do alone
                               : c.json;
        EXPECT_EQ(model::decodeSnapshot(json), expected) << c.name;
    }
}

// A broken document fails whole, and says where the first wrong value is and what is wrong
// with it.
TEST(DecodeSnapshot, FailsWholeOnAnyBrokenPartAndSaysWhere) {
    struct Case {
        const char* name;
        std::string json;
        std::string line; // the place, ": ", the reason; the reason alone for the whole document
    };
    const std::string badDue = replaced(kTodo, "2025-03-14T17:00:00Z", "14/03/2025 17:00");
    // Text quoted from the document is limited to 40 bytes, with line breaks and tabs shown as
    // question marks. With 39 x's before a two-byte é, a cut at 40 would split the character, so
    // the expected text stops after the 39th byte.
    const Case cases[] = {
        {"array at the root", "[" + document() + "]", "must be an object, not an array"},
        {"empty object", "{}", R"(needs "at")"},
        {"names missing", replaced(document(), R"("names":true,)", ""), R"(needs "names")"},
        {"names null", replaced(document(), R"("names":true)", R"("names":null)"),
         "names: must be true or false, not null"},
        {"names is 1", replaced(document(), R"("names":true)", R"("names":1)"),
         "names: must be true or false, not a number"},
        {"names is a string", replaced(document(), R"("names":true)", R"("names":"true")"),
         "names: must be true or false, not a string"},
        {"todo without timed", document(replaced(kTodo, R"(,"timed":true)", "")),
         R"(todos[0]: needs "timed")"},
        {"todo timed is 0", document(replaced(kTodo, R"("timed":true)", R"("timed":0)")),
         "todos[0].timed: must be true or false, not a number"},
        {"todo id a number", document(replaced(kTodo, R"("id":"t1")", R"("id":1)")),
         "todos[0].id: must be a string, not a number"},
        {"todo due in another layout", document(badDue),
         R"(todos[0].due: not an RFC 3339 instant: "14/03/2025 17:00")"},
        {"todo due a date alone", document(replaced(kTodo, "2025-03-14T17:00:00Z", "2025-03-14")),
         R"(todos[0].due: not an RFC 3339 instant: "2025-03-14")"},
        {"todo due a number", document(replaced(kTodo, R"("2025-03-14T17:00:00Z")", "1741971600")),
         "todos[0].due: must be an RFC 3339 instant in a string, not a number"},
        {"todo project a number", document(replaced(kTodo, R"("Atlas")", "3")),
         "todos[0].project: must be a string, not a number"},
        {"todo not an object", document("\"t1\""), "todos[0]: must be an object, not a string"},
        {"the fourth to-do", document(kTodo + "," + kTodo + "," + kTodo + "," + badDue),
         R"(todos[3].due: not an RFC 3339 instant: "14/03/2025 17:00")"},
        {"meeting start missing",
         document(kTodo, replaced(kMeeting, R"("start":"2025-03-14T10:30:00+01:00",)", "")),
         R"(meetings[0]: needs "start")"},
        {"meeting start without time",
         document(kTodo, replaced(kMeeting, "2025-03-14T10:30:00+01:00", "2025-03-14")),
         R"(meetings[0].start: not an RFC 3339 instant: "2025-03-14")"},
        {"meeting sub null", document(kTodo, replaced(kMeeting, R"("sub":"")", R"("sub":null)")),
         "meetings[0].sub: must be a string, not null"},
        {"meeting allDay a string",
         document(kTodo, replaced(kMeeting, R"("allDay":false)", R"("allDay":"false")")),
         "meetings[0].allDay: must be true or false, not a string"},
        {"meeting end malformed",
         document(kTodo, replaced(kMeeting, "2025-03-14T10:00:00Z", "2025-03-14T10:00:00")),
         R"(meetings[0].end: not an RFC 3339 instant: "2025-03-14T10:00:00")"},
        {"meeting end pushed out of the years",
         document(kTodo, replaced(kMeeting, "2025-03-14T10:00:00Z", "0000-01-01T00:30:00+01:00")),
         R"(meetings[0].end: lies outside the years 0000 to 9999 in UTC: "0000-01-01T00:30:00+01:00")"},
        {"todosOpen a fraction", replaced(document(), R"("todosOpen":5)", R"("todosOpen":5.5)"),
         "todosOpen: must be a whole number in the signed 64-bit range"},
        {"todosOpen a string", replaced(document(), R"("todosOpen":5)", R"("todosOpen":"5")"),
         "todosOpen: must be a whole number in the signed 64-bit range, not a string"},
        {"todosOpen above 64 bits",
         replaced(document(), R"("todosOpen":5)", R"("todosOpen":9223372036854775808)"),
         "todosOpen: must be a whole number in the signed 64-bit range"},
        {"todosOpen below 64 bits",
         replaced(document(), R"("todosOpen":5)", R"("todosOpen":-9223372036854775809)"),
         "todosOpen: must be a whole number in the signed 64-bit range"},
        {"todos an object", replaced(document(), "\"todos\":[" + kTodo + "]", "\"todos\":" + kTodo),
         "todos: must be an array, not an object"},
        {"sort total missing", document(kTodo, kMeeting, R"({"rows":[]})"),
         R"(sort: needs "total")"},
        {"sort rows null", document(kTodo, kMeeting, R"({"total":1,"rows":null})"),
         "sort.rows: must be an array, not null"},
        {"row without place", replaced(document(), R"(,"place":"Gmail")", ""),
         R"(sort.rows[0]: needs "place")"},
        {"suggest without name", replaced(document(), R"(,"name":"Atlas"})", "}"),
         R"(sort.rows[0].suggest: needs "name")"},
        {"suggest a string", replaced(document(), R"({"id":"p1","name":"Atlas"})", R"("p1")"),
         "sort.rows[0].suggest: must be an object, not a string"},
        {"suggest id false", replaced(document(), R"({"id":"p1")", R"({"id":false)"),
         "sort.rows[0].suggest.id: must be a string, not false"},
        // Reading stops at the first wrong value in the document's order.
        {"two wrong values",
         replaced(document(replaced(kTodo, R"("id":"t1")", R"("id":1)")), R"("todosOpen":5)",
                  R"("todosOpen":true)"),
         "todos[0].id: must be a string, not a number"},
        // What the document holds is cut short and kept on one line.
        {"a long text with line breaks",
         document(replaced(kTodo, "2025-03-14T17:00:00Z",
                           R"(2025\n03\t14 and then a great deal more than forty bytes)")),
         "todos[0].due: not an RFC 3339 instant: \"2025?03?14 and then a great deal more th…\""},
        {"cut where a character begins",
         document(replaced(kTodo, "2025-03-14T17:00:00Z", std::string(39, 'x') + "é and more")),
         "todos[0].due: not an RFC 3339 instant: \"" + std::string(39, 'x') + "…\""},
    };
    for (const auto& c : cases) {
        // The whole line is compared, so a change to the wording of a reason, or to how place and
        // reason are joined, shows up here.
        EXPECT_EQ(refusal(c.json), c.line) << c.name;
    }
}

// Bytes that are not one JSON document say so, with the parser's reason.
TEST(DecodeSnapshot, BytesThatAreNotJsonSaySo) {
    // In order: an object that breaks off after a colon, no bytes at all, a second value after a
    // complete document, a UTF-8 lead byte with no continuation byte after it, and a number with a
    // leading zero.
    const std::string notJson[] = {
        "{\"at\":",
        "",
        document() + " {}",
        replaced(document(), "Ana", "A\xC3"),
        replaced(document(), R"("todosOpen":5)", R"("todosOpen":05)"),
    };
    for (const std::string& json : notJson) {
        auto decoded = model::decodeSnapshot(json);
        // Stops the test if the text decodes, because the lines below read the error, which only a
        // refusal has.
        ASSERT_FALSE(decoded) << json;
        // The bytes never became a document, so there is no key or item to point at and the place
        // stays empty.
        EXPECT_EQ(decoded.error().place, "") << json;
        // rfind with position 0 can match only at the start, so this asks whether the reason
        // begins with the prefix.
        EXPECT_EQ(decoded.error().reason.rfind("not JSON: ", 0), 0u) << decoded.error().reason;
        // Some text must follow the prefix. Its wording comes from the parser and is not fixed
        // here.
        EXPECT_GT(decoded.error().reason.size(), std::string("not JSON: ").size());
    }
}

// Each required key of each record, left out, is the one named, at the record's place.
TEST(DecodeSnapshot, NamesTheRequiredKeyThatIsMissing) {
    // A record of the document in pieces, so that it can be written with one key left out.
    // `fields` holds keys whose values are fixed text; `nested` only names the keys whose values
    // are other records, which `whole` below supplies.
    struct Record {
        std::string place;
        std::vector<std::pair<std::string, std::string>> fields; // key, JSON value
        std::vector<std::string> nested = {};                    // required keys of records
    };
    const Record project{"sort.rows[0].suggest", {{"id", R"("p1")"}, {"name", R"("Atlas")"}}};
    const Record row{"sort.rows[0]",
                     {{"key", R"("c1")"}, {"label", R"("Ana")"}, {"place", R"("Gmail")"}}};
    // "rows" is listed under `nested` because its value is built from `row`. `row` itself does not
    // list "suggest": that key is optional, and leaving it out would not be refused.
    const Record sort{"sort", {{"total", "7"}}, {"rows"}};
    const Record todo{
        "todos[0]",
        {{"id", R"("t1")"}, {"title", R"("Send")"}, {"from", R"("Slack")"}, {"timed", "true"}}};
    const Record meeting{"meetings[0]",
                         {{"id", R"("m1")"},
                          {"title", R"("Stand-up")"},
                          {"start", R"("2025-03-14T10:30:00Z")"},
                          {"allDay", "false"},
                          {"proposed", "true"},
                          {"sub", R"("")"}}};
    const Record snapshot{
        "",
        {{"at", R"("2025-03-14T09:30:00Z")"}, {"names", "true"}, {"todosOpen", "5"}},
        {"todos", "meetings", "sort"}};
    // `record` written without `left`, the others whole.
    const auto write = [](const Record& record, const std::string& left,
                          const std::vector<std::pair<std::string, std::string>>& more = {}) {
        // An empty `left` matches no key and so writes the record in full.
        std::string json = "{";
        // The record's own keys and those passed in `more` go through the same filter, which is
        // how a nested key such as "rows" can be left out too.
        for (const auto& fields : {record.fields, more}) {
            for (const auto& [key, value] : fields) {
                if (key != left) {
                    // A length above 1 means a key already follows the opening brace, so a comma
                    // is due: the first field gives {"id":"p1" and the second adds
                    // ,"name":"Atlas".
                    json += (json.size() > 1 ? ",\"" : "\"") + key + "\":" + value;
                }
            }
        }
        return json + "}";
    };
    // Builds the full document with `left` missing from the record that `changed` points to.
    // Records are matched by address, so `changed` must point to one of the objects above and not
    // to a copy; null matches none and gives a complete document.
    const auto whole = [&](const Record* changed, const std::string& left) {
        // Takes a reference for the same reason: a parameter by value would have an address of its
        // own and never match. It serves the records that contain no others.
        const auto part = [&](const Record& r) { return write(r, &r == changed ? left : ""); };
        const std::string rowJSON =
            write(row, &row == changed ? left : "", {{"suggest", part(project)}});
        const std::string sortJSON =
            write(sort, &sort == changed ? left : "", {{"rows", "[" + rowJSON + "]"}});
        return write(snapshot, &snapshot == changed ? left : "",
                     {{"todos", "[" + part(todo) + "]"},
                      {"meetings", "[" + part(meeting) + "]"},
                      {"sort", sortJSON}});
    };
    // The complete document has to decode first. Otherwise a refusal below could come from the way
    // the pieces are joined and not from the missing key.
    ASSERT_EQ(refusal(whole(nullptr, "")), "decodes");
    for (const Record* record : {&project, &row, &sort, &todo, &meeting, &snapshot}) {
        // The nested and the plain keys together are the record's required keys, the same sets as
        // in the key tables of the readers: 2, 3, 2, 4, 6 and 6, so 23 documents in all.
        std::vector<std::string> keys = record->nested;
        for (const auto& field : record->fields) {
            keys.push_back(field.first);
        }
        for (const std::string& key : keys) {
            const std::string reason = "needs \"" + key + "\"";
            // The root's place is empty, and its line is then the reason alone: `needs "at"`,
            // against `sort.rows[0]: needs "place"` for a row.
            EXPECT_EQ(refusal(whole(record, key)),
                      record->place.empty() ? reason : record->place + ": " + reason);
        }
    }
}

// Numbers are judged by their exact decimal text. Valid numbers under keys nobody reads are
// ignored however large; an integer field takes a whole number however it is written.
TEST(DecodeSnapshot, NumbersByTheirExactDecimalValue) {
    // The two answers separate three kinds of number: whole and in range, which decodes; valid
    // JSON that does not fit an integer field, refused only where an integer is wanted; and text
    // that is no JSON number, refused wherever it stands.
    struct Case {
        const char* number;
        std::optional<std::int64_t> asInteger; // in todosOpen and sort.total; none: refused
        bool ignoredWhenUnknown;               // under an unknown key, at each level
    };
    // The value decides, not the notation. 10e-1 is exactly 1, and -92233720368547758.08e2 shifts
    // two places to -9223372036854775808, the lowest allowed value. 9.223372036854775808e18 is one
    // above the highest and refused. 1e-400 is refused because it is not zero, though a double
    // would make it so, while zero stays 0 under an exponent however large.
    const Case cases[] = {
        {"18446744073709551616", std::nullopt, true},
        {"-18446744073709551617", std::nullopt, true},
        {"123456789012345678901234567890", std::nullopt, true},
        {"1e309", std::nullopt, true},
        {"-1e309", std::nullopt, true},
        {"1E400", std::nullopt, true},
        {"1e-400", std::nullopt, true},
        {"18446744073709551615", std::nullopt, true},
        {"9223372036854775808", std::nullopt, true},
        {"9.223372036854775808e18", std::nullopt, true},
        {"1.5", std::nullopt, true},
        {"1e-2", std::nullopt, true},
        {"1.00000000000000000001", std::nullopt, true}, // a double would round it to 1
        {"1.0", 1, true},
        {"1e2", 100, true},
        {"1E+2", 100, true},
        {"100e0", 100, true},
        {"10e-1", 1, true},
        {"-0.0", 0, true},
        {"0e99999999999999999999", 0, true},
        {"9007199254740993.0", 9007199254740993, true}, // not a double
        {"9223372036854775807.0", INT64_MAX, true},
        {"-92233720368547758.08e2", INT64_MIN, true},
        {"01", std::nullopt, false},
        {"1.", std::nullopt, false},
        {".5", std::nullopt, false},
        {"-", std::nullopt, false},
        {"+1", std::nullopt, false},
        {"1e", std::nullopt, false},
        {"1e+", std::nullopt, false},
        {"0x10", std::nullopt, false},
        {"NaN", std::nullopt, false},
        {"-Infinity", std::nullopt, false},
        {"1.0.0", std::nullopt, false},
    };
    // A title whose text looks like numbers and escapes, which must come through untouched
    // when the numbers of the document are written out again.
    const std::string title = R"(1.0 \"2e5\" \\ 18446744073709551616)";
    const std::string withTitle = replaced(document(), R"("Send the deck")", "\"" + title + "\"");
    auto expectedWithTitle = expectedSnapshot();
    expectedWithTitle.todos[0].title = R"(1.0 "2e5" \ 18446744073709551616)";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const std::string n = c.number;
        // The number is placed at the root, inside an array in the to-do, and inside an object in
        // the suggested project, so skipping unknown keys is tried at three depths and in nested
        // values.
        for (const std::string& json :
             {replaced(withTitle, "{", "{\"big\":" + n + ","),
              replaced(withTitle, R"("timed":true)", R"("timed":true,"n":[)" + n + "]"),
              replaced(withTitle, R"("name":"Atlas")", R"("name":"Atlas","n":{"m":)" + n + "}")}) {
            if (c.ignoredWhenUnknown) {
                EXPECT_EQ(model::decodeSnapshot(json), expectedWithTitle) << json;
            } else {
                // Malformed text is refused even under a key that no reader asks for, because the
                // readers work on an already parsed document.
                EXPECT_EQ(refusal(json).rfind("not JSON: ", 0), 0u) << json;
            }
        }
        // The two integer fields belong to different structs and need different pointer-to-member
        // types. Exactly one of `count` and `total` is set, and the null one tells which field is
        // under test.
        struct Field {
            std::string written;
            const char* place;
            std::int64_t model::WidgetSnapshot::*count;
            std::int64_t model::WidgetSnapshot::Sort::*total;
        };
        for (const Field& field :
             {Field{R"("todosOpen":5)", "todosOpen", &model::WidgetSnapshot::todosOpen, nullptr},
              Field{R"("total":7)", "sort.total", nullptr, &model::WidgetSnapshot::Sort::total}}) {
            const std::string name = field.written.substr(0, field.written.find(':') + 1);
            const std::string changed = replaced(withTitle, field.written, name + n);
            // Alone, and beside a huge number that sends the whole document the exact way.
            for (const std::string& json : {changed, replaced(changed, "{", R"({"big":1e999,)")}) {
                auto decoded = model::decodeSnapshot(json);
                if (!c.asInteger) {
                    ASSERT_FALSE(decoded) << json;
                    if (c.ignoredWhenUnknown) {
                        // The value is a number, only not a usable one, so the reason ends here
                        // without the ", not a string" that a value of another kind adds.
                        EXPECT_EQ(model::describe(decoded.error()),
                                  std::string(field.place) +
                                      ": must be a whole number in the signed 64-bit range");
                    } else {
                        EXPECT_EQ(decoded.error().reason.rfind("not JSON: ", 0), 0u) << json;
                    }
                    // Past this point asInteger holds a value, which the lines below rely on when
                    // they dereference it.
                    continue;
                }
                auto expected = expectedWithTitle;
                if (field.count) {
                    expected.*field.count = *c.asInteger;
                } else {
                    expected.sort.*field.total = *c.asInteger;
                }
                EXPECT_EQ(decoded, expected) << json;
            }
        }
    }
}

// The offset carries both instants over the edge. Half past midnight on 1 January 0000 at +01:00
// is 23:30 UTC the day before, and 23:30 on 31 December 9999 at -01:00 is 00:30 UTC in the year
// 10000. Each is tried in a required field and in two optional ones: an optional value that is
// present but out of range fails the document and is not dropped.
TEST(DecodeSnapshot, AnInstantOutsideTheWritableYearsFailsTheDocument) {
    for (const char* at : {"0000-01-01T00:30:00+01:00", "9999-12-31T23:30:00-01:00"}) {
        for (const std::string& json :
             {replaced(document(), R"("at":"2025-03-14T09:30:00Z")",
                       R"("at":")" + std::string(at) + "\""),
              document(replaced(kTodo, "2025-03-14T17:00:00Z", at)),
              document(kTodo, replaced(kMeeting, "2025-03-14T10:00:00Z", at))}) {
            // Searched for within the line, since the place before it differs between the three
            // documents.
            EXPECT_NE(refusal(json).find(": lies outside the years 0000 to 9999 in UTC: \""),
                      std::string::npos)
                << refusal(json);
        }
    }
    // The same ends, reached without leaving the years, decode and write back.
    auto edge = model::decodeSnapshot(
        document(replaced(kTodo, "2025-03-14T17:00:00Z", "9999-12-31T22:59:59-01:00")));
    ASSERT_TRUE(edge);
    EXPECT_TRUE(model::encodeSnapshot(*edge));
}

// A string with room after its end is parsed where it lies: what the room holds is never read
// as part of the document.
TEST(DecodeSnapshot, ReadsOnlyTheBytesOfAStringWithRoomToSpare) {
    struct Case {
        std::string bytes;
        const char* room; // what lies after the end, inside the string's capacity
        bool valid;
    };
    const std::string whole = document();
    // In the valid cases the room holds garbage or spaces after a complete document, and neither
    // may matter. Where the document has lost its last one or two braces, the room offers those
    // same braces, and it must still be refused.
    const Case cases[] = {
        {whole, "]]]]garbage\"", true},
        {whole, "                ", true},
        {whole.substr(0, whole.size() - 1), "}", false},
        {whole.substr(0, whole.size() - 2), "}}", false},
        {replaced(whole, R"("todosOpen":5)", R"("todosOpen":)").substr(0, whole.size() - 1), "5}",
         false},
    };
    for (const Case& c : cases) {
        std::string bytes = c.bytes;
        // Reserved in one go so that the appends below do not reallocate: the longest room is 16
        // characters, well within the extra 64, and the read-ahead filler takes the rest.
        bytes.reserve(bytes.size() + model::kJsonReadAhead + 64);
        const std::size_t size = bytes.size();
        bytes.append(c.room);
        bytes.append(std::string(model::kJsonReadAhead, c.room[0]));
        bytes.resize(size); // the room keeps the bytes, past the end
        // Shrinking a string does not reduce its capacity, but this makes sure of it: without
        // kJsonReadAhead spare bytes the case would not be about a string with room.
        ASSERT_GE(bytes.capacity() - bytes.size(), model::kJsonReadAhead);
        const auto decoded = model::decodeSnapshot(bytes);
        EXPECT_EQ(decoded.ok(), c.valid) << c.bytes << " + " << c.room;
        // A view carries no capacity, so it presents the same bytes with nothing known about what
        // follows. Both ways must agree, on the snapshot as well as on the refusal.
        EXPECT_EQ(decoded, model::decodeSnapshot(std::string_view(bytes))) << c.bytes;
        if (c.valid) {
            EXPECT_EQ(decoded, expectedSnapshot());
        }
    }
}

// The nesting is tried once under an unknown key, inside an otherwise valid document, and once at
// the root, with braces that are never closed. Both must come back as the parser's refusal, before
// a reader walks the tree.
TEST(DecodeSnapshot, DeepNestingFailsWithoutExhaustingTheStack) {
    const std::size_t depth = 200000;
    std::string deep = std::string(depth, '[') + std::string(depth, ']');
    EXPECT_EQ(refusal(replaced(document(), R"("names":true)", R"("names":true,"x":)" + deep))
                  .rfind("not JSON: ", 0),
              0u);
    EXPECT_EQ(refusal(std::string(depth, '{')).rfind("not JSON: ", 0), 0u);
}

TEST(EncodeSnapshot, WritesCompactSortedKeys) {
    // Keys are in alphabetical order at each level and there is no whitespace. The start, read
    // with an offset elsewhere, is written in UTC, and the meeting's empty project is left out and
    // not written as null.
    EXPECT_EQ(
        model::encodeSnapshot(expectedSnapshot()),
        R"({"at":"2025-03-14T09:30:00Z","meetings":[{"allDay":false,"end":"2025-03-14T10:00:00Z","id":"m1","proposed":true,"start":"2025-03-14T09:30:00Z","sub":"","title":"Stand-up"}],"names":true,"sort":{"rows":[{"key":"c1","label":"Ana","place":"Gmail","suggest":{"id":"p1","name":"Atlas"}}],"total":7},"todos":[{"due":"2025-03-14T17:00:00Z","from":"Slack","id":"t1","project":"Atlas","timed":true,"title":"Send the deck"}],"todosOpen":5})");

    model::WidgetSnapshot bare;
    // One microsecond short of 09:30:01, which shows that the time is cut to the second and not
    // rounded.
    bare.at = kMorning + std::chrono::microseconds{999999}; // the fraction is dropped
    bare.todos = {{"t2", "Call \"Bo\"\n", std::nullopt, "Mail", std::nullopt, false}};
    bare.meetings = {{"m2", "Lunch", kMorning, std::nullopt, std::nullopt, true, false, "x"}};
    bare.sort.rows = {{"c2", "Ben", "Slack", std::nullopt}};
    EXPECT_EQ(
        model::encodeSnapshot(bare),
        R"({"at":"2025-03-14T09:30:00Z","meetings":[{"allDay":true,"id":"m2","proposed":false,"start":"2025-03-14T09:30:00Z","sub":"x","title":"Lunch"}],"names":false,"sort":{"rows":[{"key":"c2","label":"Ben","place":"Slack"}],"total":0},"todos":[{"from":"Mail","id":"t2","timed":false,"title":"Call \"Bo\"\n"}],"todosOpen":0})");

    // A default snapshot still writes its six keys, with empty lists and zero counts. Its instant
    // is the epoch.
    EXPECT_EQ(
        model::encodeSnapshot(model::WidgetSnapshot{}),
        R"({"at":"1970-01-01T00:00:00Z","meetings":[],"names":false,"sort":{"rows":[],"total":0},"todos":[],"todosOpen":0})");
}

TEST(EncodeSnapshot, RoundTripsToTheSameBytes) {
    auto first = model::encodeSnapshot(expectedSnapshot());
    ASSERT_TRUE(first);
    auto decoded = model::decodeSnapshot(*first);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, expectedSnapshot());
    // Encoding what was decoded gives identical bytes, so a written snapshot can be read and
    // written again without changing.
    EXPECT_EQ(model::encodeSnapshot(*decoded), first);

    // A document from the application, in its own key order and with extra keys, comes out in
    // our form and then stays put.
    auto fromApplication = model::decodeSnapshot(document(kTodo, kMeeting, kSort, R"(,"v":1)"));
    ASSERT_TRUE(fromApplication);
    // The +01:00 offset, the null project and the unknown key are gone after one pass, which makes
    // this document's encoding equal to that of the hand-built snapshot.
    EXPECT_EQ(model::encodeSnapshot(*fromApplication), first);
}

TEST(EncodeSnapshot, FailsOnAnInstantItCannotWrite) {
    auto s = expectedSnapshot();
    // Midnight at the start of the year 10000, the first instant past the last four-digit year. It
    // sits in an optional member, yet the whole encoding must fail and not merely omit the end.
    s.meetings[0].end = platform::Instant{std::chrono::sys_days{std::chrono::year{10000} / 1 / 1}};
    EXPECT_EQ(model::encodeSnapshot(s), std::nullopt);
}

// The one shared decoder serves threads that decode at the same time.
TEST(DecodeSnapshot, SharedDecoderServesConcurrentThreads) {
    // The second document differs in its to-dos and their count, so data that crossed from one
    // thread's decode to another's would show in the comparison.
    auto second = expectedSnapshot();
    second.todos.clear();
    second.todosOpen = 0;
    const std::string documents[] = {*model::encodeSnapshot(expectedSnapshot()),
                                     *model::encodeSnapshot(second)};
    const model::WidgetSnapshot expected[] = {expectedSnapshot(), second};
    // The threads only count mismatches here, and the one expectation is made after they have
    // finished.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // `t` is captured by value because the loop goes on changing it while the thread runs. The
        // rest is captured by reference and has to outlive the threads.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) {
                // Even and odd threads begin with different documents and switch on each pass, so
                // both kinds are likely to be in the decoder together throughout the 2000 decodes.
                int which = (t + i) % 2;
                if (model::decodeSnapshot(documents[which]) != expected[which]) {
                    ++wrong;
                }
            }
        });
    }
    for (auto& thread : threads) {
        // Joining comes before the count is read, so that it is final, and before the locals the
        // threads refer to go away. Destroying a thread that is still joinable would also end the
        // program.
        thread.join();
    }
    EXPECT_EQ(wrong.load(), 0);
}
