#!/usr/bin/env bash
# Compares the exports of the shared library (libkestrune-*.so or kestrune-*.dll) with the names the public header
# declares for that build.
#   check_exports.sh <library> <kestrune.h>
# Fails when the library exports a name the header does not declare for the build (a mangled or leaked symbol, or on
# Windows a Linux-only name), when a declared function is exported as data or the other way round, or when a declared
# name is not exported. A DLL must also need no DLL but the system's.
set -euo pipefail
library=$1
header=$2

# One line per declaration: "<family> <function|data> <name> <all|linux>".
declared=$(awk -f "$(dirname "$0")/../../cmake/declared_exports.awk" "$header")
duplicates=$(awk '{ print $3 }' <<<"$declared" | sort | uniq -d)
if [ -n "$duplicates" ]; then
	echo "declared more than once in the header: $duplicates"
	exit 1
fi

# 329 functions for every build, 2 for Linux only and the 3 adapter objects: a declaration that the list above misses
# (one laid out differently, say) would otherwise drop out of every check unseen.
kinds=$(awk '{ print $2 "/" $4 }' <<<"$declared" | sort | uniq -c | awk '{ printf "%s %s ", $2, $1 }')
if [ "$kinds" != "data/linux 3 function/all 329 function/linux 2 " ]; then
	echo "the header should declare 329 functions for every build, 2 for Linux only and 3 objects; found: $kinds"
	exit 1
fi

status=0
if [[ $library == *.dll ]]; then
	pe=$(objdump -p "$library")
	# A DLL exports functions only, by undecorated name.
	exported=$(awk '/^\[Ordinal\/Name Pointer\] Table/ { table = 1; next } table && /^$/ { table = 0 }
		table { sub(/^\t\[ *[0-9]+\] /, ""); print $0, "function" }' <<<"$pe" | sort)
	declared=$(awk '$4 == "all"' <<<"$declared")
	# The C and C++ runtimes are linked in: only DLLs that every Windows system has may be needed.
	foreign=$(awk '/DLL Name:/ { print $3 }' <<<"$pe" | grep -viE '^(kernel32|msvcrt|user32|advapi32|ntdll|ucrtbase|api-ms-win-.*)\.dll$' || true)
	if [ -n "$foreign" ]; then
		echo "needs DLLs that are not part of Windows:"
		sed 's/^/  /' <<<"$foreign"
		status=1
	fi
else
	# AddressSanitizer adds an __odr_asan.<name> indicator beside each exported variable; it is the build's, not a name.
	exported=$(nm -D --defined-only "$library" | awk '$3 !~ /^__odr_asan\./ { print $3, ($2 == "T" ? "function" : ($2 ~ /^[BDR]$/ ? "data" : $2)) }' | sort)
fi

undeclared=$(comm -23 <(awk '{ print $1 }' <<<"$exported") <(awk '{ print $3 }' <<<"$declared" | sort))
if [ -n "$undeclared" ]; then
	echo "exported but not declared by the header for this build (each must be a declared C name):"
	sed 's/^/  /' <<<"$undeclared"
	status=1
fi

missing=()
while read -r family kind name _; do
	actual=$(awk -v name="$name" '$1 == name { print $2 }' <<<"$exported")
	if [ -n "$actual" ] && [ "$actual" != "$kind" ]; then
		echo "$name is declared as $kind but exported as $actual"
		status=1
	elif [ -z "$actual" ]; then
		missing+=("$family: $name")
	fi
done <<<"$declared"

if [ ${#missing[@]} -gt 0 ]; then
	echo "declared by the header for this build but not exported:"
	printf '  %s\n' "${missing[@]}"
	status=1
fi
echo "$(wc -l <<<"$exported") names exported, $(wc -l <<<"$declared") declared"
exit $status
