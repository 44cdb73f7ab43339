#!/bin/sh
# Runs a test program inside a private session bus with a GNOME Keyring of its own, unlocked,
# in a fresh home: the user's own keyring is never touched. Usage: secret_store_session.sh PROGRAM [ARGS]
set -eu
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home" RUVO_TEST_SECRET_STORE=running
unset DISPLAY
exec dbus-run-session -- sh -c '
    printf "keyring" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
    exec "$@"' sh "$@"
