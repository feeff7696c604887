#!/usr/bin/env bash
# The installation into a temporary root (DESTDIR), then one of:
#   files      the installed file list is tests/install/expected-files.txt
#   validate   the desktop entry, the AppStream metainfo, the MIME package, the
#              icons and the (compressed) man pages pass their validators,
#              the changelog names this version; the MIME
#              database built from the package names a design file's type
# install_test.sh MODE BUILD_DIR OUTPUT_DIR
set -euo pipefail
mode=$1
build=$2
out=$3
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
rm -rf "$out"
mkdir -p "$out"
root=$out/root
DESTDIR=$root cmake --install "$build" --prefix /usr > "$out/install.log"

fail() {
    echo "install: $*" >&2
    exit 1
}

case $mode in
files)
    (cd "$root" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort) > "$out/files.txt"
    LC_ALL=C sort "$here/expected-files.txt" > "$out/expected.txt"
    diff -u "$out/expected.txt" "$out/files.txt" || fail "the installed files differ from expected-files.txt"
    [ -x "$root/usr/bin/lindwell" ] && [ -x "$root/usr/bin/lindwell-tool" ] || fail "programs not executable"
    ;;
validate)
    for tool in desktop-file-validate appstreamcli update-mime-database gio groff python3; do
        command -v "$tool" > /dev/null || fail "$tool is missing (scripts/setup-deps.sh installs it)"
    done
    share=$root/usr/share
    id=org.lindwell.Lindwell
    desktop-file-validate "$share/applications/$id.desktop"
    grep -qx 'Exec=lindwell %f' "$share/applications/$id.desktop" || fail "Exec does not pass %f"
    appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml"
    # The screenshot entry, which the build leaves out until it knows the web address.
    sed -e "s|@LINDWELL_SCREENSHOT_URL@|https://lindwell.example/screenshot.png|" \
        -e 's|@[A-Z_]*@|1|g' "$source_dir/data/$id.metainfo.xml.in" > "$out/$id.metainfo.xml"
    appstreamcli validate --no-net "$out/$id.metainfo.xml"

    # The MIME package builds a database; a written design is known by its
    # name and by its first bytes, an older one by its name.
    cp -r "$share/mime" "$out/mime"
    update-mime-database -V "$out/mime" > "$out/mime.log" 2>&1 || { cat "$out/mime.log"; fail "update-mime-database"; }
    # Without the paths, which may hold such words themselves (build-werror).
    if sed "s|$out||g" "$out/mime.log" | grep -qi 'warning\|error'; then
        cat "$out/mime.log"
        fail "MIME package warnings"
    fi
    mkdir -p "$out/data/mime" "$out/home"
    cp -r "$out/mime/." "$out/data/mime/"
    type_of() {
        XDG_DATA_HOME=$out/home XDG_DATA_DIRS=$out/data gio info -a standard::content-type "$1" |
            sed -n 's/^ *standard::content-type: //p'
    }
    cp "$source_dir/docs/sample/heart.tpz" "$out/design.tpz"
    cp "$source_dir/docs/sample/heart.tpz" "$out/design-without-suffix"
    cp "$source_dir/fuzz/corpus/old-v9.5-names.tpz" "$out/old.tpz"
    for f in design.tpz design-without-suffix old.tpz; do
        t=$(type_of "$out/$f")
        [ "$t" = application/x-lindwell-design ] || fail "$f is taken for \"$t\""
    done

    # The icons: each PNG has the size its folder names; the SVG is XML.
    python3 - "$share/icons/hicolor" <<'PY' || fail "icon sizes"
import pathlib, struct, sys
bad = 0
for png in sorted(pathlib.Path(sys.argv[1]).glob("*/apps/*.png")):
    w, h = struct.unpack(">II", png.read_bytes()[16:24])
    if f"{w}x{h}" != png.parent.parent.name:
        print(f"{png}: {w}x{h}", file=sys.stderr)
        bad += 1
sys.exit(bad)
PY
    python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' \
        "$share/icons/hicolor/scalable/apps/$id.svg" || fail "the SVG icon is no XML"

    for page in "$share"/man/man1/*.1.gz; do
        warnings=$(gzip -dc "$page" | groff -man -ww -z 2>&1)
        [ -z "$warnings" ] || { echo "$warnings" >&2; fail "$page has groff warnings"; }
    done
    # The changelog as Debian reads it: the package's version, a dated entry.
    gzip -dc "$share/doc/lindwell/changelog.gz" | grep -q "^lindwell ($(sed -n \
        's/^project(Lindwell VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")) " ||
        fail "the changelog does not name this version"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
echo "install $mode: ok"
