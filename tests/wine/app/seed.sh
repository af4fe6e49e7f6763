#!/usr/bin/env bash
# Links for the relocation tests, made from outside because a Windows program under Wine cannot make any.
# winebench runs this with WINEPREFIX set, before the test executable starts. Relative targets, so that every
# link resolves inside the prefix's C: drive. The private folder's name is the product key.
set -euo pipefail
seeds=$WINEPREFIX/drive_c/relocation-seeds
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/product-key.sh"
key=$product_key
mkdir -p "$seeds/victims/folder" "$seeds/folder-link" "$seeds/file-link" "$seeds/copy-link/$key" "$seeds/real-temp"
for victim in folder/precious.txt file.txt copy.txt; do printf precious > "$seeds/victims/$victim"; done
# What a user may leave in the private folder's place, or in place of the copy inside it.
ln -s ../victims/folder "$seeds/folder-link/$key"
ln -s ../victims/file.txt "$seeds/file-link/$key"
ln -s ../../victims/copy.txt "$seeds/copy-link/$key/~un.bin"
# A temporary folder redirected elsewhere, which is legitimate.
ln -s real-temp "$seeds/redirected-temp"
# A drive that Wine reports as a network drive (R:), for a %TEMP% that relocation must not use. The prefix's
# wineserver has not started yet, so the drive's type is read from the registry file when it does.
mkdir -p "$seeds/network-drive/temp"
printf kept > "$seeds/network-drive/temp/keep.txt"
ln -s ../drive_c/relocation-seeds/network-drive "$WINEPREFIX/dosdevices/r:"
printf '\n[Software\\\\Wine\\\\Drives]\n"r:"="network"\n' >> "$WINEPREFIX/system.reg"
# An install location where a link stands, for the log: the folder it leads to is not the install folder.
mkdir -p "$seeds/run-log/Elsewhere"
ln -s Elsewhere "$seeds/run-log/Linked"
