#!/bin/bash
# Builds a static Qt 6.4.2 for 64-bit Windows with Debian's mingw-w64, from Debian's source packages
# only, into PREFIX:
#   SQLite 3.40.1  -> PREFIX/lib/libsqlite3.a           (Qt's SQLite driver and the program share it)
#   libtiff 4.5.0  -> PREFIX/lib/libtiff.a              (zlib inside; for the TIFF image format plugin)
#   qtbase         -> Core Gui Widgets Sql Test, plugins qwindows qminimal qwindowsvistastyle qgif qico
#                     qjpeg qsqlite
#   qtimageformats -> plugins qtiff (system libtiff above) and qwebp (bundled libwebp)
#   libpq + QPSQL  -> PREFIX/lib/libpq.a, plugins/sqldrivers/libqsqlpsql.a: Qt's PostgreSQL driver, added
#                     by build-qpsql-mingw.sh (libpq from Debian's postgresql-15 source, without TLS)
#   PREFIX/translations/qtbase_ja.qm, PREFIX/lib/cmake/Qt6/mingw-w64-x86_64.cmake (chain-loaded by the
#   prefix's qt.toolchain.cmake relative to itself, so the prefix can be moved), PREFIX/k-rondo-qt.txt.
#
# Usage: build-qt-mingw.sh PREFIX
# Environment:
#   WORK=<dir>   work folder for sources, build trees and logs
#                (default: ${XDG_CACHE_HOME:-~/.cache}/k-rondo/src/qt-6.4.2-mingw)
#   PACK=1       also write PREFIX.tar.zst beside PREFIX (zstd -19)
#   JOBS=<n>     build parallelism (default: nproc); builds run under nice -n 19
#   SRC_VERSIONS=newest  take the newest Debian revision of each source package instead of the ones
#                this recipe was made with (the upstream versions must still match)
#
# Needs Debian 12 (bookworm) and root or sudo for apt-get. Fetches nothing but Debian packages.
# A step that finished is recorded in WORK/stamps and not redone when the script runs again with the
# same PREFIX and the same recipe files; PREFIX/k-rondo-qt.txt is written last, so its presence means
# a finished build.
set -Eeuo pipefail

ME=build-qt-mingw.sh
HERE=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../../scripts/helpers.sh
. "$HERE/../../scripts/helpers.sh"   # say, die, step, run_logged, stamps, fetch_source, TRIPLE ...

readonly QT_VERSION=6.4.2
# The source package versions this recipe was made with (Debian bookworm).
declare -A WANTED_VERSION=(
  [qt6-base]=6.4.2+dfsg-10
  [qt6-imageformats]=6.4.2-1
  [sqlite3]=3.40.1-2+deb12u2
  [tiff]=4.5.0-6+deb12u4
)
readonly SOURCE_PACKAGES=(qt6-base qt6-imageformats sqlite3 tiff)
readonly MINGW_SYSROOT=/usr/$TRIPLE
readonly HOST_QT_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
readonly JA_QM=/usr/share/qt6/translations/qtbase_ja.qm

readonly BUILD_PACKAGES=(
  gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
  libz-mingw-w64-dev
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
  cmake ninja-build perl tcl gcc make patch dpkg-dev xz-utils bzip2 zstd
)

# SQLite: Debian libsqlite3's compile options, less loadable extensions (a static library).
readonly SQLITE_CFLAGS=(
  -O2 -fno-strict-aliasing
  -DSQLITE_SECURE_DELETE -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_ENABLE_FTS3
  -DSQLITE_ENABLE_FTS3_PARENTHESIS -DSQLITE_ENABLE_RTREE=1 -DSQLITE_SOUNDEX=1
  -DSQLITE_ENABLE_UNLOCK_NOTIFY -DSQLITE_OMIT_LOOKASIDE=1 -DSQLITE_ENABLE_DBSTAT_VTAB
  -DSQLITE_ALLOW_ROWID_IN_VIEW -DSQLITE_ENABLE_UPDATE_DELETE_LIMIT=1 -DSQLITE_ENABLE_JSON1
  -DSQLITE_LIKE_DOESNT_MATCH_BLOBS -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_FTS3_TOKENIZER=1
  -DSQLITE_USE_URI=1 -DSQLITE_MAX_SCHEMA_RETRY=25 -DSQLITE_ENABLE_PREUPDATE_HOOK -DSQLITE_ENABLE_SESSION
  -DSQLITE_ENABLE_STMTVTAB -DSQLITE_MAX_VARIABLE_NUMBER=250000 -DSQLITE_OMIT_LOAD_EXTENSION
)

