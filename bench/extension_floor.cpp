// An empty program linked with exactly the libraries the widget extension needs (ICU, GLib,
// libplist, libdbus, simdjson and the C++ runtime): the floor the extension's peak memory is
// measured against (scripts/bench-split). It does nothing, so all it holds is what loading
// those libraries costs.
int main() {
    return 0;
}
