#!/usr/bin/env bash
# Cross-builds what the Windows builds link, as static libraries, into <dependencies directory>/prefix:
# Bullet's LinearMath, BulletCollision and BulletDynamics from Debian's source package of Bullet, and GoogleTest from
# Debian's googletest sources. A directory whose recipe (this script, the toolchain, the source and compiler versions)
# is unchanged is reused as it is; any change rebuilds it from scratch.
#   windows-deps.sh <toolchain file> <dependencies directory>
set -euo pipefail
toolchain=$(realpath "$1")
deps=$(realpath -m "$2")
jobs=${KESTRUNE_JOBS:-$(nproc)}

bullet_version=$(apt-cache showsrc bullet | awk '/^Version:/ { print $2; exit }')
googletest_version=$(dpkg-query -W -f='${Version}' googletest)
compilers=$(dpkg-query -W -f='${Package} ${Version}\n' g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix)
recipe=$(cat "$0" "$toolchain" "$(dirname "$toolchain")/windows-mingw.cmake"
	echo "bullet $bullet_version googletest $googletest_version"
	echo "$compilers")
if [ -f "$deps/recipe" ] && [ "$(cat "$deps/recipe")" = "$recipe" ]; then
	echo "Windows dependencies in $deps are up to date"
	exit 0
fi
rm -rf "$deps"
mkdir -p "$deps/source"
(cd "$deps/source" && apt-get source --only-source "bullet=$bullet_version" >/dev/null)
bullet_source=$(find "$deps/source" -mindepth 1 -maxdepth 1 -type d -name 'bullet-*')

cmake -S "$bullet_source" -B "$deps/bullet" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	-DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF -DCMAKE_DISABLE_FIND_PACKAGE_OpenGL=ON \
	-DBUILD_EXTRAS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF \
	-DBUILD_BULLET3=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GLUT=OFF \
	-DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=OFF -DCMAKE_RELWITHDEBINFO_POSTFIX= \
	-DLIBRARY_OUTPUT_PATH="$deps/prefix/lib" >/dev/null
cmake --build "$deps/bullet" -j "$jobs" --target LinearMath BulletCollision BulletDynamics >/dev/null

cmake -S /usr/src/googletest -B "$deps/googletest" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
	-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX="$deps/prefix" -DBUILD_GMOCK=OFF >/dev/null
cmake --build "$deps/googletest" -j "$jobs" >/dev/null
cmake --install "$deps/googletest" >/dev/null

# Bullet's build puts its libraries straight into the prefix; its headers are read from the source tree.
mkdir -p "$deps/prefix/lib/pkgconfig"
cat >"$deps/prefix/lib/pkgconfig/bullet.pc" <<PC
Name: bullet
Description: Bullet's collision and dynamics libraries, static, for $(basename "$toolchain" .cmake)
Version: ${bullet_version%%+*}
Libs: -L$deps/prefix/lib -lBulletDynamics -lBulletCollision -lLinearMath
Cflags: -I$bullet_source/src
PC
echo "$recipe" >"$deps/recipe"
