#!/usr/bin/env bash
# The API reference builds from the panel's public headers with every Doxygen warning an error:
# every public member of the panel's C++ API is documented.
#   api_docs_test.sh DOXYFILE
set -uo pipefail
doxyfile=$1
command -v doxygen >/dev/null || { echo "doxygen is missing: bash tools/setup.sh installs it" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
{ cat "$doxyfile"; echo "OUTPUT_DIRECTORY = \"$out\""; echo "WARN_AS_ERROR = FAIL_ON_WARNINGS"; } | doxygen - || {
  echo "the API reference has warnings (above): document each public member with a /// or /** */ comment" >&2
  exit 1
}
[ -s "$out/html/classTOpenGLWrelPanel.html" ] || { echo "no page for TOpenGLWrelPanel was written" >&2; exit 1; }
echo "API reference built without a warning"
