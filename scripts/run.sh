#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tamsel.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/deps.sh"
"$root/scripts/build.sh"
exec "${TAMSEL_BUILD_DIR:-$root/build}/src/app/tamsel" "$@"
