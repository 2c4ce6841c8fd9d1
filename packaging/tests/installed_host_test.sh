#!/usr/bin/env bash
# The installed widget host, started by its link on P/bin, runs the installed extension from
# the bundle's PlugIns and draws the sample: a PNG of the widget's size. Without the installed
# extension it cannot draw.
#
# usage: installed_host_test.sh CMAKE BUILD_DIR
set -euo pipefail
cmake=$1 build=$2

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tavlin-installed-host.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

"$cmake" --install "$build" --prefix "$scratch/prefix" >/dev/null
host="$scratch/prefix/bin/tavlin-widget-host"
appex="$scratch/prefix/lib/tavlin/Tavlin.app/Contents/PlugIns/TavlinWidgets.appex"

# Width and height of a PNG, from its header chunk.
png_size() {
  [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || return 1
  echo "$(od -An -j16 -N4 -tu1 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4}')x$(
    od -An -j20 -N4 -tu1 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4}')"
}

environment=(HOME="$scratch/home" PATH=/usr/bin:/bin LANG=C.UTF-8 TZ=UTC)
for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
  [ -z "${!name:-}" ] || environment+=("$name=${!name}")
done
render() { # FAMILY SCALE OUT
  (cd "$scratch" && env -i "${environment[@]}" "$host" render --sample \
    --now 2026-05-06T08:20:00Z --kind app.tavlin.todos --family "$1" --scale "$2" --out "$3")
}

for row in "small 1 170x170" "medium 2 728x340" "large 1 364x382"; do
  read -r family scale size <<<"$row"
  out="$scratch/todos-$family.png"
  if ! render "$family" "$scale" "$out" 2>"$scratch/err"; then
    fail "render $family at scale $scale: $(cat "$scratch/err")"
  elif [ "$(png_size "$out" || echo none)" != "$size" ]; then
    fail "render $family at scale $scale gave $(png_size "$out" || echo 'no PNG'), not $size"
  fi
done

# With the installed extension moved away, the host has nothing to ask.
mv "$appex" "$scratch/moved.appex"
if render small 1 "$scratch/none.png" 2>/dev/null; then
  fail "the host drew without the installed extension"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "installed host: drew the sample with the installed extension"
