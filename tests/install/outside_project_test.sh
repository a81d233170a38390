#!/usr/bin/env bash
# Installs a build into a fresh prefix, checks that every installed program and module finds the
# DLLs it imports beside it and that the ZIP holds what the install does, then configures and builds
# examples/outside_project against the installed package alone and runs it under Wine.
#   outside_project_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 source=$2
work=$(mktemp -d "$build/outside_project.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >"$work/install.log"
toolchain=$(ls "$prefix"/lib/cmake/OpenGLWrel/mingw-*.cmake)
processor=$(sed -n 's/^set(CMAKE_SYSTEM_PROCESSOR \(.*\))$/\1/p' "$toolchain")

# Every DLL an installed module imports is either installed beside it or the system's own.
missing=0
for module in "$prefix"/bin/*.exe "$prefix"/bin/*.dll "$prefix"/bin/*.bpl; do
  for dll in $("$processor"-w64-mingw32-objdump -p "$module" | sed -n 's/^\tDLL Name: //p'); do
    [ -e "$prefix/bin/$dll" ] && continue
    [ -n "$(find /usr/lib/*/wine -maxdepth 2 -iname "$dll" -print -quit)" ] && continue
    echo "installed $(basename "$module") imports $dll, which is neither installed nor the system's" >&2
    missing=1
  done
done
[ $missing -eq 0 ]

# The designer starts from the install and finds its package there.
"$source/tools/winerun" exec "$prefix/bin/designer.exe" properties TOpenGLWrelPanel >"$work/properties.txt"
grep -q '^TOpenGLWrelPanel: [0-9]* published properties and events' "$work/properties.txt"

# The ZIP holds the same files as the install.
(cd "$build" && cpack -G ZIP -B "$work/zip" >"$work/cpack.log")
zip=$(ls "$work"/zip/OpenGLWrel-*.zip)
diff <(cd "$prefix" && find . -type f | sed 's|^\./||' | sort) \
     <(cmake -E tar tf "$zip" | grep -v '/$' | sed 's|^[^/]*/||' | sort)

# A project of its own, found through the installed package only.
cmake -S "$source/examples/outside_project" -B "$work/outside" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release >"$work/configure.log"
grep -q "OpenGLWrel_DIR:PATH=$prefix/lib/cmake/OpenGLWrel" "$work/outside/CMakeCache.txt"
cmake --build "$work/outside" >"$work/build.log" || { cat "$work/build.log"; exit 1; }
"$source/tools/winerun" exec "$work/outside/spinning_square.exe"
