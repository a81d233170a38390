#!/usr/bin/env bash
# Fetches Debian's GLFW 3.3 sources into build/glfw-source for the GLFW comparison benchmark
# (bench/glfw_creation.cpp), through apt's own signature and hash checks, with a source list of
# its own (no system file is changed). Prints the folder to pass as -DWREL_GLFW_SOURCE.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=$root/build/glfw-source
mkdir -p "$work/apt/lists/partial"
cat >"$work/apt/sources.sources" <<'LIST'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
LIST
apt_options=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$work/apt"
             -o Dir::State::Lists="$work/apt/lists" -o APT::Sandbox::User=root)
if ! ls -d "$work"/glfw3-3.3* >/dev/null 2>&1; then
  apt-get "${apt_options[@]}" update >/dev/null
  (cd "$work" && apt-get "${apt_options[@]}" source glfw3 >/dev/null)
fi
ls -d "$work"/glfw3-3.3* | head -1
