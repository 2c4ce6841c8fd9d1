#!/usr/bin/env bash
# `cmake --install` into a scratch DESTDIR lays out exactly the expected tree (kinds, modes,
# link targets), the installed unit and desktop entry name the installed programs and pass
# their validators, and the command links reach the programs in the bundle.
#
# usage: install_tree_test.sh CMAKE BUILD_DIR WITH_HOST(0|1)
set -euo pipefail
cmake=$1 build=$2 with_host=$3

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tavlin-install-tree.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# --- the tree under DESTDIR, for the prefix /usr -------------------------------------------
DESTDIR="$scratch/stage" "$cmake" --install "$build" --prefix /usr >"$scratch/install.log" ||
  { cat "$scratch/install.log"; exit 1; }

bundle=lib/tavlin/Tavlin.app/Contents
appex=$bundle/PlugIns/TavlinWidgets.appex/Contents
{
  cat <<EOF
d 755 usr
d 755 usr/bin
l 777 usr/bin/tavlin-serve -> ../$bundle/MacOS/tavlin-serve
d 755 usr/lib
d 755 usr/lib/systemd
d 755 usr/lib/systemd/user
f 644 usr/lib/systemd/user/app.tavlin.serve.service
d 755 usr/lib/tavlin
d 755 usr/lib/tavlin/Tavlin.app
d 755 usr/$bundle
d 755 usr/$bundle/MacOS
f 755 usr/$bundle/MacOS/tavlin-keyhelper
f 755 usr/$bundle/MacOS/tavlin-serve
d 755 usr/$bundle/PlugIns
d 755 usr/$bundle/PlugIns/TavlinWidgets.appex
d 755 usr/$appex
f 644 usr/$appex/Info.plist
d 755 usr/$appex/MacOS
f 755 usr/$appex/MacOS/TavlinWidgets
d 755 usr/share
d 755 usr/share/applications
f 644 usr/share/applications/app.tavlin.WidgetBoard.desktop
d 755 usr/share/icons
d 755 usr/share/icons/hicolor
d 755 usr/share/icons/hicolor/128x128
d 755 usr/share/icons/hicolor/128x128/apps
f 644 usr/share/icons/hicolor/128x128/apps/app.tavlin.WidgetBoard.png
d 755 usr/share/icons/hicolor/16x16
d 755 usr/share/icons/hicolor/16x16/apps
f 644 usr/share/icons/hicolor/16x16/apps/app.tavlin.WidgetBoard.png
d 755 usr/share/icons/hicolor/24x24
d 755 usr/share/icons/hicolor/24x24/apps
f 644 usr/share/icons/hicolor/24x24/apps/app.tavlin.WidgetBoard.png
d 755 usr/share/icons/hicolor/256x256
d 755 usr/share/icons/hicolor/256x256/apps
f 644 usr/share/icons/hicolor/256x256/apps/app.tavlin.WidgetBoard.png
d 755 usr/share/icons/hicolor/32x32
d 755 usr/share/icons/hicolor/32x32/apps
f 644 usr/share/icons/hicolor/32x32/apps/app.tavlin.WidgetBoard.png
d 755 usr/share/icons/hicolor/48x48
d 755 usr/share/icons/hicolor/48x48/apps
f 644 usr/share/icons/hicolor/48x48/apps/app.tavlin.WidgetBoard.png
d 755 usr/share/icons/hicolor/512x512
d 755 usr/share/icons/hicolor/512x512/apps
f 644 usr/share/icons/hicolor/512x512/apps/app.tavlin.WidgetBoard.png
d 755 usr/share/icons/hicolor/64x64
d 755 usr/share/icons/hicolor/64x64/apps
f 644 usr/share/icons/hicolor/64x64/apps/app.tavlin.WidgetBoard.png
d 755 usr/share/icons/hicolor/scalable
d 755 usr/share/icons/hicolor/scalable/apps
f 644 usr/share/icons/hicolor/scalable/apps/app.tavlin.WidgetBoard.svg
d 755 usr/share/man
d 755 usr/share/man/man1
f 644 usr/share/man/man1/tavlin-serve.1.gz
EOF
  if [ "$with_host" = 1 ]; then
    cat <<EOF
l 777 usr/bin/tavlin-widget-host -> ../$bundle/MacOS/tavlin-widget-host
f 755 usr/$bundle/MacOS/tavlin-widget-host
f 644 usr/share/man/man1/tavlin-widget-host.1.gz
EOF
  fi
} | LC_ALL=C sort -k3 >"$scratch/expected"
(cd "$scratch/stage" && find . -mindepth 1 -printf '%y %m %P\t%l\n') |
  sed -e 's/\t$//' -e 's/\t/ -> /' | LC_ALL=C sort -k3 >"$scratch/actual"
