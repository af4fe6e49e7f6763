#!/usr/bin/env bash
# The product must be a GUI-subsystem PE of the configured word size that imports Windows system DLLs only.
set -euo pipefail
exe=$1 pointer_size=$2
if [ "$pointer_size" = 4 ]; then want_format=pei-i386 objdump=i686-w64-mingw32-objdump
else want_format=pei-x86-64 objdump=x86_64-w64-mingw32-objdump; fi
headers=$($objdump -p "$exe")
grep -q "file format $want_format" <<<"$headers" || { echo "not $want_format"; exit 1; }
grep -qE '^Subsystem[[:space:]]+0*2[[:space:]]' <<<"$headers" || { echo "not the GUI subsystem"; exit 1; }
allowed='^(kernel32|user32|gdi32|advapi32|comctl32|shell32|shlwapi|psapi|msvcrt|ole32|oleaut32|uxtheme)\.dll$'
status=0
while read -r dll; do
  if ! grep -qiE "$allowed" <<<"$dll"; then echo "imports a non-system DLL: $dll"; status=1; fi
done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers")
[ "$status" = 0 ] && echo "$exe: $want_format, GUI, imports: $(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr '\n' ' ')"
exit $status
