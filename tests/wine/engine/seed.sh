# Links for the engine tests, made from outside before they start: a Windows program under Wine cannot make
# file system links. Each case gets a victim folder of its own that must come through byte for byte.
set -eu
c=$WINEPREFIX/drive_c
links=$c/links
victim() {
  mkdir -p "$links/$1/inner"
  printf 'victim %s a\n' "$1" > "$links/$1/a.txt"
  printf 'victim %s b\n' "$1" > "$links/$1/b.txt"
  printf 'victim %s inner\n' "$1" > "$links/$1/inner/c.txt"
  printf 'victim %s read-only\n' "$1" > "$links/$1/ro.txt"
  chmod a-w "$links/$1/ro.txt"
}
# A link standing at the install folder's own place.
victim victim1
mkdir -p "$links/apps1"
ln -s "$links/victim1" "$links/apps1/Brisklane"
# A parent folder swapped during the run for one that holds a link in the install folder's place.
victim victim2
mkdir -p "$links/stage2"
ln -s "$links/victim2" "$links/stage2/Brisklane"
# The same, swapped once files are going.
victim victim5
mkdir -p "$links/stage5"
ln -s "$links/victim5" "$links/stage5/Brisklane"
# Links inside an install folder: to a folder, and to a read-only file.
victim victim3
mkdir -p "$links/apps3/Brisklane/data"
printf 'launcher\n' > "$links/apps3/Brisklane/data/own.bin"
ln -s "$links/victim3" "$links/apps3/Brisklane/folder-link"
ln -s "$links/victim3/ro.txt" "$links/apps3/Brisklane/data/file-link.txt"
# 64-bit Windows has a drivers folder in SysWOW64 too, where a 32-bit program's System32\drivers leads; Wine's
# prefixes lack it.
mkdir -p "$c/windows/syswow64/drivers"
# Read-only as the Unix side makes it (no write bits): files, a dot file (hidden under Wine), a folder inside
# another. Without the write bit of its folder an ordinary user deletes nothing inside it.
mkdir -p "$c/unix-readonly/Brisklane/locked/deeper"
printf 'data\n' > "$c/unix-readonly/Brisklane/game.pak"
printf 'config\n' > "$c/unix-readonly/Brisklane/.settings"
printf 'inner\n' > "$c/unix-readonly/Brisklane/locked/inner.bin"
printf 'deeper\n' > "$c/unix-readonly/Brisklane/locked/deeper/deep.bin"
chmod a-w "$c/unix-readonly/Brisklane/game.pak" "$c/unix-readonly/Brisklane/.settings" \
  "$c/unix-readonly/Brisklane/locked/inner.bin" "$c/unix-readonly/Brisklane/locked/deeper/deep.bin" \
  "$c/unix-readonly/Brisklane/locked/deeper" "$c/unix-readonly/Brisklane/locked"
# A folder link on the way to a running program (the scratch folder the running-program tests make later).
mkdir -p "$links/run"
ln -s "$c/engine-tests/Run Here" "$links/run/via-link"
