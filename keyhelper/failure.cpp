/*
 * Turns a Failure into its short text form, in which the status number appears for keychain
 * failures alone.
 */
#include "keyhelper/failure.h"

namespace KeyHelper {

std::string text(const Failure& failure) {
    switch (failure.kind) {
    case Failure::Case::keychain:
        return "keychain(" + std::to_string(failure.status) + ")";
    case Failure::Case::notFound:
        return "notFound";
    case Failure::Case::badKey:
        return "badKey";
    }
    // A `kind` outside the three enumerators ends here and reads as a keychain failure.
    return "keychain(" + std::to_string(failure.status) + ")";
}

} // namespace KeyHelper
