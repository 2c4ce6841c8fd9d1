#include "widgets/model/json_decoder.h"

namespace model {

JsonDecoder& sharedJsonDecoder() {
    static JsonDecoder decoder; // thread-safe initialisation of a function-local static
    return decoder;
}

DecodeFailure JsonDecoder::notJson(simdjson::error_code error) {
    return DecodeFailure{"", std::string("not JSON: ") + simdjson::error_message(error)};
}

} // namespace model
