#!/bin/sh
# What the browser build adds to the machine: Debian's emscripten, Chromium
# and dpkg-dev (packages), and the source packages of the libraries the core
# links (fetched into SRC by apt-get source, from a deb-src entry for the
# machine's own Debian suites, added when there is none). Quick when all is
# there already; as non-root it says what is missing and fails.
#   host/web/deps-web.sh SRC
set -eu
SRC=$1
PACKAGES="emscripten chromium dpkg-dev"
SOURCES="pugixml zlib libpng1.6 freetype"
DEB_SRC=/etc/apt/sources.list.d/mosaro-deb-src.sources

missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -qx 'install ok installed' || missing="$missing $p"
done
need_src=""
for s in $SOURCES; do
    ls "$SRC/${s}"_*.dsc >/dev/null 2>&1 || need_src="$need_src $s"
done
[ -z "$missing" ] && [ -z "$need_src" ] && exit 0

if [ "$(id -u)" != 0 ]; then
    [ -n "$missing" ] && echo "missing packages; run: sudo apt-get install -y$missing"
    [ -n "$need_src" ] && echo "missing source packages:$need_src; run: sudo make deps-web"
    exit 1
fi
if [ -n "$need_src" ] && ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
    echo "adding $DEB_SRC (deb-src of the configured Debian suites)"
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > "$DEB_SRC"
    else
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list > "${DEB_SRC%.sources}.list"
    fi
fi
apt-get update -qq
if [ -n "$missing" ]; then
    echo "installing:$missing"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
fi
if [ -n "$need_src" ]; then
    echo "fetching source packages:$need_src"
    mkdir -p "$SRC"
    (cd "$SRC" && apt-get source -qq --download-only $need_src)
fi
