// Any snapshot that decodes, drawn by every widget in a family and at a moment both taken
// from the input, in one of a few time zones: building the element tree never crashes, its
// text and JSON forms are made, the JSON is well-formed, and the timeline around that moment
// keeps its shape.
//
// Input: a byte choosing the family, the zone and how the moment is found, eight bytes for
// the moment, then the snapshot file.

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_target.h"
#include "widgets/elements/element_dump.h"
#include "widgets/elements/element_json.h"
#include "widgets/model/rfc3339.h"
#include "widgets/model/snapshot_codec.h"
#include "widgets/timeline/timeline.h"
#include "widgets/views/widget_bundle.h"

#include <simdjson.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

using std::chrono::seconds;

constexpr std::array<WidgetFamily, 3> families{
    WidgetFamily::systemSmall, WidgetFamily::systemMedium, WidgetFamily::systemLarge};
// UTC, zones with summer time both sides of the equator, and the odd offsets.
constexpr std::array<const char*, 6> zones{"UTC",
                                           "Europe/Berlin",
                                           "America/New_York",
                                           "Australia/Lord_Howe",
                                           "Asia/Kathmandu",
                                           "Pacific/Chatham"};

// The moments a command line can name: the instants the RFC 3339 form can hold.
const platform::Instant earliest = *model::parseInstant("0000-01-01T00:00:00Z");
const platform::Instant latest = *model::parseInstant("9999-12-31T23:59:59Z");

void useZone(const char* zone) {
    static const char* current = nullptr;
    if (current != zone) {
        ::setenv("TZ", zone, 1);
        current = zone;
    }
}

// Half the inputs look near the snapshot's own instants (its first meeting, or its `at`),
// where the views' day and countdown rules change; the rest anywhere in the years 0000-9999.
platform::Instant momentFor(std::uint8_t how, std::uint64_t bits,
                            const model::WidgetSnapshot& snap) {
    auto span = std::chrono::duration_cast<std::chrono::microseconds>(latest - earliest).count();
    if ((how & 1) == 0) {
        return earliest + std::chrono::microseconds(
                              static_cast<long long>(bits % static_cast<std::uint64_t>(span + 1)));
    }
    platform::Instant base =
        snap.meetings.empty() || (how & 2) ? snap.at : snap.meetings.front().start;
    // Within about three days either side, to the second.
    auto offset = seconds(static_cast<std::int64_t>(bits % 518400) - 259200);
    platform::Instant moment = base + offset;
    return moment < earliest ? earliest : moment > latest ? latest : moment;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    std::uint8_t choice = input.byte();
    std::uint64_t bits = input.u64();
    auto decoded = model::decodeSnapshot(input.rest());
    if (!decoded) {
        return 0;
    }
    const std::optional<model::WidgetSnapshot> snap = std::move(decoded).value();

    WidgetFamily family = families[choice % families.size()];
    useZone(zones[(choice / 3) % zones.size()]);
    timeline::Entry entry{momentFor(static_cast<std::uint8_t>(choice / 18), bits, *snap), *snap};

    static simdjson::dom::parser json;
    for (const views::WidgetDescription& widget : views::TavlinWidgetBundle()) {
        if (!widget.supports(family)) {
            continue;
        }
        views::WidgetTree tree = widget.view(entry, family);
        FUZZ_CHECK(!views::dumpWidgetTree(tree).empty());
        std::string text = views::widgetTreeJSON(tree);
        simdjson::dom::element root;
        FUZZ_CHECK(json.parse(text).get(root) == simdjson::SUCCESS);
        FUZZ_CHECK(root.is_object());
    }

    timeline::Timeline timeline = timeline::buildTimeline(snap, entry.date);
    FUZZ_CHECK(!timeline.entries.empty() &&
               timeline.entries.size() <= timeline::maxTimelineEntries);
    FUZZ_CHECK(timeline.entries.front().date == entry.date);
    for (std::size_t i = 0; i < timeline.entries.size(); ++i) {
        FUZZ_CHECK(timeline.entries[i].snap == snap);
        if (i > 0) {
            FUZZ_CHECK(timeline.entries[i - 1].date < timeline.entries[i].date);
        }
    }
    return 0;
}
