#!/usr/bin/env bash
# Installs the Debian packages that the given deliverables need, when run as root on a machine that lacks them.
#   install-deps.sh [linux-64] [linux-32] [windows-64] [windows-32]     (none: linux-64)
set -euo pipefail
deliverables=("${@:-linux-64}")
packages=(cmake ninja-build g++ gcc pkg-config libgtest-dev libbullet-dev)
needs_i386=false
needs_sources=false
for deliverable in "${deliverables[@]}"; do
	case $deliverable in
	linux-64) ;;
	linux-32)
		packages+=(g++-multilib libbullet-dev:i386 libgtest-dev:i386)
		needs_i386=true
		;;
	windows-64 | windows-32)
		# googletest holds the GoogleTest sources built for mingw; dpkg-dev unpacks Bullet's source package.
		packages+=(g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix googletest dpkg-dev wine wine64 wine32:i386)
		needs_i386=true
		needs_sources=true
		;;
	*)
		echo "unknown deliverable: $deliverable (linux-64, linux-32, windows-64 or windows-32)" >&2
		exit 1
		;;
	esac
done

missing=()
for package in "${packages[@]}"; do
	dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
sources_missing=false
if $needs_sources && [ -z "$(apt-cache showsrc bullet 2>/dev/null)" ]; then sources_missing=true; fi
[ ${#missing[@]} -eq 0 ] && ! $sources_missing && exit 0
if [ "$(id -u)" -ne 0 ]; then
	echo "missing packages: ${missing[*]}$($sources_missing && echo ', and deb-src lines for apt-get source bullet') (run as root to install them)" >&2
	exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if $needs_i386 && ! dpkg --print-foreign-architectures | grep -qx i386; then
	dpkg --add-architecture i386
fi
if $sources_missing; then
	# The Windows builds cross-build Bullet from Debian's source package: the same archives as the binary packages.
	if [ -f /etc/apt/sources.list.d/debian.sources ]; then
		sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >/etc/apt/sources.list.d/kestrune-sources.sources
	else
		sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >/etc/apt/sources.list.d/kestrune-sources.list
	fi
fi
apt-get update
[ ${#missing[@]} -eq 0 ] || apt-get install -y --no-install-recommends "${missing[@]}"
