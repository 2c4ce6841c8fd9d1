#!/usr/bin/env bash
# The Debian package, round trip on this machine: build it with CPack from the default build,
# check it with lintian (errors fail), install it with dpkg -i, run the installed programs
# from their installed places, remove and purge it, and check that nothing is left behind.
# Needs root; without it, says so and does nothing. .ci/run runs it after `make test`.
#
# usage: packaging/tests/package_round_trip.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
package=tavlin-companions
exec </dev/null

if [ "$(id -u)" -ne 0 ]; then
  echo "package round trip: skipped, dpkg -i and -r need root"
  exit 0
fi
if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q ' installed$'; then
  echo "package round trip: skipped, $package is installed on this machine and is left alone"
  exit 0
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tavlin-package.XXXXXX")
installed=0
cleanup() {
  if [ "$installed" = 1 ]; then
    dpkg --purge "$package" >/dev/null 2>&1 || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# --- build and lint -------------------------------------------------------------------------
rm -f "$build"/package/*.deb
cmake --build "$build" --target package >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; exit 1; }
debs=("$build"/package/"$package"_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: no package was made" >&2; exit 1; }
deb=${debs[0]}
echo "package: $deb"
dpkg-deb --field "$deb" Package Version Architecture Depends Recommends

# lintian warns that it runs as root here; that line is not a finding.
status=0
lintian --pedantic --fail-on error "$deb" >"$scratch/lintian" 2>&1 || status=$?
grep -v '^running with root privileges' "$scratch/lintian" || true
[ "$status" = 0 ] || fail "lintian found errors (status $status)"
# Built like Debian's own packages: every hardening flag, no compiler notes (even the tags
# lintian shows only with --display-info).
lintian --pedantic --display-info --tags hardening-no-bindnow,hardening-no-fortify-functions,hardening-no-pie,hardening-no-relro,binary-has-unneeded-section \
  "$deb" 2>/dev/null >"$scratch/lintian-build" || true
if [ -s "$scratch/lintian-build" ]; then
  cat "$scratch/lintian-build"
  fail "the programs are not built with Debian's hardening flags, or carry .comment"
fi

# Every dependency is a package this machine's archive offers (where apt knows an archive).
if apt-cache stats >/dev/null 2>&1 && [ -n "$(apt-cache policy fonts-inter | sed -n 's/ *Candidate: //p')" ]; then
  for dependency in $(dpkg-deb --field "$deb" Depends | tr ',|' '\n\n' | sed 's/(.*//; s/ //g'); do
    candidate=$(apt-cache policy "$dependency" | sed -n 's/ *Candidate: //p')
    [ -n "$candidate" ] && [ "$candidate" != "(none)" ] ||
      fail "dependency $dependency is in no archive apt knows"
  done
else
  echo "package round trip: apt knows no archive here; dependencies not looked up"
fi

# --- what the package may touch, before ---------------------------------------------------
places=(/usr/lib/tavlin /usr/bin /usr/lib/systemd/user /usr/share/applications
  /usr/share/icons/hicolor/*/apps /usr/share/man/man1 /usr/share/doc/"$package" /etc/systemd/user /var/lib/dpkg/info)
snapshot() {
  for place in "${places[@]}"; do
    [ -e "$place" ] || continue
    find "$place" -maxdepth 1 -printf '%p %y %m %l\n'
  done | LC_ALL=C sort
}
snapshot >"$scratch/before"
# The package's own paths, and which of them (shared folders such as /usr/bin) exist already.
dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's|^\./|/|; s|/$||' | grep -v '^$' >"$scratch/paths"
while read -r path; do
  [ -e "$path" ] || [ -L "$path" ] && echo "$path"
done <"$scratch/paths" >"$scratch/existing"

# --- install ------------------------------------------------------------------------------
installed=1
dpkg -i "$deb" >"$scratch/dpkg-i.log" 2>&1 || { cat "$scratch/dpkg-i.log"; fail "dpkg -i failed"; }
dpkg-query -W -f='${Status}\n' "$package" | grep -qx 'install ok installed' ||
  fail "dpkg does not have $package installed"

contents=/usr/lib/tavlin/Tavlin.app/Contents
appex=$contents/PlugIns/TavlinWidgets.appex/Contents
"$appex/MacOS/TavlinWidgets" widgets >"$scratch/widgets.json" 2>"$scratch/widgets.err" ||
  fail "the installed TavlinWidgets widgets failed: $(cat "$scratch/widgets.err")"
for kind in app.tavlin.todos app.tavlin.meetings app.tavlin.sort; do
  grep -q "\"$kind\"" "$scratch/widgets.json" || fail "TavlinWidgets widgets lacks $kind"
done
echo "installed TavlinWidgets widgets: $(wc -c <"$scratch/widgets.json") bytes of JSON, 3 kinds"

status=0
err=$(env -i HOME="$scratch/home" PATH=/usr/bin:/bin tavlin-serve 2>&1 >/dev/null) || status=$?
[ "$status" = 78 ] && [ "$err" = "tavlin-serve: this copy of Tavlin has no service inside it" ] ||
  fail "tavlin-serve on PATH, without a service: status $status, '$err'"

if [ -e /usr/bin/tavlin-widget-host ]; then
  env -i HOME="$scratch/home" PATH=/usr/bin:/bin tavlin-widget-host render --sample \
    --kind app.tavlin.todos --family medium --scale 1 --out "$scratch/todos.png" \
    2>"$scratch/render.err" || fail "tavlin-widget-host render failed: $(cat "$scratch/render.err")"
  [ "$(head -c 8 "$scratch/todos.png" 2>/dev/null | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] ||
    fail "tavlin-widget-host render made no PNG"
  echo "installed tavlin-widget-host render --sample: $(wc -c <"$scratch/todos.png") bytes of PNG"
fi

mkdir -m 0700 "$scratch/runtime"
out=$(XDG_RUNTIME_DIR="$scratch/runtime" systemd-analyze --user verify \
  /usr/lib/systemd/user/app.tavlin.serve.service 2>&1) && [ -z "$out" ] ||
  fail "systemd-analyze --user verify: $out"
out=$(desktop-file-validate /usr/share/applications/app.tavlin.WidgetBoard.desktop 2>&1) &&
  [ -z "$out" ] || fail "desktop-file-validate: $out"

# --- remove, purge, and nothing is left ---------------------------------------------------
dpkg -r "$package" >"$scratch/dpkg-r.log" 2>&1 || { cat "$scratch/dpkg-r.log"; fail "dpkg -r failed"; }
dpkg --purge "$package" >"$scratch/dpkg-p.log" 2>&1 || { cat "$scratch/dpkg-p.log"; fail "dpkg --purge failed"; }
installed=0
state=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
case "$state" in
  "" | "unknown ok not-installed") ;;
  *) fail "dpkg still knows $package: $state" ;;
esac
snapshot >"$scratch/after"
diff -u "$scratch/before" "$scratch/after" || fail "the machine differs after the purge (- before, + after)"
while read -r path; do
  if [ -e "$path" ] || [ -L "$path" ]; then
    grep -qxF "$path" "$scratch/existing" || fail "left behind: $path"
  fi
done <"$scratch/paths"

if [ "$failures" -ne 0 ]; then
  echo "package round trip: $failures failure(s)" >&2
  exit 1
fi
echo "package round trip: built, lintian without errors, installed, ran, removed, nothing left"
