# shellcheck shell=bash
# Sourced by winerun. Debian 12's Wine 8.0~repack-4 ships an X11 driver whose X11DRV_GetDC gives a
# child window without an X window of its own X drawable 0 (its patch uninitialized-variables.patch
# dropped upstream's "else escape.drawable = X11DRV_get_whole_window( top )"), so a GL child window
# never reaches the screen. For exactly those files (known by their sha256) this makes mended copies
# under build/ whose not-found path keeps the top-level window's X window and skips the rectangle
# mapping, as upstream does. winerun bind-mounts them over the system files inside a private mount
# namespace: no system file changes, and only the processes started inside see the copies. A user
# other than root gets the mount namespace inside a user namespace of their own, where the system
# lets unprivileged users make one (Debian 12 does by default).

# One line per faulty file: path, sha256, offset of the faulty test, its bytes, the mended bytes,
# the mended copy's sha256.
x11_mend_table=(
  "/usr/lib/i386-linux-gnu/wine/i386-unix/winex11.so 31cc53692db2a172f72446cf85627e6e304767ba712d9af33bddeabf25e0a42b 0x39d00 8b4424288b54240c39d00f854bffffffebc1 8b44240c89442428ebc99090909090909090 111f5f6ff75b35073f41233dfc215b6385fb45af7cdd63bc3042d1beeaf762e5"
  "/usr/lib/x86_64-linux-gnu/wine/x86_64-unix/winex11.so c5e787f9337ab2768486aab5fdb4ee320756140ab53a0e16353181c881f0660b 0x42d58 488b4424384c39f00f854bffffffebb4 4c89742438ebbd909090909090909090 2e50686230c26a27a4abf824ef5403ed8e3cce82acb13c3510e16fceaf15958b"
)

# x11_mend_plan DIR: fills x11_mend_binds with "copy system-file" pairs and x11_mend_namespace with
# the unshare command that makes the namespace, and returns 0 when the fix applies; otherwise
# returns 1 with the reason in x11_mend_reason.
x11_mend_plan() {
  local dir=$1 line path sum offset faulty mended mended_sum copy found=0 tmp
  x11_mend_binds=()
  x11_mend_reason=""
  for line in "${x11_mend_table[@]}"; do
    read -r path sum offset faulty mended mended_sum <<<"$line"
    [ -f "$path" ] || continue
    [ "$(sha256sum "$path" | cut -d' ' -f1)" = "$sum" ] || continue
    found=1
    copy="$dir/$(basename "$(dirname "$path")")/winex11.so"
    if [ ! -f "$copy" ] || [ "$(sha256sum "$copy" | cut -d' ' -f1)" != "$mended_sum" ]; then
      mkdir -p "$(dirname "$copy")"
      tmp=$(mktemp "$copy.XXXXXX") || return 1
      cp "$path" "$tmp"
      [ "$(od -An -tx1 -v -j "$((offset))" -N $((${#faulty} / 2)) "$tmp" | tr -d ' \n')" = "$faulty" ] || {
        rm -f "$tmp"; x11_mend_reason="$path does not hold the expected bytes at $offset"; return 1; }
      printf "$(sed 's/../\\x&/g' <<<"$mended")" | dd of="$tmp" bs=1 seek="$((offset))" conv=notrunc status=none
      chmod 644 "$tmp"
      [ "$(sha256sum "$tmp" | cut -d' ' -f1)" = "$mended_sum" ] || {
        rm -f "$tmp"; x11_mend_reason="the mended copy of $path is not the expected file"; return 1; }
      mv -f "$tmp" "$copy"
    fi
    x11_mend_binds+=("$copy" "$path")
  done
  if [ $found -eq 0 ]; then
    x11_mend_reason="this Wine's X11 driver is not Debian 12's faulty 8.0~repack-4 build"
    return 1
  fi
  if [ "$(id -u)" -eq 0 ]; then
    x11_mend_namespace=(unshare --mount --propagation private)
  else
    x11_mend_namespace=(unshare --user --map-root-user --mount --propagation private)
  fi
  if ! command -v unshare >/dev/null || ! "${x11_mend_namespace[@]}" true 2>/dev/null; then
    x11_mend_reason="Debian 12's faulty X11 driver is installed, and this machine gives this user no private mount namespace (${x11_mend_namespace[*]} failed)"
    return 1
  fi
  return 0
}