# libtiff: static, no tools/tests/docs; Deflate through mingw-w64's zlib; the codecs that need
# other libraries (JPEG, JBIG, LZMA, ZSTD, WebP, LERC) are off.
readonly TIFF_OPTIONS=(
  -DBUILD_SHARED_LIBS=OFF
  -Dtiff-tools=OFF -Dtiff-tests=OFF -Dtiff-contrib=OFF -Dtiff-docs=OFF -Dtiff-deprecated=OFF -Dcxx=OFF
  -Dzlib=ON "-DZLIB_INCLUDE_DIR=$MINGW_SYSROOT/include" "-DZLIB_LIBRARY=$MINGW_SYSROOT/lib/libz.a"
  -Dlibdeflate=OFF -Djpeg=OFF -Dold-jpeg=OFF -Djpeg12=OFF -Djbig=OFF -Dlerc=OFF -Dlzma=OFF -Dzstd=OFF
  -Dwebp=OFF
  -Dccitt=ON -Dpackbits=ON -Dlzw=ON -Dthunder=ON -Dnext=ON -Dlogluv=ON -Dmdi=ON -Dpixarlog=ON
)

# qtbase: what k-rondo uses (Core, Gui, Widgets, Sql with SQLite, Test), nothing more.
readonly QTBASE_OPTIONS=(
  -xplatform win32-g++ -device-option "CROSS_COMPILE=$TRIPLE-"
  -qt-host-path /usr
  -release -static -static-runtime
  -nomake examples -nomake tests
  -no-opengl -no-dbus -no-icu -no-zstd -no-freetype -no-fontconfig
  -no-feature-vulkan -no-feature-direct2d
  -no-feature-network -no-feature-xml -no-feature-printsupport -no-feature-concurrent
  -no-feature-sql-odbc -no-feature-sql-psql -no-feature-sql-mysql -no-feature-sql-ibase -no-feature-sql-oci
  -no-feature-sql-db2
  -sql-sqlite -system-sqlite
  -qt-zlib -qt-libpng -qt-libjpeg -qt-pcre -qt-harfbuzz
)

# qtimageformats: TIFF through the libtiff above, WebP bundled; tga, wbmp and icns not built
# (a static Qt would link them into every program).
readonly IMAGEFORMATS_OPTIONS=(-system-tiff -qt-webp -no-mng -no-jasper)
readonly IMAGEFORMATS_SKIP='tga;wbmp;icns'

readonly QTBASE_PATCHES=(qtbase-no-wintab-headers.patch qtbase-directwrite-without-direct2d.patch)
readonly IMAGEFORMATS_PATCHES=(qtimageformats-skip-plugins.patch)

# What the finished prefix must contain.
readonly EXPECTED_FILES=(
  lib/libQt6Core.a lib/libQt6Gui.a lib/libQt6Widgets.a lib/libQt6Sql.a lib/libQt6Test.a
  lib/libQt6EntryPoint.a lib/libQt6DeviceDiscoverySupport.a lib/libQt6FbSupport.a
  lib/libQt6BundledZLIB.a lib/libQt6BundledLibpng.a lib/libQt6BundledLibjpeg.a lib/libQt6BundledPcre2.a
  lib/libQt6BundledHarfbuzz.a lib/libsqlite3.a lib/libtiff.a
  plugins/platforms/libqwindows.a plugins/platforms/libqminimal.a plugins/styles/libqwindowsvistastyle.a
  plugins/imageformats/libqgif.a plugins/imageformats/libqico.a plugins/imageformats/libqjpeg.a
  plugins/imageformats/libqtiff.a plugins/imageformats/libqwebp.a plugins/sqldrivers/libqsqlite.a
  plugins/sqldrivers/libqsqlpsql.a lib/libpq.a include/libpq-fe.h k-rondo-libpq.txt k-rondo-qpsql.txt
  include/sqlite3.h include/sqlite3ext.h include/tiff.h include/tiffio.h include/tiffconf.h
  include/tiffvers.h lib/pkgconfig/libtiff-4.pc
  lib/cmake/Qt6/qt.toolchain.cmake lib/cmake/Qt6/mingw-w64-x86_64.cmake translations/qtbase_ja.qm
)
readonly UNWANTED_FILES=(
  plugins/imageformats/libqtga.a plugins/imageformats/libqwbmp.a plugins/imageformats/libqicns.a
  lib/cmake/tiff
)

