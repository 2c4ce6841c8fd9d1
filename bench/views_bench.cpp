// Building each widget's element tree from one entry: for the sample snapshot, and for a
// snapshot with long lists (up to 10,000 to-dos, 1,000 meetings and 1,000 chat rows). A view
// reads only the prefix of a list that it shows, except where a rule needs the whole list
// (the meetings of the day are counted, and the to-dos view's late summary looks at every
// to-do), so the times should stay flat as the lists grow beyond what those rules read.

#include "platform/date_format.h"
#include "widgets/timeline/sample_snapshot.h"
#include "widgets/views/meetings_labels.h"
#include "widgets/views/widget_bundle.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

using namespace std::chrono_literals;

// 10:00 in New York on Wednesday 30 December 2026.
const platform::Instant kNow = platform::instantFromSeconds(1798642800);

// Every run formats in the same zone and locale.
const bool kEnvironment = [] {
    ::setenv("TZ", "America/New_York", 1);
    ::setenv("LC_ALL", "en_US.UTF-8", 1);
    return true;
}();

// `todos` to-dos (a third late, a third due later, a third without a date), `meetings`
// meetings every 10 minutes from an hour ago (so the first few dozen fall today, the rest on
// later days), and `rows` chats, half with a suggested project.
model::WidgetSnapshot longLists(int todos, int meetings, int rows) {
    model::WidgetSnapshot snap = timeline::sampleSnapshot(kNow);
    snap.todos.clear();
    snap.meetings.clear();
    snap.sort.rows.clear();
    const char* projects[] = {"Kestrel", "Lantern", "Harbour", "Orchid"};
    for (int i = 0; i < todos; ++i) {
        model::WidgetSnapshot::Todo t;
        t.id = "todo-" + std::to_string(i);
        t.title = "Follow up on the quarterly report, part " + std::to_string(i);
        if (i % 4 != 3) {
            t.project = projects[i % 4];
        }
        t.from = i % 2 ? "Slack" : "Gmail";
        if (i % 3 == 0) {
            t.due = kNow - std::chrono::hours{1 + i % 72};
        } else if (i % 3 == 1) {
            t.due = kNow + std::chrono::hours{1 + i % 200};
        }
        t.timed = i % 2 == 0;
        snap.todos.push_back(std::move(t));
    }
    snap.todosOpen = todos;
    for (int i = 0; i < meetings; ++i) {
        model::WidgetSnapshot::Meeting m;
        m.id = "meeting-" + std::to_string(i);
        m.title = "Weekly sync with the design team #" + std::to_string(i);
        m.start = kNow - 1h + std::chrono::minutes{10 * i};
        if (i % 5 != 4) {
            m.end = m.start + 45min;
        }
        if (i % 3 != 2) {
            m.project = projects[i % 4];
        }
        m.proposed = i % 7 == 0;
        m.sub = i % 2 ? "Room 4 and online" : "";
        snap.meetings.push_back(std::move(m));
    }
    for (int i = 0; i < rows; ++i) {
        model::WidgetSnapshot::Sort::Row r;
        r.key = "chat-" + std::to_string(i);
        r.label = "Chat with the supplier " + std::to_string(i);
        r.place = i % 2 ? "WhatsApp" : "Slack";
        if (i % 2 == 0) {
            r.suggest =
                model::WidgetSnapshot::Sort::Project{"p" + std::to_string(i % 4), projects[i % 4]};
        }
        snap.sort.rows.push_back(std::move(r));
    }
    snap.sort.total = rows;
    return snap;
}

void buildView(benchmark::State& state, const views::WidgetDescription* widget, WidgetFamily family,
               const timeline::Entry& entry) {
    for (auto _ : state) {
        views::WidgetTree tree = widget->view(entry, family);
        benchmark::DoNotOptimize(tree);
    }
}

// Every kind in every family, for the sample and for the long lists; then each view with one
// list growing from 10 to its full length, the other lists empty.
const bool kRegistered = [] {
    static const timeline::Entry sample{kNow, timeline::sampleSnapshot(kNow)};
    static const timeline::Entry full{kNow, longLists(10000, 1000, 1000)};
    for (const views::WidgetDescription& widget : views::TavlinWidgetBundle()) {
        for (WidgetFamily family : widget.families) {
            const std::string name =
                std::string(widget.name) + "/" + std::string(familyName(family));
            benchmark::RegisterBenchmark(("BM_Sample/" + name).c_str(), buildView, &widget, family,
                                         std::cref(sample));
            benchmark::RegisterBenchmark(("BM_LongLists/" + name).c_str(), buildView, &widget,
                                         family, std::cref(full));
        }
    }
    static std::vector<timeline::Entry> growing;
    growing.reserve(64);
    struct Series {
        const char* kind;
        int longest;
        int todos;
        int meetings;
        int rows;
    };
    const Series series[] = {
        {"app.tavlin.todos", 10000, 1, 0, 0},
        {"app.tavlin.meetings", 1000, 0, 1, 0},
        {"app.tavlin.sort", 1000, 0, 0, 1},
    };
    for (const Series& s : series) {
        const views::WidgetDescription* widget = views::widgetOfKind(s.kind);
        for (int n = 10; n <= s.longest; n *= 10) {
            growing.push_back(
                timeline::Entry{kNow, longLists(s.todos * n, s.meetings * n, s.rows * n)});
            for (WidgetFamily family : widget->families) {
                const std::string name = std::string(widget->name) + "/" +
                                         std::string(familyName(family)) + "/" + std::to_string(n);
                benchmark::RegisterBenchmark(("BM_Growing/" + name).c_str(), buildView, widget,
                                             family, std::cref(growing.back()));
            }
        }
    }
    return kEnvironment;
}();

// The parts of the meetings view: choosing its meetings (one pass over the list, the only
// part that reads all of it, plus the day's bounds from the calendar) and its date labels.
void BM_SelectMeetings(benchmark::State& state) {
    const model::WidgetSnapshot snap = longLists(0, static_cast<int>(state.range(0)), 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(meetings::selectMeetings(snap.meetings, kNow));
    }
}
BENCHMARK(BM_SelectMeetings)->Arg(10)->Arg(1000);

void BM_ShortTime(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::shortTime(kNow));
    }
}
BENCHMARK(BM_ShortTime);

void BM_AbbreviatedWeekday(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::abbreviatedWeekday(kNow));
    }
}
BENCHMARK(BM_AbbreviatedWeekday);

} // namespace
