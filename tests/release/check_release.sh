#!/usr/bin/env bash
# The release as scripts/release makes it, built twice: once from this checkout with the throw-away test
# certificate, once from a copy of the sources in another place with a PKCS#12 file and password from the
# environment. The two unsigned executables and symbol files must be the same bytes; each signature must
# verify, and fail once a byte of the signed file changes; the executable carries no debugging information
# and links to its symbol file by name and CRC. The signed executable then removes a demo installation end
# to end: the relocated copy is the signed file.
#   check_release.sh WORK_DIR BUILD_DIR   (BUILD_DIR: the win build, for the end-to-end test's helpers)
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$1 build=$2
objdump=i686-w64-mingw32-objdump objcopy=i686-w64-mingw32-objcopy nm=i686-w64-mingw32-nm
rm -rf "$work" && mkdir -p "$work" || exit 1
status=0
fail() { echo "FAIL: $*"; status=1; }
# Nothing of the caller's signing set-up may reach the runs.
clean_env=(env -u DEROVAVURUV_SIGN_PKCS12 -u DEROVAVURUV_SIGN_PKCS11_MODULE -u DEROVAVURUV_SIGN_KEY
           -u DEROVAVURUV_SIGN_CERT -u DEROVAVURUV_SIGN_PASSWORD -u DEROVAVURUV_SIGN_PASSWORD_FILE
           -u DEROVAVURUV_SIGN_CAFILE -u DEROVAVURUV_SIGN_OFFLINE -u DEROVAVURUV_TIMESTAMP_URL)

echo "== release with the test certificate (from the checkout)"
a=$work/a
"${clean_env[@]}" -u SOURCE_DATE_EPOCH "$root/scripts/release" --out "$a/out" --tree "$a/tree" > "$work/a.log" 2>&1 ||
  { cat "$work/a.log"; echo "FAIL: scripts/release"; exit 1; }
cat "$work/a.log"
grep -q 'TEST certificate' "$work/a.log" || fail "the run does not say that it signed with a test certificate"
grep -q 'NOT timestamped' "$work/a.log" || fail "the run does not say that the signature is untimestamped"

echo "== release with a PKCS#12 file and password (from a copy of the sources elsewhere, in another tree)"
b=$work/bb/a-longer-folder
copy=$work/sources/in/another/place
mkdir -p "$copy" "$b"
(cd "$root" && tar --exclude=./build --exclude=./.git -cf - .) | tar -xf - -C "$copy"
password="pw-$RANDOM-$RANDOM-not-to-be-printed"
openssl req -x509 -newkey rsa:2048 -sha256 -nodes -days 2 -keyout "$b/key.pem" -out "$b/cert.pem" \
  -subj "/CN=DeRovavuruv release test" -addext extendedKeyUsage=codeSigning 2>/dev/null &&
openssl pkcs12 -export -inkey "$b/key.pem" -in "$b/cert.pem" -out "$b/signer.p12" -passout "pass:$password" ||
  { echo "FAIL: could not make the PKCS#12 file"; exit 1; }
epoch=$(git -C "$root" log -1 --format=%ct HEAD 2>/dev/null) || epoch=${SOURCE_DATE_EPOCH:?not a git checkout}
"${clean_env[@]}" SOURCE_DATE_EPOCH="$epoch" DEROVAVURUV_SIGN_PKCS12="$b/signer.p12" \
    DEROVAVURUV_SIGN_PASSWORD="$password" DEROVAVURUV_SIGN_CAFILE="$b/cert.pem" \
    "$copy/scripts/release" --out "$b/out" --tree "$b/tree" > "$work/b.log" 2>&1 ||
  { sed "s/$password/<password>/g" "$work/b.log"; echo "FAIL: scripts/release with PKCS#12"; exit 1; }
cat "$work/b.log"
grep -qF "$password" "$work/b.log" && fail "the password was printed"
grep -q 'TEST certificate' "$work/b.log" && fail "a test certificate was used though one was given"
[ -e "$b/out/test-signing-certificate.pem" ] && fail "a test certificate was left though one was given"

