/*
 * Turns the queue of taps into JSON text and back. Reading goes through the shared decoder, which
 * hands the root element to a callback that fills one action per array item; writing walks the
 * actions in order into a single writer. Both directions are all or nothing: one bad item or
 * instant yields no result at all.
 */
#include "widgets/model/action_codec.h"

#include "platform/json_writer.h"
#include "widgets/model/json_decoder.h"
#include "widgets/model/json_read.h"
#include "widgets/model/rfc3339.h"

namespace model {

namespace {

using simdjson::dom::element;
namespace rd = json_read;
using rd::kRead;
using rd::optional;
using rd::readObject;
using rd::required;

// The number passed to `required` below is the key's position in this list, so the two must change
// together. `project` is not listed because an action may lack it.
constexpr std::string_view kActionKeys[] = {"kind", "id", "at"};

template <typename Mode> bool readAction(element value, WidgetAction& out) {
    return readObject<Mode>(value, kActionKeys, [&](std::string_view key, element v) {
        if (key == "kind") {
            return required(rd::text<Mode>(v, out.kind), 0);
        }
        if (key == "id") {
            return required(rd::text<Mode>(v, out.id), 1);
        }
        if (key == "at") {
            return required(rd::instant<Mode>(v, out.at), 2);
        }
        if (key == "project") {
            return optional(rd::optional(v, out.project, rd::text<Mode>));
        }
        return kRead;
    });
}

} // namespace

std::optional<std::vector<WidgetAction>> decodeActions(std::string_view bytes) {
    auto decoded = sharedJsonDecoder().decode(
        bytes, [](element root, auto mode) -> std::optional<std::vector<WidgetAction>> {
            simdjson::dom::array items;
            if (root.get_array().get(items) != simdjson::SUCCESS) {
                return std::nullopt;
            }
            std::vector<WidgetAction> actions;
            actions.reserve(items.size());
            for (element item : items) {
                // The action is built in place at the vector's end; a half-filled one is never
                // seen, since failure discards the whole vector.
                if (!readAction<decltype(mode)>(item, actions.emplace_back())) {
                    return std::nullopt;
                }
            }
            return actions;
        });
    // The queue's reader keeps no reason: a queue that does not read is started afresh.
    if (!decoded) {
        return std::nullopt;
    }
    return std::move(decoded).value();
}

std::optional<std::string> encodeActions(const std::vector<WidgetAction>& actions) {
    JsonWriter w;
    // A size estimate, not a limit: 50 actions reserve 16 + 96 * 50 = 4816 bytes.
    w.reserve(16 + 96 * actions.size());
    w.beginArray();
    for (const auto& action : actions) {
        auto at = formatInstant(action.at);
        if (!at) {
            return std::nullopt;
        }
        w.beginObject().key("at").string(*at).key("id").string(action.id);
        w.key("kind").string(action.kind);
        // Tests presence, not content: an empty project name is still written.
        if (action.project) {
            w.key("project").string(*action.project);
        }
        w.endObject();
    }
    w.endArray();
    return w.take();
}

} // namespace model
