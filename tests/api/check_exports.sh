#!/usr/bin/env bash
# Compares the dynamic symbols of the shared library with the names the public header declares.
#   check_exports.sh <libkestrune.so> <kestrune.h> <source directory> <library sources, colon-separated>
#                    [--complete | --complete-families=<family>,<family>...]
# Fails when the library exports a name the header does not declare (a mangled or leaked symbol), when a declared
# function is exported as data or the other way round, or when a built src/api source defines a declared name that is
# not exported. Declared names that no built source defines yet are listed by family; --complete fails on them too,
# and --complete-families fails on those of the families it names.
set -euo pipefail
library=$1
header=$2
source_dir=$3
IFS=: read -r -a sources <<<"$4"
complete=${5:-}
complete_families=
if [[ $complete == --complete-families=* ]]; then
	complete_families=",${complete#--complete-families=},"
	complete=
fi

# One line per declaration: "<family> <function|data> <name>". The family is the header's @defgroup, which is named
# after the src/api file that defines it.
declared=$(awk '
	/^\/\/\/ @defgroup / { family = $3 }
	/^KESTRUNE_VALUE_API(_NO_ARGUMENTS)?\(/ { split($0, part, /[(), ;]+/); print family, "function", part[3]; next }
	/^KESTRUNE_(LINUX_ONLY_)?API / { line = $0; sub(/\(.*/, "", line); n = split(line, word, /[ *]+/); print family, "function", word[n]; next }
	/^KESTRUNE_DATA_API / { line = $0; sub(/;.*/, "", line); n = split(line, word, / +/); print family, "data", word[n] }
' "$header")

duplicates=$(awk '{ print $3 }' <<<"$declared" | sort | uniq -d)
if [ -n "$duplicates" ]; then
	echo "declared more than once in the header: $duplicates"
	exit 1
fi

# AddressSanitizer adds an __odr_asan.<name> indicator beside each exported variable; it is the build's, not a name.
exported=$(nm -D --defined-only "$library" | awk '$3 !~ /^__odr_asan\./ { print $3, ($2 == "T" ? "function" : ($2 ~ /^[BDR]$/ ? "data" : $2)) }' | sort)

api_sources=()
for source in "${sources[@]}"; do
	[[ $source == /* ]] || source=$source_dir/$source
	[[ $source == */api/*.cpp ]] && api_sources+=("$source")
done

defined_in_built_source() {
	[ ${#api_sources[@]} -gt 0 ] && grep -qw -- "$1" "${api_sources[@]}"
}

status=0
undeclared=$(comm -23 <(awk '{ print $1 }' <<<"$exported") <(awk '{ print $3 }' <<<"$declared" | sort))
if [ -n "$undeclared" ]; then
	echo "exported but not declared by the header (each must be a declared C name):"
	sed 's/^/  /' <<<"$undeclared"
	status=1
fi

missing=()
pending=()
while read -r family kind name; do
	actual=$(awk -v name="$name" '$1 == name { print $2 }' <<<"$exported")
	if [ -n "$actual" ] && [ "$actual" != "$kind" ]; then
		echo "$name is declared as $kind but exported as $actual"
		status=1
	elif [ -z "$actual" ]; then
		if defined_in_built_source "$name" || [[ $complete_families == *",$family,"* ]]; then
			missing+=("$family: $name")
		else
			pending+=("$family")
		fi
	fi
done <<<"$declared"

if [ ${#missing[@]} -gt 0 ]; then
	echo "declared by the header and named in a built src/api source or of a complete family, but not exported:"
	printf '  %s\n' "${missing[@]}"
	status=1
fi
if [ ${#pending[@]} -gt 0 ]; then
	echo "declared but not implemented yet$([ "$complete" = --complete ] || echo ' (not a failure)'):"
	printf '%s\n' "${pending[@]}" | sort | uniq -c | awk '{ printf "  %s: %d names\n", $2, $1 }'
	[ "$complete" = --complete ] && status=1
fi
echo "$(wc -l <<<"$exported") names exported, $(wc -l <<<"$declared") declared"
exit $status
