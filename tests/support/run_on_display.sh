#!/usr/bin/env bash
# Runs one display test on display servers of its own, so tests that ctest runs side by side never
# share a pointer, a clipboard, a focus or a screen:
#   run_on_display.sh xcb|wayland <width>x<height> <test program> [arguments...]
# xcb: a private Xvfb. wayland: Weston on a private Xvfb. Weston's headless backend has no seat,
# and without one a Wayland client has neither a clipboard nor an interactive move; its X11
# backend on a screenless Xvfb gives it a real seat while nothing is shown anywhere.
set -uo pipefail
platform="$1" size="$2"
shift 2
work="$(mktemp -d)"
servers=()
finish() {
    for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap finish EXIT
trap 'exit 143' TERM INT

fail() {
    echo "run_on_display: $*" >&2
    for log in "$work"/*.log; do [[ -s "$log" ]] && { echo "--- $log" >&2; tail -20 "$log" >&2; }; done
    exit 1
}

# -displayfd lets Xvfb pick a free display itself, so parallel tests never race for one.
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$work/displayfd" \
    >"$work/xvfb.log" 2>&1 &
servers+=($!)
read -r -t 30 display <"$work/displayfd" || fail "Xvfb did not start"

mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
# Chromium's sandbox cannot run as root; only the tests switch it off.
[[ $(id -u) -eq 0 ]] && export QTWEBENGINE_DISABLE_SANDBOX=1

case "$platform" in
xcb)
    export DISPLAY=":$display" QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY
    ;;
wayland)
    DISPLAY=":$display" weston --backend=x11-backend.so --use-pixman --no-config --idle-time=0 \
        --socket=tamsel-test --width="${size%x*}" --height="${size#*x}" >"$work/weston.log" 2>&1 &
    servers+=($!)
    for _ in $(seq 1 300); do
        [[ -S "$XDG_RUNTIME_DIR/tamsel-test" ]] && break
        kill -0 "${servers[1]}" 2>/dev/null || fail "Weston did not start"
        sleep 0.1
    done
    [[ -S "$XDG_RUNTIME_DIR/tamsel-test" ]] || fail "Weston did not open its socket"
    export WAYLAND_DISPLAY=tamsel-test QT_QPA_PLATFORM=wayland
    unset DISPLAY
    ;;
*)
    fail "unknown platform $platform"
    ;;
esac

"$@"
