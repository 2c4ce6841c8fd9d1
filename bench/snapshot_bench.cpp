// model::decodeSnapshot and model::encodeSnapshot of a large snapshot (about 650 KB), beside
// simdjson's own DOM parse of the same bytes: the floor that decoding cannot beat; and the
// same document refused at its last to-do, with the place and reason worked out.
#include "widgets/model/snapshot_codec.h"

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <string>

namespace {

using platform::instantFromSeconds;

// The modulus of each field mixes present and absent optional values in a fixed pattern, so every
// run encodes the same document. Some fields go together: a timed to-do has an index divisible by
// 4, so it also has a due instant and comes from Slack.
model::WidgetSnapshot largeSnapshot() {
    model::WidgetSnapshot s;
    s.at = instantFromSeconds(1741944600);
    s.names = true;
    const char* sources[] = {"Slack", "Gmail", "WhatsApp", "Mail"};
    for (int i = 0; i < 4000; ++i) {
        model::WidgetSnapshot::Todo t;
        t.id = "todo-" + std::to_string(100000 + i);
        // The quotes must be escaped in JSON and the dash is not ASCII, so each title takes the
        // string code off its plain path.
        t.title = "Follow up with the team about item " + std::to_string(i) + " — \"urgent\"";
        if (i % 3 != 0) {
            t.project = "Project " + std::to_string(i % 17);
        }
        t.from = sources[i % 4];
        if (i % 2 == 0) {
            // Only even indices get a due instant, so of 4000 to-dos the last with one is 3998;
            // BM_DecodeSnapshotRefused relies on that index.
            t.due = instantFromSeconds(1741944600 + 3600LL * i);
        }
        t.timed = i % 4 == 0;
        s.todos.push_back(std::move(t));
    }
    // Set apart from the list's length: 4711 open against 4000 listed, as with 812 against 300
    // rows below.
    s.todosOpen = 4711;
    for (int i = 0; i < 300; ++i) {
        model::WidgetSnapshot::Meeting m;
        m.id = "meeting-" + std::to_string(i);
        m.title = "Weekly sync " + std::to_string(i);
        m.start = instantFromSeconds(1741944600 + 1800LL * i);
        if (i % 2 == 0) {
            m.end = m.start + std::chrono::minutes{30};
        }
        if (i % 3 == 0) {
            m.project = "Project " + std::to_string(i % 17);
        }
        m.allDay = i % 10 == 0;
        m.proposed = i % 7 == 0;
        m.sub = i % 2 == 0 ? "Room 4.12" : "";
        s.meetings.push_back(std::move(m));
    }
    for (int i = 0; i < 300; ++i) {
        model::WidgetSnapshot::Sort::Row r;
        r.key = "chat-" + std::to_string(i);
        r.label = "Ana Lima and " + std::to_string(i % 9) + " others";
        r.place = sources[i % 4];
        if (i % 2 == 0) {
            r.suggest = model::WidgetSnapshot::Sort::Project{"p" + std::to_string(i % 17),
                                                             "Project " + std::to_string(i % 17)};
        }
        s.sort.rows.push_back(std::move(r));
    }
    s.sort.total = 812;
    return s;
}

// Built on the first call and then shared, so the benchmarks work on one and the same value.
const model::WidgetSnapshot& snapshot() {
    static const model::WidgetSnapshot s = largeSnapshot();
    return s;
}

// The result is dereferenced unchecked, so largeSnapshot() must stay encodable.
const std::string& bytes() {
    static const std::string b = *model::encodeSnapshot(snapshot());
    return b;
}

void BM_DecodeSnapshot(benchmark::State& state) {
    const std::string& json = bytes();
    // A decoding error also compares unequal to the snapshot, so this one check, made before
    // timing starts, covers both refusal and a changed value.
    if (model::decodeSnapshot(json) != snapshot()) {
        state.SkipWithError("the snapshot does not round-trip");
        return;
    }
    for (auto _ : state) {
        auto decoded = model::decodeSnapshot(json);
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(json.size()));
    state.counters["bytes"] = double(json.size());
}
BENCHMARK(BM_DecodeSnapshot);

// The large document with the last to-do's due instant broken: read to its end, then
// refused with "todos[3998].due: ...".
void BM_DecodeSnapshotRefused(benchmark::State& state) {
    std::string json = bytes();
    // The last match is the due of to-do 3998, since no key of that name follows the to-dos.
    const std::size_t due = json.rfind(R"("due":")");
    // The searched text is 7 characters long, so due + 7 is the first digit of the year. Four
    // characters replace four, which keeps the document's size and leaves the JSON well formed:
    // only the instant is bad.
    json.replace(due + 7, 4, "year");
    const auto refused = model::decodeSnapshot(json);
    // The first test must come first, because error() may be read only when there is no value.
    if (refused || refused.error().place != "todos[3998].due") {
        state.SkipWithError("the broken document is not refused at its last due");
        return;
    }
    for (auto _ : state) {
        auto decoded = model::decodeSnapshot(json);
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(json.size()));
}
BENCHMARK(BM_DecodeSnapshotRefused);

// simdjson's DOM parse alone, of padded bytes (no copy), with a parser kept between runs.
void BM_SimdjsonDomParse(benchmark::State& state) {
    simdjson::padded_string json(bytes());
    // The parser keeps its buffers from one parse to the next, so later iterations don't pay for
    // allocating them. Each root points into those buffers and is valid only until the next parse.
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        auto error = parser.parse(json).get(root);
        benchmark::DoNotOptimize(error);
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(json.size()));
}
BENCHMARK(BM_SimdjsonDomParse);

void BM_EncodeSnapshot(benchmark::State& state) {
    std::size_t size = 0;
    for (auto _ : state) {
        auto encoded = model::encodeSnapshot(snapshot());
        size = encoded->size();
        benchmark::DoNotOptimize(encoded);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(size));
}
BENCHMARK(BM_EncodeSnapshot);

} // namespace