# ---------------------------------------------------------------------------------------------------
# Arguments and environment

recipe_arguments PREFIX "qt-$QT_VERSION-mingw" "$@"
PACK=${PACK:-0}
SRC_VERSIONS=${SRC_VERSIONS:-}

for f in mingw-w64-x86_64.cmake ../../scripts/helpers.sh "${QTBASE_PATCHES[@]}" "${IMAGEFORMATS_PATCHES[@]}"; do
  [[ -f "$HERE/$f" ]] || die "recipe file missing: $HERE/$f"
done
# The digest of the recipe's own files: a prefix or a step made by other recipe files is not reused.
RECIPE_DIGEST=$(cd "$HERE" && cat build-qt-mingw.sh mingw-w64-x86_64.cmake ../../scripts/helpers.sh "${QTBASE_PATCHES[@]}" \
  "${IMAGEFORMATS_PATCHES[@]}" | sha256sum | cut -c1-16)
if [[ "$SRC_VERSIONS" == newest ]]; then RECIPE_DIGEST="$RECIPE_DIGEST-newest"; fi
# Every step's stamp holds the prefix and the recipe: another prefix or other recipe files redo the step.
BUILD_KEY="$PREFIX $RECIPE_DIGEST"

pack() {
  [[ "$PACK" == 1 ]] || return 0
  step "pack"
  local tarball="$PREFIX.tar.zst"
  say "   writing $tarball"
  rm -f "$tarball.part"
  # A pipeline: with pipefail a failure of tar or of zstd fails the step.
  nice -n 19 tar -C "$(dirname "$PREFIX")" -cf - "$(basename "$PREFIX")" \
    | nice -n 19 zstd -q -19 -T0 -o "$tarball.part" \
    || die "packing $PREFIX into $tarball failed"
  mv -f "$tarball.part" "$tarball"
  say "   $(stat -c %s "$tarball") bytes: $tarball"
}

# A finished prefix of this recipe: nothing to build.
if [[ -f "$PREFIX/k-rondo-qt.txt" ]]; then
  if grep -qx "recipe-digest: $RECIPE_DIGEST" "$PREFIX/k-rondo-qt.txt"; then
    say "$PREFIX is already built by this recipe ($PREFIX/k-rondo-qt.txt); nothing to do"
    if [[ "$PACK" == 1 && ! -f "$PREFIX.tar.zst" ]]; then pack; fi
    exit 0
  fi
  die "$PREFIX holds a build of other recipe files (its k-rondo-qt.txt has another recipe-digest); remove it or choose another PREFIX"
fi
if [[ -d "$PREFIX" && -n "$(ls -A "$PREFIX")" ]] && ! stamp_ok prefix-started "$BUILD_KEY"; then
  die "$PREFIX exists, is not empty and is not a build of this recipe in progress (no matching $WORK/stamps/prefix-started); remove it or choose another PREFIX"
fi

mkdir -p "$WORK/src" "$WORK/build" "$WORK/logs" || die "cannot create the work folder $WORK"
mkdir -p "$PREFIX" || die "cannot create $PREFIX"
stamp_set prefix-started "$BUILD_KEY"
START_SECONDS=$SECONDS
say "building static Qt $QT_VERSION for Windows into $PREFIX (work folder $WORK, -j$JOBS, recipe $RECIPE_DIGEST)"

