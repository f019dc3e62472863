#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; each display test brings up display
# servers of its own (tests/support/run_on_display.sh).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TAMSEL_BUILD_DIR:-$root/build}"
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$@"

# Chromium's sandbox cannot run as root, and the program goes without it only when told: the
# tests, which browse their own loopback pages only, tell it.
[[ $(id -u) -eq 0 ]] && export QTWEBENGINE_DISABLE_SANDBOX=1
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
cd "$build"
ctest --output-on-failure -j"$(nproc)" --timeout 600
