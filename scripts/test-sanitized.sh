#!/usr/bin/env bash
# The whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer, in build-asan/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Qt and the engines it loads keep some memory until exit on purpose: leaks are not findings here.
# (The tests that bring up Debian's QtWebEngine switch off its sized-delete check themselves.)
export ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:${UBSAN_OPTIONS:-}"
TAMSEL_BUILD_DIR="$root/build-asan" exec "$root/scripts/test.sh" -DTAMSEL_SANITIZE=ON
