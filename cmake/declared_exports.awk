# Lists the exports that the public header declares, one a line: <family> <function|data> <name> <all|linux>.
# The family is the header's @defgroup, which is named after the src/api file that defines it. "linux" marks what the
# Windows builds do not export: the adapter objects and the functions declared with KESTRUNE_LINUX_ONLY_API.
/^\/\/\/ @defgroup / { family = $3 }
/^KESTRUNE_VALUE_API(_NO_ARGUMENTS)?\(/ { split($0, part, /[(), ;]+/); print family, "function", part[3], "all"; next }
/^KESTRUNE_(LINUX_ONLY_)?API / {
	scope = $1 == "KESTRUNE_LINUX_ONLY_API" ? "linux" : "all"
	line = $0; sub(/\(.*/, "", line); n = split(line, word, /[ *]+/); print family, "function", word[n], scope; next
}
/^KESTRUNE_DATA_API / { line = $0; sub(/;.*/, "", line); n = split(line, word, / +/); print family, "data", word[n], "linux" }
