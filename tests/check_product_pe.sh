#!/usr/bin/env bash
# The product must be a GUI-subsystem PE of the configured word size, with its sections page-aligned in the
# file, that imports Windows system DLLs only and delay-loads only names that those DLLs export.
set -euo pipefail
exe=$1 pointer_size=$2
if [ "$pointer_size" = 4 ]; then
  want_format=pei-i386 objdump=i686-w64-mingw32-objdump nm=i686-w64-mingw32-nm
  system_dlls=/usr/lib/i386-linux-gnu/wine/i386-windows
else
  want_format=pei-x86-64 objdump=x86_64-w64-mingw32-objdump nm=x86_64-w64-mingw32-nm
  system_dlls=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows
fi
headers=$($objdump -p "$exe")
grep -q "file format $want_format" <<<"$headers" || { echo "not $want_format"; exit 1; }
grep -qE '^Subsystem[[:space:]]+0*2[[:space:]]' <<<"$headers" || { echo "not the GUI subsystem"; exit 1; }
# Sections aligned to pages in the file as well, so that the loader maps the skin bitmaps instead of reading them.
grep -qE '^FileAlignment[[:space:]]+0*1000$' <<<"$headers" || { echo "sections are not page-aligned in the file"; exit 1; }
allowed='^(kernel32|user32|gdi32|advapi32|comctl32|shell32|shlwapi|psapi|msvcrt|ole32|oleaut32|uxtheme)\.dll$'
status=0
while read -r dll; do
  if ! grep -qiE "$allowed" <<<"$dll"; then echo "imports a non-system DLL: $dll"; status=1; fi
done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers")
# The window and shell DLLs are delay-loaded: each name must be one the DLL exports (Wine's DLLs stand in).
"$(dirname "$0")/../tools/check-delay-imports" "$exe" "$nm" "$system_dlls" || status=1
[ "$status" = 0 ] && echo "$exe: $want_format, GUI, imports: $(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr '\n' ' ')"
exit $status
