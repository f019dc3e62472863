#!/usr/bin/env bash
# Starts the offline demo on the X server it is given and resolves one address through its window:
# a click into the input box pastes the address the demo put on the clipboard, Enter resolves it,
# and the demo site must see the play-API query for it.
#   test_demo.sh <build dir>
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$1"
export TAMSEL_BUILD_DIR="$build" TAMSEL_DEMO_BUILD_DIR="$build/demo"
log="$TAMSEL_DEMO_BUILD_DIR/site-requests.log"
mkdir -p "$TAMSEL_DEMO_BUILD_DIR"
rm -f "$log"

setsid "$root/scripts/demo.sh" >"$TAMSEL_DEMO_BUILD_DIR/demo.out" 2>&1 &
demo=$!
trap 'kill -- -$demo 2>/dev/null || true' EXIT

window=""
for _ in $(seq 1 600); do
    window="$(xdotool search --name '^Tamsel$' 2>/dev/null | head -1 || true)"
    [[ -n "$window" ]] && break
    kill -0 "$demo" 2>/dev/null || { cat "$TAMSEL_DEMO_BUILD_DIR/demo.out"; echo "0 passed, 1 failed"; exit 1; }
    sleep 1
done
[[ -n "$window" ]] || { echo "no Tamsel window"; echo "0 passed, 1 failed"; exit 1; }
sleep 1
xdotool windowfocus --sync "$window" 2>/dev/null || true
# The input box sits at (103, 232) in the window, 513 × 25 pixels.
xdotool mousemove --window "$window" 300 244 click 1
sleep 0.5
xdotool key --window "$window" Return

for _ in $(seq 1 60); do
    if grep -q '^/mms/out/video/play?id=2001&' "$log" 2>/dev/null; then
        echo "the demo resolved the series address"
        echo "1 passed, 0 failed"
        exit 0
    fi
    sleep 0.5
done
echo "the demo site saw no play-API query:"; cat "$log" || true
echo "0 passed, 1 failed"
exit 1