# ---------------------------------------------------------------------------------------------------
step "build machine packages"
ensure_packages "${BUILD_PACKAGES[@]}"
host_qt=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
[[ "$(upstream_of "$host_qt")" == "$QT_VERSION"* ]] \
  || die "the build machine's Qt tools are $host_qt; the host moc/rcc/uic must be Qt $QT_VERSION (qt6-base-dev-tools)"
[[ -f "$HOST_QT_CMAKE_DIR/Qt6HostInfo/Qt6HostInfoConfig.cmake" ]] \
  || die "Qt6HostInfo not found under $HOST_QT_CMAKE_DIR (qt6-base-dev)"
[[ -f "$JA_QM" ]] || die "$JA_QM not found (qt6-translations-l10n)"
for t in gcc-posix g++-posix ar ranlib windres objdump; do
  command -v "$TRIPLE-$t" >/dev/null || die "$TRIPLE-$t not found (mingw-w64 packages)"
done
[[ -f "$MINGW_SYSROOT/lib/libz.a" && -f "$MINGW_SYSROOT/include/zlib.h" ]] \
  || die "mingw-w64 zlib not found in $MINGW_SYSROOT (libz-mingw-w64-dev)"

# ---------------------------------------------------------------------------------------------------
step "fetch and patch the sources"
# The recipe's patches are applied to the unpacked tree before it is moved into place.
patch_source() {
  local dir=$1 ver=$2 pkg p patches=()
  pkg=$(basename "$dir"); pkg=${pkg%-*}
  case $pkg in
    qt6-base) patches=("${QTBASE_PATCHES[@]}") ;;
    qt6-imageformats) patches=("${IMAGEFORMATS_PATCHES[@]}") ;;
  esac
  : >"$WORK/logs/patch-$pkg.log"
  for p in "${patches[@]}"; do
    say "   $pkg: applying $p"
    patch -p1 --forward --batch --no-backup-if-mismatch -d "$dir" <"$HERE/$p" >>"$WORK/logs/patch-$pkg.log" 2>&1 \
      || { cat "$WORK/logs/patch-$pkg.log" >&2; die "patch $p does not apply to $pkg $ver"; }
  done
}
declare -A FETCHED_VERSION=() FETCHED_DIR=()
for pkg in "${SOURCE_PACKAGES[@]}"; do
  wanted=${WANTED_VERSION[$pkg]}
  # The same upstream version; another Debian revision when the archive no longer serves this one.
  series="$(upstream_of "$wanted")-*"
  if [[ "$SRC_VERSIONS" == newest ]]; then wanted=""; fi
  fetch_source "$pkg" "$wanted" "$series" patch_source
  FETCHED_VERSION[$pkg]=$SRC_VERSION FETCHED_DIR[$pkg]=$SRC_DIR
  say "   $pkg $SRC_VERSION"
done

# The recipe's toolchain file, installed into the prefix first: every build below uses that copy,
# and Qt's qt.toolchain.cmake is later pointed at it relative to itself.
mkdir -p "$PREFIX/lib/cmake/Qt6"
install -m 644 "$HERE/mingw-w64-x86_64.cmake" "$PREFIX/lib/cmake/Qt6/mingw-w64-x86_64.cmake"
TOOLCHAIN="$PREFIX/lib/cmake/Qt6/mingw-w64-x86_64.cmake"
# Windows libraries built here are found in the prefix (the copy defaults to it only once
# qt.toolchain.cmake exists beside it).
export WIN_DEPS_PREFIX="$PREFIX"
# Nothing from the calling shell may steer the cross builds to the build machine's libraries.
unset CMAKE_PREFIX_PATH CMAKE_TOOLCHAIN_FILE CMAKE_GENERATOR PKG_CONFIG_PATH QT_HOST_PATH CFLAGS CXXFLAGS LDFLAGS CPPFLAGS

# ---------------------------------------------------------------------------------------------------
step "SQLite ${FETCHED_VERSION[sqlite3]}"
if stamp_ok sqlite "$BUILD_KEY"; then
  say "   done before"
