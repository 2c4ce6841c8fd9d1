#include "widgets/model/json_decoder.h"

JsonDecoder& sharedJsonDecoder() {
    static JsonDecoder decoder; // thread-safe initialisation of a function-local static
    return decoder;
}
