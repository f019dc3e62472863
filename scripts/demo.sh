#!/usr/bin/env bash
# The offline demo: the loopback imitation of the video site on a free port, clips made with
# ffmpeg, and a Tamsel built against that site (build-demo/), so the whole flow works without the
# real site. The site keeps running until Tamsel ends.
set -euo pipefail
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
coproc SITE { exec "$site_exe" --port "${TAMSEL_DEMO_PORT:-0}" --clips "$clips" --log "$log"; }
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
  a series of 3:   http://$authority/ptv/vplay/2001.html  (play 在线观看; it moves on by itself)
  a search:        type any film name, e.g. 示例电影, and press Enter
  the command line: $build/src/app/tamsel series http://$authority/ptv/vplay/2001.html --quality 1000 --m3u /tmp/demo.m3u
The first address is on the clipboard: click into the input box to paste it.
TEXT
if command -v xclip >/dev/null && [[ -n "${DISPLAY:-}" ]]; then
    printf '%s' "http://$authority/ptv/vplay/2001.html" | xclip -selection clipboard 2>/dev/null || true
fi
"$build/src/app/tamsel"
