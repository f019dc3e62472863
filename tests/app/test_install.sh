#!/usr/bin/env bash
# Installs into a staging directory, checks the installed files and validates the desktop entry
# and the AppStream data; then builds the .deb and checks the dependencies it declares.
#   test_install.sh <build dir>
set -euo pipefail
build="$1"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage/usr" >/dev/null

failures=0
expect() {
    if [[ -e "$stage/usr/$1" ]]; then echo "ok   $1"; else echo "MISSING $1"; failures=$((failures + 1)); fi
}
expect bin/tamsel
expect lib/tamsel/plugins/tamsel_mpv.so
expect lib/tamsel/plugins/tamsel_webengine.so
expect share/applications/org.tamsel.Tamsel.desktop
expect share/metainfo/org.tamsel.Tamsel.metainfo.xml
for size in 16 24 32 48 64 128 256; do
    expect "share/icons/hicolor/${size}x${size}/apps/org.tamsel.Tamsel.png"
done
desktop-file-validate "$stage/usr/share/applications/org.tamsel.Tamsel.desktop"
appstreamcli validate --no-net --explain "$stage/usr/share/metainfo/org.tamsel.Tamsel.metainfo.xml"

(cd "$build" && cpack -G DEB >/dev/null)
deb="$(ls -t "$build"/tamsel_*.deb | head -1)"
info="$(dpkg-deb --info "$deb")"
echo "$info" | grep -E '^ (Package|Version|Depends):'
for dep in libqt6widgets6 libqt6webenginewidgets6 libmpv2 xdg-utils fonts-arphic-uming; do
    grep -q "$dep" <<<"$info" || { echo "the package does not depend on $dep"; failures=$((failures + 1)); }
done
dpkg-deb --contents "$deb" | grep './usr/bin/tamsel' >/dev/null || { echo "no tamsel in the package"; failures=$((failures + 1)); }

if ((failures)); then echo "0 passed, $failures failed"; exit 1; fi
echo "1 passed, 0 failed"
