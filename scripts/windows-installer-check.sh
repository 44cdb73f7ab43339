#!/usr/bin/env bash
# Checks Ruvo's Windows installer and zip as a user meets them, in a Wine prefix:
# - a silent install for everyone puts the programs, the documents, the Start-menu shortcut,
#   Explorer's two entries (each shown only on the names it applies to) and the uninstall entry
#   in place, and no portable marker; the installed ruvo-cli.exe runs;
# - a silent install while an installed Ruvo runs fails with status 3 and writes nothing;
# - a silent uninstall leaves the prefix as it found it (the same files outside Windows' own and
#   the temporary folders, the same registry keys);
# - the same for a silent install for the user alone (/CurrentUser): under %LOCALAPPDATA%, with
#   the user's shortcut and Explorer entries;
# - the zip holds the portable marker beside ruvo.exe.
#
# Usage: scripts/windows-installer-check.sh <Ruvo-version-win64.exe> [<Ruvo-version-win64.zip>]
# (the zip defaults to the one beside the installer). WINEPREFIX names a booted prefix
# (scripts/windows.sh sets one up). Wine's menu builder is switched off, so the shortcut does
# not reach the desktop of the machine running the check.
set -euo pipefail

installer=$(realpath "$1")
zip=$(realpath "${2:-${installer%.exe}.zip}")
: "${WINEPREFIX:?names the Wine prefix to install in}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}winemenubuilder.exe=d"

# Every Wine call is bounded: a program waiting on a dialog box nobody sees would hold the run.
wine_timeout=120
# The installer's status when a running Ruvo stopped it.
exit_ruvo_running=3
uninstall_subkey='Software\Microsoft\Windows\CurrentVersion\Uninstall\Ruvo'
# Set for each scope by use_scope.
install_dir= start_menu= file_verbs= uninstall_key=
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

# The places of an installation for everyone (machine) or for the user alone (user).
use_scope() {
    local hive
    case $1 in
        machine)
            install_dir='C:\Program Files\Ruvo'
            start_menu='C:\ProgramData\Microsoft\Windows\Start Menu\Programs'
            hive=HKEY_LOCAL_MACHINE
            ;;
        user)
            install_dir="$(run_wine cmd /c echo %LOCALAPPDATA% | tr -d '\r')\Programs\Ruvo"
            start_menu="$(run_wine cmd /c echo %APPDATA% | tr -d '\r')\Microsoft\Windows\Start Menu\Programs"
            hive=HKEY_CURRENT_USER
            ;;
    esac
    file_verbs="$hive\Software\Classes\*\shell"
    uninstall_key="$hive\\$uninstall_subkey"
}

