#!/usr/bin/env bash
# Checks Ruvo's Windows installer as a user meets it, in a Wine prefix: a silent install puts the
# programs, the documents, the Start-menu shortcut, Explorer's two entries and the uninstall entry
# in place; the installed ruvo-cli.exe runs; a silent uninstall leaves the prefix as it found it
# (the same files outside Windows' own and the temporary folders, the same registry keys).
#
# Usage: scripts/windows-installer-check.sh <Ruvo-version-win64.exe>
# WINEPREFIX names a booted prefix (scripts/windows.sh sets one up). Wine's menu builder is
# switched off, so the shortcut does not reach the desktop of the machine running the check.
set -euo pipefail

installer=$(realpath "$1")
: "${WINEPREFIX:?names the Wine prefix to install in}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}winemenubuilder.exe=d"

# Every Wine call is bounded: a program waiting on a dialog box nobody sees would hold the run.
wine_timeout=120
install_dir='C:\Program Files\Ruvo'
start_menu='C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Ruvo'
file_verbs='HKEY_LOCAL_MACHINE\Software\Classes\*\shell'
uninstall_key='HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall\Ruvo'
vendor_key='HKEY_LOCAL_MACHINE\Software\The Ruvo developers'
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "installer check: $*" >&2
    exit 1
}

run_wine() {
    timeout "$wine_timeout" wine "$@" </dev/null
}

unix_path() {
    winepath -u "$1" 2>/dev/null
}

# The value of a registry key's entry ("" for its default), or nothing when it is missing. Read
# from an export, which is UTF-16 whatever the locale, where `reg query` prints in the console's
# code page.
registry_value() {
    local key=$1 name=$2 export=$work/value.reg
    rm -f "$export"
    run_wine regedit /E "$export" "$key" >/dev/null 2>&1 || return 0
    local entry='@'
    [ -z "$name" ] || entry="\"$name\""
    iconv -f UTF-16 -t UTF-8 "$export" | tr -d '\r' |
        key="[$key]" entry="$entry=" awk '
            /^\[/ { inside = (toupper($0) == toupper(ENVIRON["key"])) }
            inside && index($0, ENVIRON["entry"]) == 1 {
                print substr($0, length(ENVIRON["entry"]) + 1)
            }' |
        sed -e 's/^"//' -e 's/"$//' -e 's/\\"/"/g' -e 's/\\\\/\\/g'
}

# The prefix's files outside Windows' own folder and the temporary folders, and its registry
# keys but Wine's own (names only: Wine rewrites some values, such as times, on its own).
snapshot() {
    local name=$1 hive
    (cd "$WINEPREFIX/drive_c" && find . -path ./windows -prune -o -print | grep -iv '/temp\b' |
        sort) >"$work/$name.files"
    for hive in HKEY_LOCAL_MACHINE HKEY_CURRENT_USER; do
        run_wine regedit /E "$work/$name.$hive.reg" "$hive\\Software" >/dev/null 2>&1 ||
            fail "cannot export $hive"
        iconv -f UTF-16 -t UTF-8 "$work/$name.$hive.reg" | tr -d '\r' | grep '^\[' |
            grep -v "^\[$hive\\\\Software\\\\Wine[]\\\\]" >"$work/$name.$hive.keys"
    done
}

compare_snapshots() {
    local kind
    for kind in files HKEY_LOCAL_MACHINE.keys HKEY_CURRENT_USER.keys; do
        if ! diff -u "$work/before.$kind" "$work/after.$kind" >"$work/$kind.diff"; then
            cat "$work/$kind.diff" >&2
            fail "the uninstall left $kind behind"
        fi
    done
}

check_installed() {
    local file
    for file in ruvo.exe ruvo-cli.exe Uninstall.exe doc/LICENSE.txt doc/security.txt \
        doc/ruvo.txt doc/ruvo.zh_CN.txt doc/ruvo-cli.txt doc/ruvo-cli.zh_CN.txt; do
        [ -f "$(unix_path "$install_dir")/$file" ] || fail "$file is not installed"
    done

    local menu shortcut found=
    menu=$(unix_path "$start_menu")
    for shortcut in "$menu"/*.lnk; do
        [ "$(basename "$shortcut")" = Uninstall.lnk ] && continue
        strings -el "$shortcut" | grep -qi 'ruvo\.exe' && found=$shortcut
    done
    [ -n "$found" ] || fail "no Start-menu shortcut to ruvo.exe in $menu"
    echo "Start-menu shortcut: $(basename "$found")"

    local verb option caption command
    for verb in Encrypt Decrypt; do
        option=--${verb,,}
        caption=$(registry_value "$file_verbs\\Ruvo.$verb" "")
        command=$(registry_value "$file_verbs\\Ruvo.$verb\\command" "")
        [ -n "$caption" ] || fail "Explorer's $verb entry has no caption"
        [ "$command" = "\"$install_dir\\ruvo.exe\" $option \"%1\"" ] ||
            fail "Explorer's $verb entry runs: $command"
        echo "Explorer entry: $caption -> $command"
    done
    [ -n "$(registry_value "$uninstall_key" UninstallString)" ] || fail "no uninstall entry"
}

check_cli_runs() {
    local output
    output=$(run_wine "$install_dir\\ruvo-cli.exe" --version | tr -d '\r') ||
        fail "the installed ruvo-cli.exe --version failed"
    [ -n "$output" ] || fail "the installed ruvo-cli.exe printed nothing"
    echo "installed ruvo-cli.exe --version: $output"
}

registry_key_exists() {
    run_wine reg query "$1" >/dev/null 2>&1
}

# The uninstaller copies itself to the temporary folder and returns at once; the copy does the
# work. It is done when the folder, the Start-menu folder, the uninstall entry and, its last
# step, the vendor's key are gone.
uninstall() {
    run_wine "$install_dir\\Uninstall.exe" /S || fail "the uninstaller failed"
    local waited=0
    while [ -e "$(unix_path "$install_dir")" ] || [ -e "$(unix_path "$start_menu")" ] ||
        registry_key_exists "$uninstall_key" || registry_key_exists "$vendor_key"; do
        [ "$waited" -lt "$wine_timeout" ] || fail "the uninstaller did not finish"
        sleep 1
        waited=$((waited + 1))
    done
}

snapshot before
run_wine "$installer" /S || fail "the silent install failed"
check_installed
check_cli_runs
uninstall
snapshot after
compare_snapshots
echo "installer check: installed, ran and uninstalled without leaving anything"
