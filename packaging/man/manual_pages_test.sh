#!/usr/bin/env bash
# The built manual pages as man reads them: every placeholder filled in, no warning from man
# (what lintian checks), the widget host's page naming every command and every option its
# --help lists, and tavlin-serve's every variable the launcher removes.
#
# usage: packaging/man/manual_pages_test.sh BUILD_DIR PROGRAM...
set -euo pipefail
build=$1
shift
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
export LC_ALL=C.UTF-8 MANWIDTH=80

for program in "$@"; do
  page="$build/packaging/man/$program.1"
  [ -f "$page" ] || { fail "no page $page"; continue; }
  if grep -n '^@section:\|@PROJECT_VERSION@' "$page"; then
    fail "$page: a placeholder is left"
  fi
  warnings=$(MANROFFSEQ='' man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null) ||
    fail "$page: man failed"
  [ -z "$warnings" ] || fail "$page: man warns: $warnings"
  text=$(man -E UTF-8 -l "$page" 2>/dev/null | col -b)
  case "$program" in
  tavlin-widget-host)
    host="$build/bin/tavlin-widget-host"
    commands=$("$host" --help | awk '/^commands:/ { on = 1; next } /^$/ { on = 0 } on && /^  [^ ]/ { print $1 }')
    [ -n "$commands" ] || fail "tavlin-widget-host --help lists no command"
    for command in $commands; do
      grep -Eq "^       $command( |\$)" <<<"$text" || fail "$program(1) does not describe $command"
      for option in $("$host" help "$command" | grep -o -- '--[a-z]*' | sort -u); do
        grep -q -- "$option" <<<"$text" || fail "$program(1) lacks $option of $command"
      done
    done
    for variable in TAVLIN_EXTENSION_WAIT_MS TAVLIN_EXTENSION_MAX_ANSWER XDG_DATA_HOME \
      XDG_CONFIG_HOME GDK_BACKEND; do
      sed -n '/^ENVIRONMENT/,/^EXIT STATUS/p' <<<"$text" | grep -q "$variable" ||
        fail "$program(1) has no $variable under ENVIRONMENT"
    done
    grep -q "Tavlin $("$host" --version | cut -d' ' -f2)" <<<"$text" ||
      fail "$program(1) does not carry the program's version"
    ;;
  tavlin-serve)
    removed=$("$build/tavlin-serve-manual-sections" --manual-page-section removed-variables |
      awk '/^\.BR? / { print $2 }')
    [ "$(wc -w <<<"$removed")" -ge 7 ] || fail "the launcher removes too few variables: $removed"
    environment=$(sed -n '/^ENVIRONMENT/,/^EXIT STATUS/p' <<<"$text")
    for variable in $removed; do
      grep -q "\b$variable\b" <<<"$environment" ||
        fail "$program(1) does not name $variable under ENVIRONMENT"
    done
    ;;
  esac
done

if [ "$failures" -ne 0 ]; then
  echo "manual pages: $failures failure(s)" >&2
  exit 1
fi
echo "manual pages: $* read by man without a warning, with every command, option and variable"