echo "== the same bytes from both builds"
for f in DeRovavuruv-unsigned.exe DeRovavuruv.debug; do
  cmp "$a/out/$f" "$b/out/$f" && echo "$f: identical, $(sha256sum < "$a/out/$f" | cut -c1-16)..." ||
    fail "$f differs between two builds of the same sources"
done

echo "== stripped, with its symbols aside"
exe=$a/out/DeRovavuruv.exe symbols=$a/out/DeRovavuruv.debug
sections=$("$objdump" -h "$exe")
grep -q ' \.debug' <<<"$sections" && fail "the executable has debug sections: $(grep -o ' \.debug[a-z_]*' <<<"$sections" | tr -d '\n')"
"$nm" "$exe" 2>&1 | grep -q 'no symbols' || fail "the executable has a symbol table"
"$objdump" -h "$symbols" | grep -q ' \.debug_info' || fail "the symbol file has no debugging information"
"$nm" "$symbols" | grep -q ' T _wWinMain@16$' || fail "the symbol file lacks the program's symbols"
"$objcopy" --dump-section .gnu_debuglink="$work/debuglink" "$exe" "$work/scratch.exe" ||
  fail "the executable has no .gnu_debuglink"
python3 - "$work/debuglink" "$symbols" <<'PY' || status=1
import sys, zlib
link = open(sys.argv[1], 'rb').read()
name = link[:link.index(b'\0')]
crc_at = (len(name) + 1 + 3) // 4 * 4
crc = int.from_bytes(link[crc_at:crc_at + 4], 'little')
actual = zlib.crc32(open(sys.argv[2], 'rb').read())
print(f".gnu_debuglink: {name.decode()}, CRC {crc:08x}; the symbol file's CRC {actual:08x}")
if name != b'DeRovavuruv.debug' or crc != actual:
    print("FAIL: the debug link does not name the symbol file with its CRC"); sys.exit(1)
PY
(cd "$a/out" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match the files"

echo "== the signatures verify, and fail once a byte changes"
# A byte in the code, and one in the resources (the texts and pictures the user trusts).
tamper() {  # exe section copy
  local offset
  offset=$("$objdump" -h "$1" | awk -v s="$2" '$2 == s { print $6 }')
  offset=$((16#${offset:?no section $2} + 256))
  cp "$1" "$3"
  printf '\x5a' | dd of="$3" bs=1 seek="$offset" conv=notrunc status=none
  cmp -s "$1" "$3" && { printf '\xa5' | dd of="$3" bs=1 seek="$offset" conv=notrunc status=none; }
}
for run in a b; do
  if [ $run = a ]; then
    ca=$a/out/test-signing-certificate.pem signed=$a/out/DeRovavuruv.exe
  else
    ca=$b/cert.pem signed=$b/out/DeRovavuruv.exe
  fi
  osslsigncode verify -CAfile "$ca" -in "$signed" > "$work/verify-$run.log" 2>&1 &&
    echo "run $run: the signature verifies" || { cat "$work/verify-$run.log"; fail "run $run: the signature does not verify"; }
  for section in .text .rsrc; do
    tamper "$signed" $section "$work/tampered.exe"
    if osslsigncode verify -CAfile "$ca" -in "$work/tampered.exe" > "$work/verify-tampered.log" 2>&1; then
      fail "run $run: a byte changed in $section still verifies"
    else
      echo "run $run: a byte changed in $section fails verification"
    fi
  done
done
echo "== the signed executable removes an installation end to end"
E2E_EXE=$a/out/DeRovavuruv.exe E2E_CASES=full E2E_SHOTS=$work/e2e "$root/tests/e2e/run.sh" "$build" ||
  fail "the signed executable did not pass the end-to-end removal"

[ $status = 0 ] && echo "release: passed"
exit $status
