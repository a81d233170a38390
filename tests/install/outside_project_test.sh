#!/usr/bin/env bash
# Installs a build into a fresh prefix, checks that every installed program and module finds the
# DLLs it imports beside it and that the ZIP holds what the install does, then configures and builds
# examples/outside_project and the README's own project (its CMake lines and main.cpp, exactly as
# printed) against the installed package alone and runs them under Wine.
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

# Each installed module is stripped, linked to its debug information under lib/debug/, which has it.
for module in "$prefix"/bin/*.exe "$prefix"/bin/*.dll "$prefix"/bin/*.bpl; do
  sections=$("$processor"-w64-mingw32-objdump -h "$module")
  name=$(basename "$module")
  ! grep -q ' \.debug_info ' <<<"$sections" && grep -q ' \.gnu_debuglink ' <<<"$sections" ||
    { echo "installed $name is not stripped or has no link to its debug information" >&2; exit 1; }
  "$processor"-w64-mingw32-objdump -h "$prefix/lib/debug/$name.debug" | grep -q ' \.debug_info ' ||
    { echo "lib/debug/$name.debug holds no debug information" >&2; exit 1; }
done

# The headers are the public ones: none private, and each one they include is installed too.
[ ! -e "$prefix/include/panel/gl" ] || { echo "the panel's private headers are installed" >&2; exit 1; }
for header in $(cd "$prefix/include" && find . -name '*.h' | sed 's|^\./||'); do
  for included in $(sed -n 's/^[ \t]*#[ \t]*include[ \t]*"\([^"]*\)".*/\1/p' "$prefix/include/$header"); do
    [ -e "$prefix/include/$included" ] || { echo "installed $header includes $included, which is not installed" >&2; exit 1; }
  done
done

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
"$source/tools/winerun" exec "$work/outside/spinning_square.exe" | grep -E "paints of [0-9]+x[0-9]+. corner 0000FF, middle 00FF00"

# readme_block FIRST_LINE: the README's indented block that begins with FIRST_LINE, unindented.
readme_block() {
  awk -v first="    $1" '
    !on && $0 == first { on = 1 }
    on && $0 != "" && substr($0, 1, 4) != "    " { exit }
    on { lines[++n] = substr($0, 5) }
    END { while (n > 0 && lines[n] == "") n--; for (i = 1; i <= n; i++) print lines[i] }' "$source/README.md"
}
mkdir "$work/my_app"
readme_block 'project(my_app CXX)' >"$work/my_app/CMakeLists.txt"
readme_block '// main.cpp' >"$work/my_app/main.cpp"
[ -s "$work/my_app/CMakeLists.txt" ] && [ -s "$work/my_app/main.cpp" ] || { echo "the README's project is not found" >&2; exit 1; }
cmake -S "$work/my_app" -B "$work/my_app/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_PREFIX_PATH="$prefix" \
  >"$work/my_app.log" 2>&1 || { cat "$work/my_app.log"; exit 1; }
cmake --build "$work/my_app/build" >>"$work/my_app.log" 2>&1 || { cat "$work/my_app.log"; exit 1; }
"$source/tools/winerun" exec "$work/my_app/build/my_app.exe" | tr -d '\r' | grep -xE '[1-9][0-9]* paints' ||
  { echo "the README's project did not paint" >&2; exit 1; }
