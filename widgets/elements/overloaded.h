#pragma once

#include <concepts>

// Visiting a variant with one handler per alternative: std::visit(Overloaded{...}, v) does
// not compile while an alternative has no handler, so a new kind cannot slip through a
// fall-through branch.
namespace views {

template <typename... Handlers> struct Overloaded : Handlers... { using Handlers::operator()...; };
template <typename... Handlers> Overloaded(Handlers...) -> Overloaded<Handlers...>;

// For one handler shared by several named alternatives:
// [&]<typename T>(const T& node) requires OneOf<T, A, B> { ... }
template <typename T, typename... Alternatives>
concept OneOf = (std::same_as<T, Alternatives> || ...);

} // namespace views
