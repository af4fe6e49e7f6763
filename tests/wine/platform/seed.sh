# The fixture of the entry opens, made from outside: a Windows program under Wine cannot make file system links.
set -eu
fixture=$WINEPREFIX/drive_c/platform-tests/fixture
mkdir -p "$fixture/folder"
printf 'file\n' > "$fixture/file.txt"
printf 'inner\n' > "$fixture/folder/inner.txt"
ln -s "$fixture/folder" "$fixture/folder-link"
