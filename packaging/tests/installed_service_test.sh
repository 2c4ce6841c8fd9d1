#!/usr/bin/env bash
# The installed service side end to end: an install into a scratch prefix, the machine's Node
# placed as the bundle's Resources/node with a cli.js beside it (what the application's
# packaging adds), then the unit's ExecStart run on a private session bus with an unlocked
# gnome-keyring holding a key. The launcher must start that Node on cli.js with "serve" and
# the log in the service home; the service's own direct child, the installed key helper,
# must answer `get` with the key.
#
# usage: installed_service_test.sh CMAKE BUILD_DIR
set -euo pipefail
cmake=$1 build=$2

node=$(command -v node || command -v nodejs || true)
[ -n "$node" ] || { echo "FAIL: no Node on this machine" >&2; exit 1; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tavlin-installed-service.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

"$cmake" --install "$build" --prefix "$scratch/prefix" >/dev/null
contents="$scratch/prefix/lib/tavlin/Tavlin.app/Contents"
unit="$scratch/prefix/lib/systemd/user/app.tavlin.serve.service"

# The application's parts: the bundle's Node is a second name for the machine's Node (a copy
# where linking across folders is not possible).
mkdir -p "$contents/Resources/core/dist"
ln "$(readlink -f "$node")" "$contents/Resources/node" 2>/dev/null ||
  cp "$(readlink -f "$node")" "$contents/Resources/node"
cat >"$contents/Resources/core/dist/cli.js" <<'EOF'
// Stands in for the service: says what it was started with (to its log), asks the bundle's
// key helper for the key as its direct child, and writes down what the helper gave.
const { spawn } = require('child_process');
const fs = require('fs');
const path = require('path');
const helper = path.join(__dirname, '..', '..', '..', 'MacOS', 'tavlin-keyhelper');
console.log('service arguments: ' + JSON.stringify(process.argv.slice(2)));
console.error('service home: ' + process.env.TAVLIN_HOME);
const child = spawn(helper, ['get'], { stdio: ['ignore', 'pipe', 'pipe'] });
const out = [], err = [];
child.stdout.on('data', (d) => out.push(d));
child.stderr.on('data', (d) => err.push(d));
child.on('close', (code) => {
  fs.writeFileSync(path.join(__dirname, 'report.json'), JSON.stringify({
    status: code, out: Buffer.concat(out).toString(), err: Buffer.concat(err).toString() }));
});
EOF

exec_start=$(sed -n 's/^ExecStart=//p' "$unit")
[ "$exec_start" = "$contents/MacOS/tavlin-serve" ] || fail "ExecStart is '$exec_start'"

home="$scratch/home"
mkdir -m 0700 "$scratch/runtime"
mkdir "$home"
# A key the keyring holds before the service starts; a test value, not a secret.
key=0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef
environment=(HOME="$home" PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$scratch/runtime" KEY="$key")
for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
  [ -z "${!name:-}" ] || environment+=("$name=${!name}")
done

status=0
(cd "$scratch" && env -i "${environment[@]}" dbus-run-session -- sh -c '
  printf test | gnome-keyring-daemon --unlock --components=secrets >/dev/null &&
    printf %s "$KEY" |
    secret-tool store --label="Tavlin memory key" service app.tavlin.db account tavlin-helper &&
    exec "$0"' "$exec_start") >"$scratch/out" 2>"$scratch/err" </dev/null || status=$?
[ "$status" = 0 ] || fail "the service ended with status $status: $(cat "$scratch/err")"

log="$home/.tavlin/serve.log"
if [ ! -f "$log" ]; then
  fail "no serve.log in the service home"
else
  grep -qx 'service arguments: \["serve"\]' "$log" || fail "the log lacks the service's arguments"
  grep -qx "service home: $home/.tavlin" "$log" || fail "the log lacks TAVLIN_HOME"
  [ "$(stat -c %a "$log")" = 600 ] || fail "serve.log has mode $(stat -c %a "$log")"
  [ "$(stat -c %a "$home/.tavlin")" = 700 ] || fail "the home has mode $(stat -c %a "$home/.tavlin")"
fi
# Node's output went to the log, not to where the launcher was started.
[ ! -s "$scratch/out" ] || fail "output outside the log: $(cat "$scratch/out")"

report="$contents/Resources/core/dist/report.json"
if [ ! -f "$report" ]; then
  fail "the service wrote no report; its log: $(cat "$log" 2>/dev/null)"
else
  expected=$(printf '{"status":0,"out":"%s\\n","err":""}' "$key")
  [ "$(cat "$report")" = "$expected" ] || fail "the key helper under the service gave $(cat "$report")"
fi

# Run by anything but the bundle's Node, the installed helper refuses.
status=0
err=$(env -i HOME="$home" PATH=/usr/bin:/bin "$contents/MacOS/tavlin-keyhelper" get 2>&1 >/dev/null) ||
  status=$?
[ "$status" = 3 ] &&
  [ "$err" = "refused: only Tavlin's own service and tools may have the memory key" ] ||
  fail "the helper run directly: status $status, '$err'"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "installed service: Node started on cli.js serve, log in the home, key helper answered get"
