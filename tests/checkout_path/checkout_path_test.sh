#!/usr/bin/env bash
# The tree from a copy whose path is long and holds a space and an apostrophe: its Release build
# (what the install is made from) configures, builds, installs and passes the tests that see the
# checkout's path (the Wine runner, the API reference, the package used from a project of its own,
# resources and packages loaded by path).
#   checkout_path_test.sh SOURCE_DIR
set -uo pipefail
root=$(cd "$1" && pwd)
top="$root/build/checkout path"
# More than 100 characters, but no more than needed: Windows programs' paths stay within 260.
copy="$top/the user's checkout"
while [ ${#copy} -lt 100 ]; do copy="$copy, long"; done
copy="$copy/OpenGLWrel"
rm -rf "$top"
mkdir -p "$copy"
tar -C "$root" --exclude=./build --exclude=./.git -cf - . | tar -C "$copy" -xf - || exit 1
cd "$copy" || exit 1
log="$top/build.log"
# Only what these tests need is built, so the install (and the ZIP) must not build everything first.
if ! { cmake --preset i686-release -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON && cmake --build --preset i686-release -j"$(nproc)" \
         --target designer OpenGLWrel first_window demo rtl_tests vcl_tests; } >"$log" 2>&1; then
  tail -30 "$log"
  echo "FAILED: the copy in a path of ${#copy} characters did not build (log: $log)" >&2
  exit 1
fi
tools/winerun session ctest --preset i686-release -R '^(rtl_tests|vcl_tests|winerun|api_docs|outside_project)$' || {
  echo "FAILED: tests failed in the copy at $copy" >&2
  exit 1
}
rm -rf "$top"
echo "checkout path: built and tested in a path of ${#copy} characters"
