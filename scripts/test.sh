#!/usr/bin/env bash
# Builds each deliverable with warnings as errors and runs the whole suite on it: Linux x86-64 natively and once more
# under AddressSanitizer and UndefinedBehaviorSanitizer, Linux i386 natively, the Windows DLLs under wine.
#   test.sh [linux-64] [linux-32] [windows-64] [windows-32]     (none: all four)
# KESTRUNE_JOBS sets the number of parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -eq 0 ]; then set -- linux-64 linux-32 windows-64 windows-32; fi
export KESTRUNE_JOBS=${KESTRUNE_JOBS:-$(nproc)}
bash scripts/install-deps.sh "$@"

timings=()
# build_and_test <deliverable> <build directory> [CMake options]: builds, runs ctest, records the time taken.
build_and_test() {
	local started=$SECONDS
	bash scripts/build.sh "$1" "$2" -DKESTRUNE_WERROR=ON "${@:3}"
	ctest --test-dir "$2" --output-on-failure -j "$KESTRUNE_JOBS"
	timings+=("$(printf '%-20s %4d s' "$2" $((SECONDS - started)))")
}

for deliverable in "$@"; do
	case $deliverable in
	linux-64)
		build_and_test linux-64 build
		# The sanitizers run on this build only: the others compile the same sources.
		ASAN_OPTIONS=detect_leaks=1 build_and_test linux-64 build-sanitize -DKESTRUNE_SANITIZE=ON
		;;
	*) build_and_test "$deliverable" "build-$deliverable" ;;
	esac
done
printf 'built and tested in %d s:\n' "$SECONDS"
printf '  %s\n' "${timings[@]}"
