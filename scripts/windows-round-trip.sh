#!/usr/bin/env bash
# Documents go between Windows and Linux: what the Windows ruvo-cli.exe (run under Wine)
# encrypts, the Linux ruvo-cli decrypts, and back, byte for byte. Both make the same encrypted
# copy of a document, so their keys agree for a Chinese password. The documents have Chinese
# names, sit in a folder with a Chinese name and are of every size the container treats apart
# (empty, under one block, whole blocks, several MiB); the password comes from a file with a
# Chinese name for one direction and from standard input for the other.
#
#   scripts/windows-round-trip.sh WINDOWS_CLI LINUX_CLI
#
# Runs Wine in WINEPREFIX when it is set, else in the Windows build's own prefix
# (build/windows/wine-prefix). Exits 1 at the first difference. Then the same both ways in the
# strong format.
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 WINDOWS_CLI LINUX_CLI" >&2
    exit 2
fi
windows_cli=$(realpath "$1")
linux_cli=$(realpath "$2")
cd "$(dirname "$0")/.."
work=$(mktemp -d)
stop_wine=
trap 'cd /; rm -rf "$work"; [ -z "$stop_wine" ] || wineserver -k || true' EXIT
if [ -z "${WINEPREFIX:-}" ]; then
    source scripts/lib/wine-prefix.sh
    use_wine_prefix build/windows
    stop_wine=yes
fi
export WINEDEBUG=${WINEDEBUG:--all}

password='口令 Ruvo·七'
folder=报告与文件
# Sizes around the 8-byte block and the container's tail, and one of several MiB.
sizes=(0 1 7 8 9 15 16 17 4096 $((3 << 20)) $(((3 << 20) + 5)))

fail() {
    echo "round trip: $*" >&2
    exit 1
}

make_documents() {
    local side=$1 i=0 size
    mkdir -p "$side/$folder"
    for size in "${sizes[@]}"; do
        head -c "$size" /dev/urandom >"$side/$folder/文档$i.bin"
        i=$((i + 1))
    done
    printf '中文内容：第一行\r\n第二行\n' >"$side/$folder/说明.txt"
}

# Moves the originals of a side's folder to checked/, leaving its encrypted copies.
set_aside_originals() {
    rm -rf checked && mkdir checked
    local original
    for original in "$1/$folder"/*; do
        case $original in *-加密-*) continue ;; esac
        mv "$original" checked/
    done
}

# Each original in checked/ against its decrypted copy in the side's folder.
compare_decrypted() {
    local side=$1 direction=$2 original name
    for original in checked/*; do
        name=${original##*/}
        cmp -s "$original" "$side/$folder/${name%.*}_解密_.${name##*.}" ||
            fail "$name came back otherwise $direction"
    done
    echo "   $(ls checked | wc -l) documents alike"
}

cd "$work"
make_documents from-windows
cp -r from-windows from-linux
printf '%s\n' "$password" >口令文件.txt

echo "== encrypted on Windows, decrypted on Linux"
(cd from-windows && wine "$windows_cli" encrypt -q -r --password-file ../口令文件.txt "$folder" \
    </dev/null) || fail "ruvo-cli.exe could not encrypt"
(cd from-linux && "$linux_cli" encrypt -q -r --password-file ../口令文件.txt "$folder") ||
    fail "ruvo-cli could not encrypt"
for copy in from-windows/"$folder"/*-加密-*; do
    cmp -s "$copy" "from-linux/$folder/${copy##*/}" ||
        fail "the two systems encrypted ${copy##*/} differently"
done
set_aside_originals from-windows
(cd from-windows && printf '%s\n' "$password" | "$linux_cli" decrypt -q -r --password-stdin \
    "$folder") || fail "ruvo-cli could not decrypt what ruvo-cli.exe encrypted"
compare_decrypted from-windows "from Windows to Linux"

echo "== encrypted on Linux, decrypted on Windows"
set_aside_originals from-linux
(cd from-linux && printf '%s\n' "$password" |
    wine "$windows_cli" decrypt -q -r --password-stdin "$folder") ||
    fail "ruvo-cli.exe could not decrypt what ruvo-cli encrypted"
compare_decrypted from-linux "from Linux to Windows"

# The strong format: each copy has keys of its own, so the two systems' copies differ; what one
# writes the other reads. The password has full-width digits, typed into the file and ASCII on
# standard input: both key with its NFKC form. One document crosses a chunk of the format.
strong_password='强口令 Ruvo１２３'
strong_typed='强口令 Ruvo123'
rm -rf strong-windows strong-linux checked
make_documents strong-windows
head -c $(((4 << 20) + 1)) /dev/urandom >"strong-windows/$folder/大文档.bin"
cp -r strong-windows strong-linux
printf '%s\r\n' "$strong_password" >强口令.txt

echo "== strong copies made on Windows, read on Linux"
(cd strong-windows && wine "$windows_cli" encrypt --strong -q -r --password-file ../强口令.txt \
    "$folder" </dev/null) || fail "ruvo-cli.exe could not write strong copies"
set_aside_originals strong-windows
(cd strong-windows && printf '%s\n' "$strong_typed" | "$linux_cli" decrypt -q -r \
    --password-stdin "$folder") || fail "ruvo-cli could not read what ruvo-cli.exe wrote"
compare_decrypted strong-windows "strong, from Windows to Linux"

echo "== strong copies made on Linux, read on Windows"
(cd strong-linux && "$linux_cli" encrypt --strong -q -r --password-file ../强口令.txt "$folder") ||
    fail "ruvo-cli could not write strong copies"
set_aside_originals strong-linux
(cd strong-linux && printf '%s\n' "$strong_typed" |
    wine "$windows_cli" decrypt -q -r --password-stdin "$folder") ||
    fail "ruvo-cli.exe could not read what ruvo-cli wrote"
compare_decrypted strong-linux "strong, from Linux to Windows"
