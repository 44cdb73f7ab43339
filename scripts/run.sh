#!/usr/bin/env bash
# Installs what is missing, builds Ruvo in release form and starts the window.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release

if [ -x build/release/app/ruvo ]; then
    exec build/release/app/ruvo "$@"
fi
echo "The window is not built yet; the command-line tool is at build/release/cli/ruvo-cli." >&2
