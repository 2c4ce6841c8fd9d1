#include "widgets/model/action_codec.h"

#include "widgets/model/json_decoder.h"
#include "widgets/model/json_read.h"
#include "widgets/model/json_writer.h"
#include "widgets/model/rfc3339.h"

namespace {

using simdjson::dom::element;
namespace rd = json_read;

bool readAction(element value, WidgetAction& out) {
    simdjson::dom::object fields;
    if (value.get_object().get(fields) != simdjson::SUCCESS) {
        return false;
    }
    unsigned seen = 0;
    for (auto field : fields) {
        std::string_view key = field.key;
        if (key == "kind") {
            if (!rd::text(field.value, out.kind))
                return false;
            seen |= 1;
        } else if (key == "id") {
            if (!rd::text(field.value, out.id))
                return false;
            seen |= 2;
        } else if (key == "at") {
            if (!rd::instant(field.value, out.at))
                return false;
            seen |= 4;
        } else if (key == "project") {
            if (!rd::optional(field.value, out.project, rd::text))
                return false;
        }
    }
    return seen == 7;
}

} // namespace

std::optional<std::vector<WidgetAction>> decodeActions(std::string_view bytes) {
    return sharedJsonDecoder().decode(bytes,
                                      [](element root) -> std::optional<std::vector<WidgetAction>> {
                                          simdjson::dom::array items;
                                          if (root.get_array().get(items) != simdjson::SUCCESS) {
                                              return std::nullopt;
                                          }
                                          std::vector<WidgetAction> actions;
                                          actions.reserve(items.size());
                                          for (element item : items) {
                                              if (!readAction(item, actions.emplace_back())) {
                                                  return std::nullopt;
                                              }
                                          }
                                          return actions;
                                      });
}

std::optional<std::string> encodeActions(const std::vector<WidgetAction>& actions) {
    JsonWriter w;
    w.reserve(16 + 96 * actions.size());
    w.beginArray();
    for (const auto& action : actions) {
        auto at = formatInstant(action.at);
        if (!at) {
            return std::nullopt;
        }
        w.beginObject().key("at").string(*at).key("id").string(action.id);
        w.key("kind").string(action.kind);
        if (action.project) {
            w.key("project").string(*action.project);
        }
        w.endObject();
    }
    w.endArray();
    return w.take();
}