check_installed() {
    local file
    for file in ruvo.exe ruvo-cli.exe Uninstall.exe doc/LICENSE.txt doc/security.txt \
        doc/ruvo.txt doc/ruvo.zh_CN.txt doc/ruvo-cli.txt doc/ruvo-cli.zh_CN.txt; do
        [ -f "$(unix_path "$install_dir")/$file" ] || fail "$file is not installed"
    done
    # An installed Ruvo keeps its settings in the user's profile.
    [ ! -e "$(unix_path "$install_dir")/ruvo-portable.txt" ] || fail "the portable marker is installed"

    local menu shortcut found=
    menu=$(unix_path "$start_menu")
    for shortcut in "$menu"/*.lnk; do
        [ -e "$shortcut" ] || continue
        strings -el "$shortcut" | grep -qi 'ruvo\.exe' && found=$shortcut
    done
    [ -n "$found" ] || fail "no Start-menu shortcut to ruvo.exe in $menu"
    echo "Start-menu shortcut: $(basename "$found")"

    local verb option caption command applies
    for verb in Encrypt Decrypt; do
        option=--${verb,,}
        caption=$(registry_value "$file_verbs\\Ruvo.$verb" "")
        command=$(registry_value "$file_verbs\\Ruvo.$verb\\command" "")
        applies=$(registry_value "$file_verbs\\Ruvo.$verb" AppliesTo)
        [ -n "$caption" ] || fail "Explorer's $verb entry has no caption"
        [ "$command" = "\"$install_dir\\ruvo.exe\" $option \"%1\"" ] ||
            fail "Explorer's $verb entry runs: $command"
        echo "Explorer entry: $caption -> $command, for $applies"
    done
    # The decrypt entry only on names with the encryption marker, the encrypt entry only on the
    # others; the marker is Chinese, so this also checks the script's encoding.
    [ "$(registry_value "$file_verbs\\Ruvo.Decrypt" AppliesTo)" = 'System.FileName:"*-加密-*"' ] ||
        fail "Explorer's decrypt entry applies to the wrong names"
    [ "$(registry_value "$file_verbs\\Ruvo.Encrypt" AppliesTo)" = 'NOT System.FileName:"*-加密-*"' ] ||
        fail "Explorer's encrypt entry applies to the wrong names"
    [ -n "$(registry_value "$uninstall_key" UninstallString)" ] || fail "no uninstall entry"
}

# While an installed ruvo-cli.exe runs (waiting for its password), a silent install fails with
# its own status and leaves every installed file as it was.
check_refused_while_running() {
    local folder before after holder
    folder=$(unix_path "$install_dir")
    before=$(cd "$folder" && find . -type f -printf '%p %T@ %s\n' | sort)
    # Its standard input, a FIFO this script holds open, gives no password: it waits until it
    # is stopped.
    mkfifo "$work/stdin"
    exec 7<>"$work/stdin"
    timeout "$wine_timeout" wine "$install_dir\\ruvo-cli.exe" encrypt --password-stdin \
        'C:\nothing.txt' <"$work/stdin" >/dev/null 2>&1 &
    holder=$!
    # Until Wine runs the program (its process shows the Windows command line).
    local waited=0 running=
    until running=$(pgrep -f 'ruvo-cli\.exe encrypt --password-stdin C:.nothing\.txt'); do
        [ "$waited" -lt 30 ] || { kill "$holder" 2>/dev/null; fail "ruvo-cli.exe did not start"; }
        sleep 1
        waited=$((waited + 1))
    done
    local status=0
    run_wine "$installer" /S || status=$?
    after=$(cd "$folder" && find . -type f -printf '%p %T@ %s\n' | sort)
    kill $running "$holder" 2>/dev/null || true
    wait "$holder" 2>/dev/null || true
    exec 7>&-
    [ "$status" = "$exit_ruvo_running" ] ||
        fail "a silent install while Ruvo runs ended with status $status"
    [ "$before" = "$after" ] || fail "a silent install while Ruvo runs changed the installed files"
    echo "silent install while Ruvo runs: refused with status $status, nothing written"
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
# work. It is done when the folder, the shortcut and the uninstall entry are gone.
uninstall() {
    run_wine "$install_dir\\Uninstall.exe" /S || fail "the uninstaller failed"
    local waited=0
    while [ -e "$(unix_path "$install_dir")" ] || registry_key_exists "$uninstall_key" ||
        compgen -G "$(unix_path "$start_menu")/Ruvo*.lnk" >/dev/null; do
        [ "$waited" -lt "$wine_timeout" ] || fail "the uninstaller did not finish"
        sleep 1
        waited=$((waited + 1))
    done
}

check_zip() {
    unzip -l "$zip" | awk '{ print $4 }' | grep -q '^Ruvo-[^/]*-win64/ruvo-portable\.txt$' ||
        fail "the zip has no portable marker beside ruvo.exe"
    echo "zip: the portable marker is beside ruvo.exe"
}

# Keys every Windows profile has, which a fresh Wine prefix makes only when something first
# writes below them: an uninstall leaves them, as it must, and they are no leftover of ours.
ensure_standard_keys() {
    local key
    for key in 'HKCU\Software\Classes' \
        'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall' \
        'HKLM\Software\Classes' \
        'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'; do
        run_wine reg add "$key" /f >/dev/null 2>&1 || true
    done
}

check_scope() {
    local scope=$1 option=$2
    use_scope "$scope"
    ensure_standard_keys
    snapshot before
    run_wine "$installer" /S $option || fail "the silent install for $scope failed"
    check_installed
    check_cli_runs
    [ "$scope" != machine ] || check_refused_while_running
    uninstall
    snapshot after
    compare_snapshots
    echo "installer check ($scope): installed, ran and uninstalled without leaving anything"
}

check_zip
check_scope machine /AllUsers
check_scope user /CurrentUser
