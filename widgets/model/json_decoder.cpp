#include "widgets/model/json_decoder.h"

namespace model {

JsonDecoder& sharedJsonDecoder() {
    static JsonDecoder decoder; // thread-safe initialisation of a function-local static
    return decoder;
}

} // namespace model
