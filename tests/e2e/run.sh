#!/usr/bin/env bash
# End to end: the real uninstaller on a demo installation in fresh private Wine prefixes, driven with real
# mouse clicks through xdotool on the bench's display, as a user would. One prefix per case.
#   run.sh BUILD_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "$1" && pwd)
# E2E_EXE: another build of the product to drive (the signed release), with BUILD_DIR's helper programs.
exe=${E2E_EXE:-$build/DeRovavuruv.exe}
# The 32-bit product runs under WoW64 in a win64 prefix, natively or emulated (scripts/winebench decides);
# only where the machine can do neither is its e2e skipped.
if i686-w64-mingw32-objdump -f "$exe" 2>/dev/null | grep -q 'pei-i386' && ! why=$("$root/scripts/can-run-32bit"); then
  echo "e2e: skipped: $why"
  exit 77
fi
shots=${E2E_SHOTS:-$build/artifacts/e2e}
mkdir -p "$shots"
failures=0 passes=0

# --- helpers run inside a case (WINEPREFIX, WINE, DISPLAY set by winebench) ---------------------------
export E2E_ROOT=$root E2E_SHOTS=$shots E2E_PROGRAMS=$build/programs
cat > "$build/e2e-lib.sh" <<'LIB'
c=$WINEPREFIX/drive_c
# The drive the demo installation was seeded on (run.sh sets DEMO_DRIVE per case), as the bench's Linux path.
drive=$WINEPREFIX/dosdevices/$(tr 'A-Z' 'a-z' <<< "${DEMO_DRIVE:-C}"):
install=$drive/Games/Brisklane
# The case runs as the bench's account, which may not write the build tree: winebench copies C:\artifacts out.
E2E_SHOTS=$c/artifacts
source "$E2E_ROOT/scripts/product-key.sh"
key=$uninstall_key
view=(/reg:32)
user=$(ls "$c/users" | grep -vx Public | head -n1)
desktop=$c/users/$user/Desktop
startmenu="$c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu"
fail() { echo "FAIL($CASE): $*"; echo fail >> "$c/e2e-failed"; }
expect_gone() { [ ! -e "$1" ] || fail "$1 should be gone"; }
expect_there() { [ -e "$1" ] || fail "$1 should still be there"; }
# Only reg.exe's own answer says the key is gone: a Wine process that meets the server as it shuts down fails
# without asking, and is asked again.
key_exists() {
  local answer
  for _ in 1 2 3 4 5; do
    answer=$("$WINE64" reg query "$key" "${view[@]}" 2>&1) && return 0
    grep -q 'Unable to find the specified registry key' <<< "$answer" && return 1
    sleep 0.5
  done
  echo "FAIL($CASE): reg.exe did not answer whether the record is there: $answer"
  echo fail >> "$c/e2e-failed"
  return 1
}
# Visible windows of the relocated copy; Wine names their X class after the executable file.
windows() { xdotool search --onlyvisible --classname '~un.bin' 2>/dev/null; }
# Mapped windows of either process of the product.
product_windows() {
  { xdotool search --onlyvisible --classname '~un.bin'; xdotool search --onlyvisible --classname 'DeRovavuruv.exe'; } 2>/dev/null
}
window_of_size() {
  for w in $(windows); do
    xdotool getwindowgeometry "$w" | grep -q "Geometry: $1" && { echo "$w"; return 0; }
  done
  return 1
}
wait_window() {  # size, seconds
  for _ in $(seq $(( $2 * 10 ))); do window_of_size "$1" >/dev/null && return 0; sleep 0.1; done
  return 1
}
click() { local w=$1 x=$2 y=$3; shift 3; xdotool mousemove --window "$w" "$x" "$y" click "$@" 1; }
shot() { import -window root "$E2E_SHOTS/$CASE-$1.png" 2>/dev/null; }
# Whatever the driver did, nothing may stay open: the bench waits for the whole prefix to end.
watchdog() {
  sleep 15
  if [ -n "$(windows)" ]; then fail "a window is still open after the driver finished"; fi
  "$(dirname "$WINE")/wineserver" -k
}
LIB

# A case with a function caller_NAME is started as a deployment tool starts it: through caller.exe, with the
# arguments that function prints one per line (see tests/wine/programs/caller.cpp); the others as a user
# starts it, by the installed executable. A case with a function second_drive_NAME has its installation on
# D:, a drive of its own file system (winebench --second-drive).
source "$here/cases.sh"
run_case() {  # name
  local name=$1
  echo "== e2e: $name"
  local bench_options=()
  export DEMO_DRIVE=C
  if declare -F "second_drive_$name" >/dev/null; then
    DEMO_DRIVE=D
    bench_options=(--second-drive)
  fi
  local start="$DEMO_DRIVE:\Games\Brisklane\DeRovavuruv.exe" arguments=()
  if declare -F "caller_$name" >/dev/null; then
    start='C:\bench\caller.exe'
    mapfile -t arguments < <("caller_$name")
  fi
  local out
  out=$(CASE=$name "$root/scripts/winebench" "${bench_options[@]}" --artifacts "$shots" --copy "$E2E_PROGRAMS/sleeper.exe" --copy "$E2E_PROGRAMS/holder.exe" \
          --copy "$E2E_PROGRAMS/caller.exe" --copy "$E2E_PROGRAMS/key_access.exe" \
          --copy "$E2E_PROGRAMS/impostor.exe" --copy "$E2E_PROGRAMS/squatter.exe" \
          --seed "$root/scripts/demo-seed >/dev/null && source '$build/e2e-lib.sh' && source '$here/cases.sh' && seed_$name && ( (drive_$name; watchdog) > \"\$WINEPREFIX/drive_c/e2e-drive.log\" 2>&1 &)" \
          --start "$start" --wait-all \
          --after "source '$build/e2e-lib.sh'; source '$here/cases.sh'; cat \"\$c/e2e-drive.log\"; check_$name; [ ! -e \"\$c/e2e-failed\" ]" \
          "$exe" "${arguments[@]}" 2>&1)
  local status=$?
  echo "$out" | sed 's/^/   /'
  if [ $status = 0 ]; then passes=$((passes + 1)); echo "   passed"; else failures=$((failures + 1)); echo "   FAILED"; fi
}

for name in ${E2E_CASES:-$(sed -n 's/^check_\([a-z_]*\)().*/\1/p' "$here/cases.sh")}; do
  run_case "$name"
done
echo "e2e: $passes passed, $failures failed"
[ $failures = 0 ]
