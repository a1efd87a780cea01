#!/usr/bin/env bash
# Checks a Velloro Debian package as a packager would: its files, its Depends, and that what it installs works
# where it is unpacked (the program answers --version without a display, the desktop entry, the metainfo and the
# manual page pass their checkers).
#
#   scripts/check-package.sh PATH.deb
set -euo pipefail
cd "$(dirname "$0")/.."

deb=${1:?usage: scripts/check-package.sh PATH.deb}
triplet=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
failed=0
checked=0
check() {
    local what=$1
    shift
    checked=$((checked + 1))
    if "$@"; then
        echo "ok:     $what"
    else
        echo "FAILED: $what"
        failed=$((failed + 1))
    fi
}

contents=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|')
has_file() { grep -qx "$1" <<<"$contents"; }
for file in /usr/bin/velloro \
    "/usr/lib/$triplet/velloro/libvelloro_tagreader.so" \
    "/usr/lib/$triplet/velloro/libvelloro_skindrawing.so" \
    /usr/share/applications/velloro.desktop \
    /usr/share/metainfo/org.velloro.Velloro.metainfo.xml \
    /usr/share/man/man1/velloro.1.gz \
    /usr/share/doc/velloro/copyright \
    /usr/share/icons/hicolor/scalable/apps/velloro.svg \
    /usr/share/icons/hicolor/48x48/apps/velloro.png; do
    check "holds $file" has_file "$file"
done
check "no library in /usr/bin" bash -c "! grep -q '^/usr/bin/.*\.so' <<<\"\$1\"" _ "$contents"
check "nothing outside /usr" bash -c "! grep -v -e '^/\$' -e '^/usr/' <<<\"\$1\"" _ "$contents"

# The Depends field as a list of package names, one a line.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
depends_names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//; s/:any//; s/ //g' | grep -v '^$')
depends_on() { grep -qx "$1" <<<"$depends_names"; }
# Linked, found by dpkg-shlibdeps: Qt, the C++ library, and TagLib through the tag reader module.
for package in libc6 libstdc++6 libqt6core6 libqt6widgets6 libqt6dbus6 libqt6svg6; do
    check "depends on $package (linked)" depends_on "$package"
done
check "depends on TagLib (the tag reader module)" bash -c "grep -q '^libtag1' <<<\"\$1\"" _ "$depends_names"
# Opened at run time by soname, which dpkg-shlibdeps cannot see: each as the package that holds it here.
sonames=$(grep -ho '^LazyLibrary [A-Za-z0-9_]*({"lib[^"]*\.so\.[0-9]*"' src/components/Lazy*.cpp | grep -o 'lib[^"]*')
check "the forwarders name four libraries" test "$(wc -l <<<"$sonames")" -eq 4
for soname in $sonames; do
    holder=$(dpkg-query -S "*/$triplet/$soname" | head -n1 | cut -d: -f1)
    check "depends on $holder (opens $soname)" depends_on "$holder"
done
for package in fonts-liberation fonts-dejavu-core; do
    check "depends on $package (the skin's fonts)" depends_on "$package"
done
check "depends on qt6-wayland (the platform of a Wayland session without X)" depends_on qt6-wayland

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
version=$(dpkg-deb -f "$deb" Version)
check "the unpacked program prints its version without a display" bash -c \
    "[ \"\$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '$unpacked/usr/bin/velloro' --version)\" = 'velloro ${version%-*}' ]"
# The unpacked program opens its modules from the package's library folder: the tag reader with the first song,
# the skin drawing reader on a screen scaled to a size the build did not draw. A second of silence is the song.
modules_opened() {
    local home song pid found=1
    home=$(mktemp -d -p "$unpacked")
    song=$home/silence.mp3
    head -c 176400 /dev/zero | lame --quiet -r -s 44.1 --bitwidth 16 - "$song" 2>/dev/null
    HOME=$home VELLORO_SETTINGS=$home/settings.reg DBUS_SESSION_BUS_ADDRESS=unix:path=$home/no-bus \
        QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 "$unpacked/usr/bin/velloro" "$song" >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 300); do
        if grep -q "$unpacked/usr/lib/$triplet/velloro/libvelloro_tagreader.so" "/proc/$pid/maps" 2>/dev/null &&
            grep -q "$unpacked/usr/lib/$triplet/velloro/libvelloro_skindrawing.so" "/proc/$pid/maps" 2>/dev/null; then
            found=0
            break
        fi
        sleep 0.1
    done
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" || true
    return $found
}
check "the unpacked program opens its modules from /usr/lib/$triplet/velloro" modules_opened
check "the desktop entry passes desktop-file-validate" \
    desktop-file-validate "$unpacked/usr/share/applications/velloro.desktop"
check "the metainfo passes appstreamcli validate" \
    appstreamcli validate --no-net "$unpacked/usr/share/metainfo/org.velloro.Velloro.metainfo.xml"
check "the manual page reads without warnings" bash -c \
    "[ -z \"\$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l '$unpacked/usr/share/man/man1/velloro.1.gz' 2>&1 >/dev/null)\" ]"

echo "package check: $((checked - failed)) of $checked checks passed"
[ "$failed" -eq 0 ]