else
  b="$WORK/build/sqlite"
  rm -rf -- "$b"; mkdir -p "$b"
  # The amalgamation (one sqlite3.c) is generated with the build machine's compiler and tclsh.
  (cd "$b" && run_logged sqlite-configure "${FETCHED_DIR[sqlite3]}/configure" --disable-shared)
  (cd "$b" && run_logged sqlite-amalgamation make -j"$JOBS" sqlite3.c sqlite3.h)
  [[ -s "$b/sqlite3.c" && -s "$b/sqlite3.h" ]] || die "the SQLite amalgamation (sqlite3.c, sqlite3.h) was not generated in $b"
  (cd "$b" && run_logged sqlite-compile "$TRIPLE-gcc-posix" "${SQLITE_CFLAGS[@]}" -c sqlite3.c -o sqlite3.o)
  rm -f "$b/libsqlite3.a"
  (cd "$b" && run_logged sqlite-archive "$TRIPLE-ar" rcs libsqlite3.a sqlite3.o)
  mkdir -p "$PREFIX/lib" "$PREFIX/include"
  install -m 644 "$b/libsqlite3.a" "$PREFIX/lib/libsqlite3.a"
  install -m 644 "$b/sqlite3.h" "$PREFIX/include/sqlite3.h"
  install -m 644 "${FETCHED_DIR[sqlite3]}/src/sqlite3ext.h" "$PREFIX/include/sqlite3ext.h"
  stamp_set sqlite "$BUILD_KEY"
fi

# ---------------------------------------------------------------------------------------------------
step "libtiff ${FETCHED_VERSION[tiff]}"
if stamp_ok tiff "$BUILD_KEY"; then
  say "   done before"
else
  b="$WORK/build/tiff"
  rm -rf -- "$b"
  run_logged tiff-configure cmake -S "${FETCHED_DIR[tiff]}" -B "$b" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    "${TIFF_OPTIONS[@]}"
  run_logged tiff-build cmake --build "$b" --parallel "$JOBS"
  run_logged tiff-install cmake --install "$b"
  lib="$PREFIX/lib/libtiff.a"
  [[ -f "$lib" ]] || die "libtiff install left no $lib"
  # zlib's objects go into libtiff.a: CMake's FindTIFF, which resolves the TIFF plugin's TIFF::TIFF in
  # a program's build, gives no link dependencies, so libtiff.a must be complete by itself.
  cp "$MINGW_SYSROOT/lib/libz.a" "$b/libz.a"
  cp "$lib" "$b/libtiff-only.a"
  (cd "$b" && printf 'CREATE libtiff-merged.a\nADDLIB libtiff-only.a\nADDLIB libz.a\nSAVE\nEND\n' \
     | "$TRIPLE-ar" -M) || die "merging zlib into libtiff.a (ar -M) failed"
  "$TRIPLE-ranlib" "$b/libtiff-merged.a"
  "$TRIPLE-ar" t "$b/libtiff-merged.a" | grep -cx inflate.o >/dev/null \
    || die "zlib's objects are missing from the merged libtiff.a"
  install -m 644 "$b/libtiff-merged.a" "$lib"
  # Its CMake package would require a ZLIB::ZLIB target: programs use CMake's FindTIFF instead.
  rm -rf -- "$PREFIX/lib/cmake/tiff"
  # pkg-config file relative to its own folder (the prefix can move), without the zlib requirement.
  pc="$PREFIX/lib/pkgconfig/libtiff-4.pc"
  [[ -f "$pc" ]] || die "libtiff install left no $pc"
  sed -i -e 's|^prefix=.*|prefix=${pcfiledir}/../..|' -e '/^Requires.private:/d' -e "s|$PREFIX|\${prefix}|g" "$pc"
  if grep -q "$PREFIX" "$pc"; then die "$pc still names $PREFIX"; fi
  stamp_set tiff "$BUILD_KEY"
fi

# ---------------------------------------------------------------------------------------------------
step "qtbase ${FETCHED_VERSION[qt6-base]}"
b="$WORK/build/qtbase"
if stamp_ok qtbase-configure "$BUILD_KEY"; then
  say "   configured before"