diff -u "$scratch/expected" "$scratch/actual" || fail "the installed tree differs (- expected, + installed)"

# Every link resolves, inside the staged tree, to the program of the same name in the bundle.
for link in "$scratch"/stage/usr/bin/*; do
  name=$(basename "$link")
  [ "$(readlink -f "$link")" = "$scratch/stage/usr/$bundle/MacOS/$name" ] ||
    fail "bin/$name does not reach the bundle's $name"
done

# The files that name installed paths name them without DESTDIR.
grep -qx "ExecStart=/usr/$bundle/MacOS/tavlin-serve" \
  "$scratch/stage/usr/lib/systemd/user/app.tavlin.serve.service" ||
  fail "the unit's ExecStart is not /usr/$bundle/MacOS/tavlin-serve"
grep -qx "Exec=/usr/bin/tavlin-widget-host board" \
  "$scratch/stage/usr/share/applications/app.tavlin.WidgetBoard.desktop" ||
  fail "the desktop entry's Exec is not /usr/bin/tavlin-widget-host board"
if grep -rq "$scratch" "$scratch/stage/usr/lib/systemd" "$scratch/stage/usr/share"; then
  fail "an installed text file names the DESTDIR"
fi

# --- a real prefix, given relative to the working folder -----------------------------------
(cd "$scratch" && "$cmake" --install "$build" --prefix prefix >/dev/null)
prefix="$scratch/prefix"
unit="$prefix/lib/systemd/user/app.tavlin.serve.service"
desktop="$prefix/share/applications/app.tavlin.WidgetBoard.desktop"
grep -qx "ExecStart=$prefix/$bundle/MacOS/tavlin-serve" "$unit" ||
  fail "with a relative prefix the unit's ExecStart is not the absolute installed path"
grep -qx "Exec=$prefix/bin/tavlin-widget-host board" "$desktop" ||
  fail "with a relative prefix the desktop entry's Exec is not the absolute installed path"

# systemd checks the unit as the user manager would load it, including that ExecStart is an
# executable; a warning fails the test as well as an error.
mkdir -m 0700 "$scratch/runtime"
if ! out=$(XDG_RUNTIME_DIR="$scratch/runtime" systemd-analyze --user verify "$unit" 2>&1) ||
  [ -n "$out" ]; then
  fail "systemd-analyze --user verify: $out"
fi
if ! out=$(desktop-file-validate "$desktop" 2>&1) || [ -n "$out" ]; then
  fail "desktop-file-validate: $out"
fi

# The launcher reached through its link on bin finds its bundle, which holds no service yet.
status=0
err=$(env -i HOME="$scratch/home" PATH=/usr/bin:/bin "$prefix/bin/tavlin-serve" 2>&1 >/dev/null) ||
  status=$?
[ "$status" = 78 ] && [ "$err" = "tavlin-serve: this copy of Tavlin has no service inside it" ] ||
  fail "bin/tavlin-serve without a service: status $status, '$err'"
[ ! -e "$scratch/home" ] || fail "tavlin-serve without a service created its home"

# The installed extension answers from its installed place.
"$prefix/$appex/MacOS/TavlinWidgets" widgets >"$scratch/widgets.json" ||
  fail "the installed TavlinWidgets widgets failed"
for kind in app.tavlin.todos app.tavlin.meetings app.tavlin.sort; do
  grep -q "\"$kind\"" "$scratch/widgets.json" || fail "TavlinWidgets widgets lacks $kind"
done

# A prefix the unit and the desktop entry could not name plainly is refused before anything
# is installed.
if "$cmake" --install "$build" --prefix "$scratch/with space" >"$scratch/refused.log" 2>&1; then
  fail "an install prefix with a space was taken"
fi
grep -q 'need a prefix' "$scratch/refused.log" || fail "no reason given for refusing the prefix"
[ ! -e "$scratch/with space" ] || fail "a refused install left files"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "install tree: as expected"
