#!/usr/bin/env bash
# Builds one deliverable with its tests, installing what the machine lacks (Debian packages, when run as root):
#   build.sh linux-64   [build directory] [CMake options]   libkestrune-64.so        in build/src
#   build.sh linux-32   [build directory] [CMake options]   libkestrune-32.so        in build-linux-32/src
#   build.sh windows-64 [build directory] [CMake options]   kestrune-<version>-64.dll in build-windows-64/bin
#   build.sh windows-32 [build directory] [CMake options]   kestrune-<version>-32.dll in build-windows-32/bin
# The Windows builds first cross-build Bullet and GoogleTest into <build directory>/deps, or reuse what is there when
# its recipe is unchanged. KESTRUNE_JOBS sets the number of parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
deliverable=${1:?"deliverable: linux-64, linux-32, windows-64 or windows-32"}
case $deliverable in
linux-64) toolchain= default_directory=build ;;
linux-32) toolchain=cmake/toolchains/linux-i386.cmake default_directory=build-linux-32 ;;
windows-64) toolchain=cmake/toolchains/windows-x86_64.cmake default_directory=build-windows-64 ;;
windows-32) toolchain=cmake/toolchains/windows-x86.cmake default_directory=build-windows-32 ;;
*)
	echo "unknown deliverable: $deliverable (linux-64, linux-32, windows-64 or windows-32)" >&2
	exit 1
	;;
esac
directory=${2:-$default_directory}
shift $(($# < 2 ? $# : 2))
jobs=${KESTRUNE_JOBS:-$(nproc)}

bash scripts/install-deps.sh "$deliverable"
options=("$@")
if [ -n "$toolchain" ]; then
	options+=(-DCMAKE_TOOLCHAIN_FILE="$PWD/$toolchain")
fi
if [[ $deliverable == windows-* ]]; then
	KESTRUNE_JOBS=$jobs bash scripts/windows-deps.sh "$toolchain" "$directory/deps"
fi
cmake -S . -B "$directory" -G Ninja "${options[@]}"
cmake --build "$directory" -j "$jobs"
