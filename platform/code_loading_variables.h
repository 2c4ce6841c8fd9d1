#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// Environment variables with which a process can be made to load code it was not built with.
// The key helper refuses a caller that has any of them; the launcher takes Node's and
// OpenSSL's out before it starts the service's Node (the dynamic loader's it passes on).
namespace platform {

// Node's: options (which may name code to preload, a loader or an inspector), module folders,
// the REPL's module and a loader hook; and the two that keep a symbolic link's own path for
// the modules Node loads and for its main script, so that a link to the genuine script in a
// folder of one's own has Node find "./lib.js" and node_modules in that folder. Every other
// variable the service's Node reads (its manual lists them) changes no code it loads; the
// README says why for each.
inline constexpr std::array<std::string_view, 6> nodeCodeLoadingVariables{
    "NODE_OPTIONS",
    "NODE_PATH",
    "NODE_REPL_EXTERNAL_MODULE",
    "NODE_LOADER",
    "NODE_PRESERVE_SYMLINKS",
    "NODE_PRESERVE_SYMLINKS_MAIN"};
// The OpenSSL inside Node reads a configuration file at start that can load a shared object,
// and finds its provider modules and engines through these.
inline constexpr std::array<std::string_view, 3> opensslCodeLoadingVariables{
    "OPENSSL_CONF", "OPENSSL_MODULES", "OPENSSL_ENGINES"};
// The dynamic loader's preloads and library folders, and its auditing interface.
inline constexpr std::array<std::string_view, 2> dynamicLoaderVariables{"LD_PRELOAD",
                                                                        "LD_LIBRARY_PATH"};
inline constexpr std::array<std::string_view, 1> dynamicLoaderAuditVariables{"LD_AUDIT"};

// `a` followed by `b`.
template <std::size_t N, std::size_t M>
constexpr std::array<std::string_view, N + M> joined(const std::array<std::string_view, N>& a,
                                                     const std::array<std::string_view, M>& b) {
    std::array<std::string_view, N + M> all{};
    for (std::size_t i = 0; i < N; ++i) {
        all[i] = a[i];
    }
    for (std::size_t i = 0; i < M; ++i) {
        all[N + i] = b[i];
    }
    return all;
}

} // namespace platform
