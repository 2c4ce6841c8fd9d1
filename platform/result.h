#pragma once

#include <cassert>
#include <utility>
#include <variant>

namespace platform {

// Wraps a failure so that Result can be built from either side without ambiguity.
template <typename E> struct Err { E error; };
template <typename E> Err(E) -> Err<E>;

// A value or a failure; no exceptions cross a module.
template <typename T, typename E> class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    template <typename F>
    Result(Err<F> failure) : state_(std::in_place_index<1>, std::move(failure.error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        assert(ok());
        return std::get<0>(state_);
    }
    const T& value() const& {
        assert(ok());
        return std::get<0>(state_);
    }
    T&& value() && {
        assert(ok());
        return std::get<0>(std::move(state_));
    }
    const E& error() const {
        assert(!ok());
        return std::get<1>(state_);
    }

    bool operator==(const Result&) const = default;

private:
    std::variant<T, E> state_;
};

} // namespace platform
