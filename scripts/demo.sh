#!/usr/bin/env bash
# The offline demo: the loopback imitation of the video site on a free port, clips made with
# ffmpeg, and a Tamsel built against that site (build-demo/), so the whole flow works without the
# real site. The site keeps running until Tamsel ends.
#   demo.sh [--slow]   --slow: the site's line is slow, so a download's progress, pausing it and
#                      the list kept across a restart can be watched
set -euo pipefail
line_rate=0
for arg in "$@"; do
    case "$arg" in
    --slow) line_rate=60000 ;;
    *) echo "usage: demo.sh [--slow]" >&2; exit 2 ;;
    esac
done
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TAMSEL_DEMO_BUILD_DIR:-$root/build-demo}"
"$root/scripts/deps.sh"

# The site program comes from the ordinary build; only Tamsel itself is built against the demo host.
main_build="${TAMSEL_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$main_build" >/dev/null
cmake --build "$main_build" -j"$(nproc)" --target tamsel-site >/dev/null
site_exe="$main_build/tests/site/tamsel-site"

clips="$build/clips"
mkdir -p "$clips"
make_clip() { # name, ffmpeg video source
    [[ -s "$clips/$1" ]] || ffmpeg -loglevel error -y -f lavfi -i "$2" -f lavfi -i sine=frequency=440:duration=6 \
        -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest "$clips/$1"
}
make_clip default.mp4 "testsrc=duration=6:size=640x360:rate=25"
make_clip 2001.mp4 "testsrc2=duration=6:size=640x360:rate=25"
make_clip 2002.mp4 "smptebars=duration=6:size=640x360:rate=25"
make_clip 2003.mp4 "mandelbrot=size=640x360:rate=25,trim=duration=6"

log="$build/site-requests.log"
: >"$log"
coproc SITE { exec "$site_exe" --port "${TAMSEL_DEMO_PORT:-0}" --clips "$clips" --log "$log" \
    --line-rate "$line_rate"; }
site_pid=$SITE_PID
trap 'kill "$site_pid" 2>/dev/null || true' EXIT
read -r authority <&"${SITE[0]}"

cmake -S "$root" -B "$build" -DTAMSEL_BUILD_TESTS=OFF -DTAMSEL_BUILD_BENCHMARKS=OFF \
    -DTAMSEL_PAGE_HOST="$authority" -DTAMSEL_API_HOST="$authority" \
    -DTAMSEL_SEARCH_HOST="$authority" -DTAMSEL_MOVIE_HOST="$authority" \
    -DTAMSEL_FORUM_ADDRESS="http://$authority/about.html" >/dev/null
cmake --build "$build" -j"$(nproc)" --target tamsel tamsel_mpv tamsel_webengine >/dev/null

cat <<TEXT
Tamsel demo against the loopback site at $authority
  a film:          http://$authority/ptv/vplay/1001.html
  a series of 3:   http://$authority/ptv/vplay/2001.html  (在线观看 plays it; tick 连续播放 in the
                   player to go on to the next episode by itself)
  downloads:       right-click a quality: 下载到…, 导出整部剧集… with 下载, 下载列表 (Ctrl+J)
  a search:        type any film name, e.g. 示例电影, and press Enter
  the command line: $build/src/app/tamsel series http://$authority/ptv/vplay/2001.html --quality 1000 --m3u /tmp/demo.m3u
The series address is on the clipboard: click into the input box to paste it.
TEXT
if [[ "$line_rate" != 0 ]]; then
    echo "The line is slow ($line_rate bytes/s): pause a download, quit, start the demo again, press Ctrl+J."
fi
if command -v xclip >/dev/null && [[ -n "${DISPLAY:-}" ]]; then
    printf '%s' "http://$authority/ptv/vplay/2001.html" | xclip -selection clipboard 2>/dev/null || true
fi
# The demo's Tamsel is a Tamsel of its own: it neither hands over to nor takes from one the user
# runs, and keeps its download list apart.
# What the desktop keeps in the user's runtime folder stays reachable by its full path.
runtime="$build/runtime"
mkdir -p "$runtime" "$build/data"
chmod 700 "$runtime"
user_runtime="${XDG_RUNTIME_DIR:-/run/user/$(id -u)}"
if [[ -n "${WAYLAND_DISPLAY:-}" && "$WAYLAND_DISPLAY" != /* ]]; then
    export WAYLAND_DISPLAY="$user_runtime/$WAYLAND_DISPLAY"
fi
[[ -S "$user_runtime/pulse/native" ]] && export PULSE_SERVER="unix:$user_runtime/pulse/native"
export PIPEWIRE_RUNTIME_DIR="${PIPEWIRE_RUNTIME_DIR:-$user_runtime}"
XDG_RUNTIME_DIR="$runtime" XDG_DATA_HOME="$build/data" "$build/src/app/tamsel"
