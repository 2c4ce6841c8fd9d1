#pragma once

#include <cassert>
#include <optional>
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
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    // The value, or `otherwise` when there is a failure.
    template <typename U> T value_or(U&& otherwise) const& {
        return ok() ? value() : static_cast<T>(std::forward<U>(otherwise));
    }

    const E& error() const {
        assert(!ok());
        return std::get<1>(state_);
    }
    // The failure, ready to be returned from a function with another value type.
    Err<E> failure() const { return Err<E>{error()}; }

    bool operator==(const Result&) const = default;

private:
    std::variant<T, E> state_;
};

// Success with nothing to give, or a failure.
template <typename E> class [[nodiscard]] Result<void, E> {
public:
    Result() = default;
    template <typename F> Result(Err<F> failure) : error_(std::move(failure.error)) {}

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }

    const E& error() const {
        assert(!ok());
        return *error_;
    }
    Err<E> failure() const { return Err<E>{error()}; }

    bool operator==(const Result&) const = default;

private:
    std::optional<E> error_;
};

} // namespace platform

// Returns the failure of `result` (any Result) from the calling function when there is one,
// so that a function passes on what went wrong below it in one line.
#define TAVLIN_RETURN_IF_ERROR(result)                                                             \
    do {                                                                                           \
        if (const auto& tavlin_result_ = (result); !tavlin_result_.ok())                           \
            return tavlin_result_.failure();                                                       \
    } while (false)