else
  rm -rf -- "$b"; mkdir -p "$b"
  (cd "$b" && run_logged qtbase-configure "${FETCHED_DIR[qt6-base]}/configure" -prefix "$PREFIX" \
     "${QTBASE_OPTIONS[@]}" -- \
     -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
     -DQT_HOST_PATH_CMAKE_DIR="$HOST_QT_CMAKE_DIR" \
     -DSQLite3_INCLUDE_DIR="$PREFIX/include" -DSQLite3_LIBRARY="$PREFIX/lib/libsqlite3.a")
  stamp_set qtbase-configure "$BUILD_KEY"
fi
if stamp_ok qtbase "$BUILD_KEY"; then
  say "   built and installed before"
else
  run_logged qtbase-build cmake --build "$b" --parallel "$JOBS"
  run_logged qtbase-install cmake --install "$b"
  stamp_set qtbase "$BUILD_KEY"
fi

# Qt's toolchain file records the absolute path of the toolchain file Qt was built with; chain-load
# the copy beside it instead, so the prefix works wherever it is unpacked.
qtc="$PREFIX/lib/cmake/Qt6/qt.toolchain.cmake"
[[ -f "$qtc" ]] || die "qtbase install left no $qtc"
sed -i 's|^set(__qt_initially_configured_toolchain_file ".*")$|set(__qt_initially_configured_toolchain_file "${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake")|' "$qtc"
grep -qxF 'set(__qt_initially_configured_toolchain_file "${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake")' "$qtc" \
  || die "could not point $qtc at the toolchain copy beside it (the line setting __qt_initially_configured_toolchain_file changed?)"

# ---------------------------------------------------------------------------------------------------
step "qtimageformats ${FETCHED_VERSION[qt6-imageformats]}"
b="$WORK/build/qtimageformats"
if stamp_ok qtimageformats "$BUILD_KEY"; then
  say "   built and installed before"
else
  rm -rf -- "$b"; mkdir -p "$b"
  (cd "$b" && run_logged qtimageformats-configure "$PREFIX/bin/qt-configure-module" "${FETCHED_DIR[qt6-imageformats]}" \
     "${IMAGEFORMATS_OPTIONS[@]}" -- \
     -DTIFF_INCLUDE_DIR="$PREFIX/include" -DTIFF_LIBRARY="$PREFIX/lib/libtiff.a" \
     "-DQT_IMAGEFORMATS_SKIP=$IMAGEFORMATS_SKIP")
  grep -Eq 'TIFF \.+ yes' "$WORK/logs/qtimageformats-configure.log" \
    || die "qtimageformats was configured without TIFF support (see $WORK/logs/qtimageformats-configure.log)"
  run_logged qtimageformats-build cmake --build "$b" --parallel "$JOBS"
  run_logged qtimageformats-install cmake --install "$b"
  stamp_set qtimageformats "$BUILD_KEY"
fi

# ---------------------------------------------------------------------------------------------------
step "translations"
mkdir -p "$PREFIX/translations"
install -m 644 "$JA_QM" "$PREFIX/translations/qtbase_ja.qm"

# ---------------------------------------------------------------------------------------------------
step "QPSQL driver and libpq"
# Its own recipe (the prebuilt copy gets the driver the same way); it takes the plugin's source from the
# qtbase source above and records itself in PREFIX/k-rondo-qpsql.txt.
# Its work folders are its own (under ~/.cache/k-rondo/src), not this recipe's WORK.
env -u WORK QTBASE_SRC="${FETCHED_DIR[qt6-base]}" JOBS="$JOBS" "$HERE/build-qpsql-mingw.sh" "$PREFIX" \
  || die "build-qpsql-mingw.sh failed (its messages are above)"

# ---------------------------------------------------------------------------------------------------
step "check the prefix"
for f in "${EXPECTED_FILES[@]}"; do [[ -e "$PREFIX/$f" ]] || die "missing from the prefix: $PREFIX/$f"; done
for f in "${UNWANTED_FILES[@]}"; do [[ ! -e "$PREFIX/$f" ]] || die "should not be in the prefix: $PREFIX/$f"; done
for f in "$PREFIX"/lib/libQt6Core.a "$PREFIX"/plugins/platforms/libqwindows.a; do
  # Members are pe-x86-64 objects, or pe-bigobj-x86-64 for Qt's large ones (-Wa,-mbig-obj).
  formats=$("$TRIPLE-objdump" -f "$f" | awk '/file format/ { print $NF }' | sort -u)
  others=$(grep -Ev '^pe-(bigobj-)?x86-64$' <<<"$formats" || true)
  [[ -n "$formats" && -z "$others" ]] \
    || die "$f is not a 64-bit Windows library (object formats: ${formats//$'\n'/ })"
