#!/usr/bin/env bash
# Builds the game's libraries for WebAssembly from Debian's own source packages into a sysroot
# under the build tree (build/web-deps/sysroot), once: each library leaves a stamp and is skipped
# on the next run. The sources come through a private apt configuration whose deb-src lines are
# made from this machine's own apt sources; the system's apt configuration is never touched.
# Prints the shell lines that point emscripten at its writable configuration (see web-env.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
W=${KELVARA_WEB_DEPS:-$ROOT/build/web-deps}
JOBS=${JOBS:-6}
# shellcheck source=scripts/web-env.sh
source scripts/web-env.sh "$W"

SYSROOT=$W/sysroot
SRC=$W/src
mkdir -p "$SYSROOT/include" "$SYSROOT/lib/pkgconfig" "$SRC"
log() { echo "web-deps: $*" >&2; }

# --- sources: a private apt with deb-src lines for this machine's own suites -----------------
APT=$W/apt
aptq() {
  apt-get -q -o Dir::Etc::SourceList="$APT/sources.list" -o Dir::Etc::SourceParts=/nonexistent \
    -o Dir::State::Lists="$APT/lists" -o Dir::Cache="$APT/cache" -o Debug::NoLocking=1 \
    -o APT::Sandbox::User=root "$@"
}
if [ ! -f "$APT/updated.stamp" ]; then
  mkdir -p "$APT/lists/partial" "$APT/cache/archives/partial"
  {
    # deb822 files: one stanza per blank-line-separated block.
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      awk 'function flush() { if (types ~ /deb/ && uris != "") {
               n = split(suites, s, " "); for (i = 1; i <= n; i++)
                 print "deb-src" (signed != "" ? " [signed-by=" signed "]" : "") " " uris " " s[i] " " comps }
             types = uris = suites = comps = signed = "" }
           /^[[:space:]]*$/ { flush(); next }
           /^#/ { next }
           /^Types:/ { sub(/^Types:[[:space:]]*/, ""); types = $0 }
           /^URIs:/ { sub(/^URIs:[[:space:]]*/, ""); uris = $0 }
           /^Suites:/ { sub(/^Suites:[[:space:]]*/, ""); suites = $0 }
           /^Components:/ { sub(/^Components:[[:space:]]*/, ""); comps = $0 }
           /^Signed-By:/ { sub(/^Signed-By:[[:space:]]*/, ""); signed = $0 }
           END { flush() }' "$f"
    done
    # one-line files: every "deb" line again as "deb-src".
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -f "$f" ] || continue
      sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f"
    done
  } | sort -u > "$APT/sources.list"
  log "apt sources: $(wc -l < "$APT/sources.list") deb-src lines"
  aptq update >&2
  touch "$APT/updated.stamp"
fi

# fetch NAME: unpacks the Debian source package NAME once; prints its folder.
fetch() {
  local name=$1
  if [ ! -f "$SRC/$name.stamp" ]; then
    (cd "$SRC" && aptq source "$name" >&2)
    touch "$SRC/$name.stamp"
  fi
  find "$SRC" -maxdepth 1 -mindepth 1 -type d -name "$name-[0-9]*" | sort | tail -1
}

stamp() { [ -f "$SYSROOT/.$1.done" ]; }
done_() { touch "$SYSROOT/.$1.done"; log "$1 built"; }

export CFLAGS="-O2 -pthread"
export CXXFLAGS="-O2 -pthread"
CMAKE_COMMON=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$SYSROOT"
  -DCMAKE_PREFIX_PATH="$SYSROOT" -DCMAKE_FIND_ROOT_PATH="$SYSROOT" -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_POLICY_DEFAULT_CMP0077=NEW)
# cmake_lib NAME SRC [ARGS...]: a static library with the source's own CMake build.
cmake_lib() {
  local name=$1 src=$2
  shift 2
  emcmake cmake -S "$src" -B "$W/obj/$name" "${CMAKE_COMMON[@]}" "$@" >&2
  cmake --build "$W/obj/$name" -j "$JOBS" >&2
  cmake --install "$W/obj/$name" >&2
}
# pc NAME VERSION LIBS [REQUIRES]: a pkg-config file for a library built by hand.
pc() {
  cat > "$SYSROOT/lib/pkgconfig/$1.pc" <<PC
prefix=$SYSROOT
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: $1
Description: $1 for WebAssembly
Version: $2
Requires: ${4:-}
Libs: -L\${libdir} $3
Cflags: -I\${includedir}
PC
}
# cc_lib NAME OUT.a FILES...: compiles C or C++ files straight into a static library.
cc_lib() {
  local name=$1 out=$2
  shift 2
  local obj=$W/obj/$name
  rm -rf "$obj" && mkdir -p "$obj"
  local i=0 objs=() cmds=()
  for f in "$@"; do
    i=$((i + 1))
    objs+=("$obj/$i.o")
    case $f in
      *.cpp) cmds+=("em++ $CXXFLAGS ${CC_EXTRA:-} -c $f -o $obj/$i.o") ;;
      *) cmds+=("emcc $CFLAGS ${CC_EXTRA:-} -c $f -o $obj/$i.o") ;;
    esac
  done
  printf '%s\n' "${cmds[@]}" | xargs -P "$JOBS" -I{} sh -c '{}' >&2
  rm -f "$SYSROOT/lib/$out"
  emar rcs "$SYSROOT/lib/$out" "${objs[@]}"
}

