#!/usr/bin/env bash
# Builds the Debian package from a finished build, unpacks it into a temporary root that is
# then made read-only, and runs the unpacked trimora-cli on the shipped example with an empty
# home folder: every command must succeed and nothing may change below the unpacked tree.
# Then the desktop entry, the AppStream file and the package itself are checked by Debian's
# own tools.
#   check_package.sh BUILD_DIR [CPACK]
set -euo pipefail

build=$(cd "$1" && pwd)
cpack=${2:-cpack}
work=$(mktemp -d "${TMPDIR:-/tmp}/trimora-package.XXXXXX")
cleanup() {
    chmod -R u+w "$work" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

echo "== building the package"
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack"; }
debs=("$work"/package/trimora_*.deb)
[ -f "${debs[0]}" ] || fail "no package was written"
deb=${debs[0]}
echo "$(basename "$deb"): $(dpkg-deb -f "$deb" Depends)"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6gui6' || fail "the dependencies were not computed"

echo "== unpacking into a read-only root"
root=$work/root
dpkg-deb -x "$deb" "$root"
chmod -R a-w "$root"
snapshot() { (cd "$root" && find . -printf '%p %y %m %s %T@\n' | LC_ALL=C sort); }
before=$(snapshot)

home=$work/home
out=$work/out
mkdir -p "$home" "$out"
cli=$root/usr/bin/trimora-cli
example=$root/usr/share/trimora/Projects/kitchen.trp
[ -x "$cli" ] || fail "no usr/bin/trimora-cli in the package"
[ -f "$example" ] || fail "no example project in the package"
run() {
    echo "-- trimora-cli $*"
    env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8 "$cli" "$@" ||
        fail "trimora-cli $1 ended with $?"
}
run optimise "$example" --out "$out/kitchen.trp" --report "$out/report.txt"
run print "$out/kitchen.trp" --pdf "$out/layouts.pdf"
run labels "$out/kitchen.trp" --pdf "$out/labels.pdf"
run dxf "$out/kitchen.trp" "$out/kitchen.dxf"
for file in kitchen.trp report.txt layouts.pdf labels.pdf kitchen.dxf; do
    [ -s "$out/$file" ] || fail "$file was not written"
done
head -c 5 "$out/layouts.pdf" | grep -q '%PDF-' || fail "layouts.pdf is no PDF file"
head -c 5 "$out/labels.pdf" | grep -q '%PDF-' || fail "labels.pdf is no PDF file"

[ -z "$(ls -A "$home")" ] || fail "trimora-cli wrote into the home folder: $(ls -A "$home")"
after=$(snapshot)
[ "$before" == "$after" ] || {
    diff <(echo "$before") <(echo "$after") >&2 || true
    fail "something changed below the unpacked tree"
}

echo "== desktop entry, AppStream file, package"
desktop-file-validate "$root"/usr/share/applications/*.desktop || fail "desktop-file-validate"
grep -q '^Exec=trimora %f$' "$root"/usr/share/applications/*.desktop ||
    fail "the desktop entry does not pass the file it opens"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml || fail "appstreamcli"
for size in 16 22 24 32 48 64 128 256; do
    [ -f "$root/usr/share/icons/hicolor/${size}x${size}/apps/trimora.png" ] ||
        fail "no ${size} px icon"
done
lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian found errors"
echo "package checked"
