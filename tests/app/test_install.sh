#!/usr/bin/env bash
# Installs into a staging directory, checks the installed files and validates the desktop entry
# and the AppStream data; checks that the installed program looks for its plugins beside itself,
# never in the build tree; then builds the .deb and checks the dependencies it declares, that its
# binaries are stripped (their debug information in tamsel-dbgsym), and lintian's verdict.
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
expect share/doc/tamsel/copyright
expect share/doc/tamsel/changelog.gz
expect share/man/man1/tamsel.1.gz
for size in 16 24 32 48 64 128 256; do
    expect "share/icons/hicolor/${size}x${size}/apps/org.tamsel.Tamsel.png"
done
desktop-file-validate "$stage/usr/share/applications/org.tamsel.Tamsel.desktop"
appstreamcli validate --no-net --explain "$stage/usr/share/metainfo/org.tamsel.Tamsel.metainfo.xml"

# The plugin folders a copy of the program reports at start when asked to.
plugin_folders() {
    local out="$stage/start-$RANDOM.log" pid
    QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='tamsel.plugins.debug=true' "$1" >/dev/null 2>"$out" &
    pid=$!
    for _ in $(seq 1 600); do
        grep -q 'plugin folders:' "$out" && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    grep -h 'plugin folders:' "$out" || true
}
installed="$(plugin_folders "$stage/usr/bin/tamsel")"
echo "installed program: $installed"
[[ "$installed" == *": $stage/usr/lib/tamsel/plugins"* ]] || { echo "the installed program does not look beside itself"; failures=$((failures + 1)); }
[[ "$installed" != *"$build/plugins"* ]] || { echo "the installed program looks in the build tree"; failures=$((failures + 1)); }
built="$(plugin_folders "$build/src/app/tamsel")"
echo "program in the build tree: $built"
[[ "$built" == *": $build/plugins" ]] || { echo "the build tree's program does not use the build's plugins"; failures=$((failures + 1)); }

rm -f "$build"/tamsel_*.deb "$build"/tamsel-dbgsym_*.ddeb
(cd "$build" && cpack -G DEB >/dev/null)
deb="$(ls -t "$build"/tamsel_*.deb | head -1)"
info="$(dpkg-deb --info "$deb")"
echo "$info" | grep -E '^ (Package|Version|Depends|Recommends):'
for dep in libqt6widgets6 libcurl4 libqt6qml6 libqt6webenginewidgets6 libmpv2 libc6 xdg-utils fonts-noto-cjk qt6-translations-l10n; do
    grep -q "$dep" <<<"$info" || { echo "the package does not depend on $dep"; failures=$((failures + 1)); }
done
dpkg-deb --contents "$deb" | grep './usr/bin/tamsel' >/dev/null || { echo "no tamsel in the package"; failures=$((failures + 1)); }

# The binaries go without debug information; it is kept in the dbgsym package, by build id.
unpacked="$stage/unpacked"
dpkg-deb --extract "$deb" "$unpacked"
for elf in usr/bin/tamsel usr/lib/tamsel/plugins/tamsel_{mpv,webengine}.so; do
    if readelf -S "$unpacked/$elf" | grep -q -E '\.(symtab|debug_info)'; then
        echo "not stripped: $elf"; failures=$((failures + 1))
    else
        echo "ok   stripped $elf"
    fi
done
ddeb="$(ls -t "$build"/tamsel-dbgsym_*.ddeb 2>/dev/null | head -1 || true)"
if [[ -n "$ddeb" ]] && dpkg-deb --contents "$ddeb" | grep '/usr/lib/debug/.build-id/.*\.debug' >/dev/null; then
    echo "ok   debug information in $(basename "$ddeb")"
else
    echo "no debug information package"; failures=$((failures + 1))
fi
# The copyright file, the changelog and everything else Debian asks of a package.
if lintian --fail-on error,warning "$deb"; then
    echo "ok   lintian"
else
    echo "lintian found faults"; failures=$((failures + 1))
fi

if ((failures)); then echo "0 passed, $failures failed"; exit 1; fi
echo "1 passed, 0 failed"
