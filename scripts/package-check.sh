#!/usr/bin/env bash
# Builds the Debian package and checks it as a user gets it: lintian (errors fail, warnings
# are listed), install with apt-get, the desktop entry and AppStream metadata validated, a
# ruvo-cli round trip on a document with a Chinese name, the encrypted copies' type and the
# file managers' menus, the window started offscreen, and removal leaving nothing behind.
# Needs root or sudo; a ruvo package installed before is removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi

scripts/package.sh
debs=(build/package/ruvo_*.deb)
if [ ${#debs[@]} -ne 1 ]; then
    echo "expected one package in build/package/, found: ${debs[*]}" >&2
    exit 1
fi
deb=$PWD/${debs[0]}
app_id=io.github.ruvo.Ruvo

echo "--- contents of $(basename "$deb")"
dpkg-deb --info "$deb" | sed -n '/Package:/,$p'
dpkg-deb --contents "$deb"

echo "--- lintian"
lintian_log=$(mktemp)
work=$(mktemp -d)
remove_package() {
    if dpkg-query -W -f='${Status}' ruvo 2>/dev/null | grep -q "install ok installed"; then
        DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get purge -y -q ruvo >/dev/null
    fi
}
cleanup() {
    remove_package
    rm -rf "$work" "$lintian_log"
}
trap cleanup EXIT

lintian --info --display-level '>=warning' --fail-on error "$deb" | tee "$lintian_log"
if [ -s "$lintian_log" ]; then
    echo "lintian: no errors; the warnings above are listed for review"
else
    echo "lintian: no errors, no warnings"
fi

echo "--- install"
if dpkg-query -W -f='${Status}' ruvo 2>/dev/null | grep -q "install ok installed"; then
    echo "a ruvo package is already installed; it is replaced now and removed at the end"
fi
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q "$deb" >/dev/null
for program in /usr/bin/ruvo /usr/bin/ruvo-cli; do
    [ -x "$program" ] || { echo "$program was not installed" >&2; exit 1; }
done

desktop-file-validate "/usr/share/applications/$app_id.desktop"
appstreamcli validate --no-net "/usr/share/metainfo/$app_id.metainfo.xml"
man -w ruvo ruvo-cli >/dev/null
for page in ruvo ruvo-cli; do
    [ "$(man -L zh_CN -w "$page")" = "/usr/share/man/zh_CN/man1/$page.1.gz" ] ||
        { echo "the Chinese manual page of $page was not installed" >&2; exit 1; }
done
bash -c 'source /usr/share/bash-completion/completions/ruvo-cli && complete -p ruvo-cli' \
    >/dev/null
echo "desktop entry, metadata, manual pages and completion: valid"

echo "--- installed file-manager integration"
desktop-file-validate "/usr/share/applications/$app_id.Decrypt.desktop"
for menu in "/usr/share/kio/servicemenus/$app_id."{encrypt,decrypt}.desktop \
    "/usr/share/nemo/actions/$app_id."{encrypt,decrypt}.nemo_action \
    "/usr/share/file-manager/actions/$app_id."{encrypt,decrypt}.desktop; do
    [ -f "$menu" ] || { echo "$menu was not installed" >&2; exit 1; }
done
# dpkg's trigger of shared-mime-info has built the type into the database.
mime_type_file=/usr/share/mime/application/x-ruvo-encrypted.xml
[ -f "$mime_type_file" ] || { echo "the MIME database does not know Ruvo's copies" >&2; exit 1; }
head -c 64 /dev/urandom >"$work/笔记-加密-"
copy_type=$(gio info -a standard::content-type "$work/笔记-加密-" | awk '/content-type/ {print $2}')
[ "$copy_type" = application/x-ruvo-encrypted ] ||
    { echo "an encrypted copy is typed $copy_type" >&2; exit 1; }
/usr/bin/ruvo --help | grep -q -- --decrypt || { echo "ruvo --help printed no usage" >&2; exit 1; }
echo "copies typed, \"Open with\" entry valid, context menus in place, ruvo --help answers"

echo "--- installed ruvo-cli: round trip"
document="$work/季度报表 2024.txt"
password_file="$work/password"
{
    printf '第一季度 收入 支出\n'
    head -c 100000 /dev/urandom
    printf '\n结束'
} >"$document"
cp "$document" "$work/original"
printf '%s\n' '口令 with spaces' >"$password_file"
/usr/bin/ruvo-cli encrypt --delete --password-file "$password_file" "$document"
encrypted="$work/季度报表 2024-加密-.txt"
[ -f "$encrypted" ] && [ ! -e "$document" ] || { echo "encrypting did not make $encrypted" >&2; exit 1; }
if cmp -s "$encrypted" "$work/original"; then
    echo "the encrypted copy equals its document" >&2
    exit 1
fi
/usr/bin/ruvo-cli decrypt --password-file "$password_file" "$encrypted"
cmp "$work/季度报表 2024_解密_.txt" "$work/original"
echo "encrypted and decrypted back to the same bytes"

echo "--- installed ruvo: the window offscreen"
mkdir -m 0700 "$work/config"
# The welcome notice waits for the user, so a window that is still up after 2 s has started.
XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen /usr/bin/ruvo </dev/null &
window=$!
sleep 2
if ! kill -0 "$window" 2>/dev/null; then
    status=0
    wait "$window" || status=$?
    echo "the installed window ended within 2 s (exit status $status)" >&2
    exit 1
fi
kill "$window"
wait "$window" 2>/dev/null || true
echo "the window started and stayed up"

echo "--- remove"
remove_package
left=$(dpkg-deb --contents "$deb" | awk '{print $NF}' | sed 's|^\./|/|' | grep -v '/$' |
    while read -r file; do [ ! -e "$file" ] || echo "$file"; done)
if [ -n "$left" ]; then
    echo "files left after removal: $left" >&2
    exit 1
fi
if [ -e "$mime_type_file" ]; then
    echo "the MIME database still knows Ruvo's copies after removal" >&2
    exit 1
fi
echo "removed; no file of the package is left"