done

# ---------------------------------------------------------------------------------------------------
step "record the build"
pkgver() { dpkg-query -W -f='${Version}' "$1"; }
elapsed=$((SECONDS - START_SECONDS))
{
  echo "# Static Qt $QT_VERSION for 64-bit Windows (mingw-w64), built from Debian source packages by"
  echo "# tools/windows-qt/build-qt-mingw.sh. Written last: its presence means a finished build."
  echo "recipe: build-qt-mingw.sh"
  echo "recipe-digest: $RECIPE_DIGEST"
  echo "qt-version: $QT_VERSION"
  echo "target: x86_64-w64-mingw32, static, -static-runtime, release"
  echo "modules: Core Gui Widgets Sql Test EntryPoint"
  echo "plugins: qwindows qminimal qwindowsvistastyle qgif qico qjpeg qtiff qwebp qsqlite qsqlpsql"
  echo "qsqlpsql: see k-rondo-qpsql.txt and k-rondo-libpq.txt (build-qpsql-mingw.sh, build-libpq-mingw.sh)"
  echo "translations: qtbase_ja.qm (qt6-translations-l10n $(pkgver qt6-translations-l10n))"
  for pkg in "${SOURCE_PACKAGES[@]}"; do echo "source-$pkg: ${FETCHED_VERSION[$pkg]}"; done
  echo "patches: ${QTBASE_PATCHES[*]} ${IMAGEFORMATS_PATCHES[*]}"
  echo "compiler: $("$TRIPLE-g++-posix" --version | sed -n 1p) (g++-mingw-w64-x86-64-posix $(pkgver g++-mingw-w64-x86-64-posix))"
  echo "binutils: binutils-mingw-w64-x86-64 $(pkgver binutils-mingw-w64-x86-64)"
  echo "mingw-w64: mingw-w64-x86-64-dev $(pkgver mingw-w64-x86-64-dev)"
  echo "zlib-in-libtiff: libz-mingw-w64-dev $(pkgver libz-mingw-w64-dev)"
  echo "host-qt: qt6-base-dev-tools $host_qt (QT_HOST_PATH=/usr)"
  echo "cmake: $(pkgver cmake), ninja-build $(pkgver ninja-build)"
  echo "sqlite-cflags: ${SQLITE_CFLAGS[*]}"
  echo "tiff-cmake-options: ${TIFF_OPTIONS[*]}"
  echo "qtbase-configure: ${QTBASE_OPTIONS[*]} -- -DCMAKE_TOOLCHAIN_FILE=<prefix>/lib/cmake/Qt6/mingw-w64-x86_64.cmake -DQT_HOST_PATH_CMAKE_DIR=$HOST_QT_CMAKE_DIR -DSQLite3_INCLUDE_DIR=<prefix>/include -DSQLite3_LIBRARY=<prefix>/lib/libsqlite3.a"
  echo "qtimageformats-configure: ${IMAGEFORMATS_OPTIONS[*]} -- -DTIFF_INCLUDE_DIR=<prefix>/include -DTIFF_LIBRARY=<prefix>/lib/libtiff.a -DQT_IMAGEFORMATS_SKIP=$IMAGEFORMATS_SKIP"
  echo "built: $(date -u '+%Y-%m-%d %H:%M UTC') on $(. /etc/os-release && echo "$PRETTY_NAME"), $(nproc) cores, -j$JOBS, ${elapsed} s in this run"
} >"$PREFIX/k-rondo-qt.txt.part"
mv -f "$PREFIX/k-rondo-qt.txt.part" "$PREFIX/k-rondo-qt.txt"
say "   $PREFIX/k-rondo-qt.txt"

pack
CURRENT_STEP="done"
say "done in $((SECONDS - START_SECONDS)) s: $PREFIX ($(du -sh "$PREFIX" | cut -f1))"
