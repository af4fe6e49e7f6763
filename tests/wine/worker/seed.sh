#!/usr/bin/env bash
# Links for the log tests, made from outside because a Windows program under Wine cannot make any. winebench
# runs this with WINEPREFIX set, before the test executable starts. Relative targets, so that every link
# resolves inside the prefix's C: drive; the victims are read-only, as system files are.
set -euo pipefail
seeds=$WINEPREFIX/drive_c/log-seeds
mkdir -p "$seeds/logs" "$seeds/victim-folder"
printf '[fonts]\r\nprecious\r\n' > "$seeds/victim.ini"
printf 'kept\r\n' > "$seeds/victim-folder/keep.txt"
chmod a-w "$seeds/victim.ini" "$seeds/victim-folder/keep.txt"
# A link with the log's own name, to a file of the system; a folder on the log's way that leads elsewhere.
ln -s ../victim.ini "$seeds/logs/link.log"
ln -s victim-folder "$seeds/folder-link"
