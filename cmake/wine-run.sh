#!/usr/bin/env bash
# Runs a Windows program of the build under wine: wine-run.sh <wine prefix> <program> [arguments].
# The prefix is created on first use, once even when tests start in parallel; no display is needed.
set -euo pipefail
export WINEPREFIX=$1
shift
export WINEDEBUG=-all
# No prompt to install Mono or Gecko, which nothing here uses.
export WINEDLLOVERRIDES="mscoree=;mshtml="
# The prefix is ready once the first wineboot has finished, not as soon as its first files appear.
if [ ! -f "$WINEPREFIX/.ready" ]; then
	mkdir -p "$(dirname "$WINEPREFIX")"
	flock "$WINEPREFIX.lock" bash -c '[ -f "$WINEPREFIX/.ready" ] || { wineboot --init >/dev/null 2>&1 && wineserver --wait && touch "$WINEPREFIX/.ready"; }'
fi
# On a busy machine wine now and then fails to create the process at all ("ShellExecuteEx failed: Internal error"),
# before the program has run: only such a start is tried again. The program's output is passed on once it is done.
output=$(mktemp)
errors=$(mktemp)
trap 'rm -f "$output" "$errors"' EXIT
for attempt in 1 2 3; do
	status=0
	wine "$@" >"$output" 2>"$errors" || status=$?
	if [ $status -eq 0 ] || ! grep -q '^ShellExecuteEx failed: Internal error' "$output"; then break; fi
	echo "wine could not start $1 (attempt $attempt)" >&2
done
cat "$output"
cat "$errors" >&2
exit $status
