/*
 * Reads the snapshot through the shared reader in its json_read::Traced form; a failed read
 * discards the partly filled snapshot.
 */
#include "widgets/model/snapshot_codec_reading.h"

namespace model::snapshot_reading {

std::optional<WidgetSnapshot> readTraced(simdjson::dom::element root) {
    WidgetSnapshot snapshot;
    if (!readSnapshot<json_read::Traced>(root, snapshot)) {
        return std::nullopt;
    }
    return snapshot;
}

} // namespace model::snapshot_reading
