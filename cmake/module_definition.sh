#!/usr/bin/env bash
# Writes the module-definition file of a Windows DLL: every function that the header declares for the Windows builds
# and that the library's objects define, under its undecorated C name.
#   module_definition.sh <output .def> <kestrune.h> <nm> <object files, colon-separated>
set -euo pipefail
output=$1
header=$2
nm=$3
IFS=: read -r -a objects <<<"$4"

# i686 prefixes C names with an underscore; x86-64 does not.
defined=$("$nm" --defined-only --extern-only "${objects[@]}" | awk '$2 == "T" { sub(/^_/, "", $3); print $3 }' | sort -u)
declared=$(awk -f "$(dirname "$0")/declared_exports.awk" "$header" | awk '$2 == "function" && $4 == "all" { print $3 }' | sort)
{
	echo "EXPORTS"
	comm -12 <(echo "$declared") <(echo "$defined") | sed 's/^/\t/'
} >"$output.new"
# Rewritten only when it changes, so that an unchanged list does not relink the DLL.
if cmp -s "$output.new" "$output"; then rm "$output.new"; else mv "$output.new" "$output"; fi
