#!/bin/sh
# Builds the libraries the core links (zlib, libpng, FreeType, pugixml) to
# WebAssembly from Debian's source packages, which `make deps-web` fetched
# into SRC. Installs headers and static libraries under PREFIX. Each library
# is built once; a stamp file marks it done.
#   host/web/build-deps.sh SRC PREFIX JOBS
set -eu
SRC=$(realpath "$1")
PREFIX=$(realpath -m "$2")
JOBS=${3:-4}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
BUILD="$PREFIX/../build"
mkdir -p "$PREFIX" "$BUILD"

# The unpacked source tree of a source package (Debian's patches applied).
unpack() {
    name=$1
    dir=$(find "$SRC" -maxdepth 1 -type d -name "$name-*" | head -n 1)
    if [ -z "$dir" ]; then
        dsc=$(find "$SRC" -maxdepth 1 -name "${name}_*.dsc" | head -n 1)
        [ -n "$dsc" ] || { echo "no source package $name in $SRC: run 'make deps-web'" >&2; exit 1; }
        (cd "$SRC" && dpkg-source -q -x "$(basename "$dsc")" >/dev/null)
        dir=$(find "$SRC" -maxdepth 1 -type d -name "$name-*" | head -n 1)
    fi
    echo "$dir"
}

cmake_lib() {  # name, extra cmake arguments...
    name=$1; shift
    [ -f "$PREFIX/.$name.done" ] && return 0
    dir=$(unpack "$name")
    echo "building $name for wasm from $dir"
    rm -rf "$BUILD/$name"
    emcmake cmake -S "$dir" -B "$BUILD/$name" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
        -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF -Wno-dev "$@" >/dev/null
    cmake --build "$BUILD/$name" -j "$JOBS" >/dev/null
    cmake --install "$BUILD/$name" >/dev/null
    touch "$PREFIX/.$name.done"
}

# zlib: Debian's tree lacks the Windows resource file its CMake build names,
# so its fifteen C files are compiled here.
if [ ! -f "$PREFIX/.zlib.done" ]; then
    dir=$(unpack zlib)
    echo "building zlib for wasm from $dir"
    rm -rf "$BUILD/zlib" && mkdir -p "$BUILD/zlib" "$PREFIX/lib" "$PREFIX/include"
    cp "$dir/zconf.h.in" "$BUILD/zlib/zconf.h" 2>/dev/null || cp "$dir/zconf.h" "$BUILD/zlib/zconf.h"
    for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees \
             trees uncompr zutil; do
        emcc -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -I"$BUILD/zlib" -c "$dir/$c.c" -o "$BUILD/zlib/$c.o"
    done
    emar rcs "$PREFIX/lib/libz.a" "$BUILD"/zlib/*.o
    cp "$dir/zlib.h" "$BUILD/zlib/zconf.h" "$PREFIX/include/"
    touch "$PREFIX/.zlib.done"
fi
cmake_lib libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_ROOT="$PREFIX" -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include" -DSKIP_INSTALL_PROGRAMS=ON
# FreeType uses the zlib above (its own copy would clash with it at link time).
cmake_lib freetype -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_PNG=ON \
    -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include"
cmake_lib pugixml -DPUGIXML_BUILD_TESTS=OFF
echo "wasm libraries in $PREFIX"