# --- zlib: compiled directly (its CMake names a resource file the Debian tarball lacks) -------
if ! stamp zlib; then
  d=$(fetch zlib)
  CC_EXTRA="-DHAVE_UNISTD_H -DHAVE_STDARG_H" cc_lib zlib libz.a \
    "$d"/{adler32,compress,crc32,deflate,gzclose,gzlib,gzread,gzwrite,infback,inffast,inflate,inftrees,trees,uncompr,zutil}.c
  cp "$d/zlib.h" "$d/zconf.h" "$SYSROOT/include/"
  pc zlib "$(sed -n 's/#define ZLIB_VERSION "\(.*\)"/\1/p' "$d/zlib.h")" -lz
  done_ zlib
fi

# --- libogg: two files; its CMake's type-size checks cannot run under emscripten ---------------
if ! stamp ogg; then
  d=$(fetch libogg)
  mkdir -p "$SYSROOT/include/ogg"
  sed -e 's/@INCLUDE_INTTYPES_H@/1/' -e 's/@INCLUDE_STDINT_H@/1/' -e 's/@INCLUDE_SYS_TYPES_H@/1/' \
    -e 's/@SIZE16@/int16_t/' -e 's/@USIZE16@/uint16_t/' -e 's/@SIZE32@/int32_t/' \
    -e 's/@USIZE32@/uint32_t/' -e 's/@SIZE64@/int64_t/' -e 's/@USIZE64@/uint64_t/' \
    "$d/include/ogg/config_types.h.in" > "$SYSROOT/include/ogg/config_types.h"
  cp "$d/include/ogg/ogg.h" "$d/include/ogg/os_types.h" "$SYSROOT/include/ogg/"
  CC_EXTRA="-I$SYSROOT/include" cc_lib ogg libogg.a "$d/src/bitwise.c" "$d/src/framing.c"
  pc ogg 1.3.5 -logg
  done_ ogg
fi

# --- libvorbis and vorbisfile ------------------------------------------------------------------
if ! stamp vorbis; then
  d=$(fetch libvorbis)
  files=()
  for f in "$d"/lib/*.c; do
    case $(basename "$f") in barkmel.c | psytune.c | tone.c | vorbisfile.c | vorbisenc.c) ;; *) files+=("$f") ;; esac
  done
  CC_EXTRA="-I$SYSROOT/include -I$d/include -I$d/lib" cc_lib vorbis libvorbis.a "${files[@]}"
  CC_EXTRA="-I$SYSROOT/include -I$d/include -I$d/lib" cc_lib vorbisfile libvorbisfile.a "$d/lib/vorbisfile.c"
  mkdir -p "$SYSROOT/include/vorbis"
  cp "$d"/include/vorbis/*.h "$SYSROOT/include/vorbis/"
  pc vorbis 1.3.7 -lvorbis ogg
  pc vorbisfile 1.3.7 -lvorbisfile vorbis
  done_ vorbis
fi

# --- libpng ---------------------------------------------------------------------------------
if ! stamp png; then
  d=$(fetch libpng1.6)
  cmake_lib png "$d" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_INCLUDE_DIR="$SYSROOT/include" -DZLIB_LIBRARY="$SYSROOT/lib/libz.a" -DPNG_HARDWARE_OPTIMIZATIONS=OFF
  done_ png
fi

# --- freetype (no bzip2, brotli, harfbuzz or png inside) -------------------------------------
if ! stamp freetype; then
  d=$(fetch freetype)
  cmake_lib freetype "$d" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_INCLUDE_DIR="$SYSROOT/include" \
    -DZLIB_LIBRARY="$SYSROOT/lib/libz.a"
  done_ freetype
fi

# --- SDL2 with its emscripten backends (WebGL, Web Audio, DOM input) -------------------------
if ! stamp sdl2; then
  d=$(fetch libsdl2)
  # Its configure compiles some 250 small programs (minutes on two cores); for the version whose
  # results the repository keeps, they are given instead.
  v=${d##*/libsdl2-}
  checks=$ROOT/cmake/web/sdl2-${v%%+*}-checks.cmake
  seed=()
  [ -f "$checks" ] && seed=(-C "$checks")
  cmake_lib sdl2 "$d" "${seed[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=ON
  done_ sdl2
