#!/usr/bin/env bash
# Runs a Windows program of the build under wine: wine-run.sh <wine prefix> <program> [arguments].
# The prefix is created on first use, once even when tests start in parallel; no display is needed.
set -euo pipefail
export WINEPREFIX=$1
shift
export WINEDEBUG=-all
# No prompt to install Mono or Gecko, which nothing here uses.
export WINEDLLOVERRIDES="mscoree=;mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
	mkdir -p "$(dirname "$WINEPREFIX")"
	flock "$WINEPREFIX.lock" bash -c '[ -f "$WINEPREFIX/system.reg" ] || wineboot --init >/dev/null 2>&1; wineserver --wait'
fi
exec wine "$@"