fi

# --- SDL2_ttf over that freetype ---------------------------------------------------------------
if ! stamp sdl2_ttf; then
  d=$(fetch libsdl2-ttf)
  cmake_lib sdl2_ttf "$d" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2_DIR="$SYSROOT/lib/cmake/SDL2" -DFREETYPE_INCLUDE_DIRS="$SYSROOT/include/freetype2" \
    -DFREETYPE_LIBRARY="$SYSROOT/lib/libfreetype.a"
  # Its CMake writes no pkg-config file for a static build.
  pc SDL2_ttf 2.20.1 -lSDL2_ttf "sdl2 freetype2 zlib"
  done_ sdl2_ttf
fi

# --- SQLite: the amalgamation made by its own native build, then compiled for the web ---------
if ! stamp sqlite3; then
  d=$(fetch sqlite3)
  if [ ! -f "$W/obj/sqlite3-native/sqlite3.c" ]; then
    mkdir -p "$W/obj/sqlite3-native"
    (cd "$W/obj/sqlite3-native" && env -u CFLAGS -u CXXFLAGS "$d/configure" -q >&2 && env -u CFLAGS -u CXXFLAGS make -s sqlite3.c >&2)
  fi
  # One page owns the store (exclusive locking): the write-ahead log then keeps its index in the
  # program's memory, as the browser's file system has no shared memory between files.
  CC_EXTRA="-DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=1 -DSQLITE_DEFAULT_LOCKING_MODE=1" \
    cc_lib sqlite3 libsqlite3.a "$W/obj/sqlite3-native/sqlite3.c"
  cp "$W/obj/sqlite3-native/sqlite3.h" "$d/src/sqlite3ext.h" "$SYSROOT/include/" 2>/dev/null ||
    cp "$W/obj/sqlite3-native/sqlite3.h" "$SYSROOT/include/"
  pc sqlite3 "$(cat "$d/VERSION")" -lsqlite3
  done_ sqlite3
fi

# --- gumbo, pugixml, zstd: plain sources --------------------------------------------------------
if ! stamp gumbo; then
  d=$(fetch gumbo-parser)
  CC_EXTRA="-I$d/src -std=c99" cc_lib gumbo libgumbo.a "$d"/src/*.c
  cp "$d/src/gumbo.h" "$d/src/tag_enum.h" "$SYSROOT/include/"
  pc gumbo 0.10.1 -lgumbo
  done_ gumbo
fi
if ! stamp pugixml; then
  d=$(fetch pugixml)
  cc_lib pugixml libpugixml.a "$d/src/pugixml.cpp"
  cp "$d/src/pugixml.hpp" "$d/src/pugiconfig.hpp" "$SYSROOT/include/"
  pc pugixml 1.13 -lpugixml
  done_ pugixml
fi
if ! stamp zstd; then
  d=$(fetch libzstd)
  CC_EXTRA="-DZSTD_DISABLE_ASM -DZSTD_MULTITHREAD=0 -I$d/lib -I$d/lib/common" cc_lib zstd libzstd.a \
    "$d"/lib/common/*.c "$d"/lib/compress/*.c "$d"/lib/decompress/*.c "$d"/lib/dictBuilder/*.c
  cp "$d/lib/zstd.h" "$d/lib/zstd_errors.h" "$d/lib/zdict.h" "$SYSROOT/include/"
  pc libzstd 1.5.4 -lzstd
  done_ zstd
fi

# --- RapidJSON: headers only ------------------------------------------------------------------
if ! stamp rapidjson; then
  d=$(fetch rapidjson)
  rm -rf "$SYSROOT/include/rapidjson"
  cp -r "$d/include/rapidjson" "$SYSROOT/include/"
  mkdir -p "$SYSROOT/lib/cmake/RapidJSON"
  cat > "$SYSROOT/lib/cmake/RapidJSON/RapidJSONConfig.cmake" <<CFG
set(RapidJSON_INCLUDE_DIRS "$SYSROOT/include")
set(RAPIDJSON_INCLUDE_DIRS "$SYSROOT/include")
CFG
  done_ rapidjson
fi

# --- libcurl's headers only: the web build has no libcurl to open, so it runs as offline ---------
if ! stamp curl_headers; then
  d=$(fetch curl)
  rm -rf "$SYSROOT/include/curl"
  cp -r "$d/include/curl" "$SYSROOT/include/"
  rm -f "$SYSROOT/include/curl/Makefile"*
  pc libcurl "$(sed -n 's/#define LIBCURL_VERSION "\(.*\)"/\1/p' "$d/include/curl/curlver.h")" ""
  done_ curl_headers
fi

echo "$W"
