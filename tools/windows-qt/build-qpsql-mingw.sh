#!/bin/bash
# Adds Qt's PostgreSQL driver (QPSQL) to a static Qt 6.4.2 for 64-bit Windows made by build-qt-mingw.sh
# (or the prebuilt copy of it), from Debian bookworm's source packages only:
#   1. libpq, static, by build-libpq-mingw.sh into QT_PREFIX (lib/libpq.a, include/libpq-fe.h ...)
#   2. the QPSQL plugin alone, from Debian's qt6-base source (src/plugins/sqldrivers configured against
#      the installed Qt) with qtbase-qpsql-static-plugin.patch, installed into QT_PREFIX:
#        plugins/sqldrivers/libqsqlpsql.a, lib/cmake/Qt6Sql/Qt6QPSQLDriverPlugin*.cmake
#      Its CMake target carries libpq (PostgreSQL::PostgreSQL) and the Windows libraries libpq calls.
#   3. a check: a small static program against QT_PREFIX lists QPSQL among QSqlDatabase::drivers() and
#      imports Windows system DLLs only (it is linked, not run)
#   4. QT_PREFIX/k-rondo-qpsql.txt, written last: source versions, options, recipe digest. When it
#      names the current recipe files the script does nothing.
#
# Usage: build-qpsql-mingw.sh QT_PREFIX
# Environment:
#   WORK=<dir>         qt6-base source, build trees, logs (default: ${XDG_CACHE_HOME:-~/.cache}/k-rondo/src/qpsql-mingw);
#   LIBPQ_WORK=<dir>   libpq's work folder (default: build-libpq-mingw.sh's own)
#   QTBASE_SRC=<dir>   an unpacked Debian qt6-base 6.4.2 source to take the plugin's source from (the Qt
#                      recipe passes its own); otherwise apt-get source fetches one into WORK
#   JOBS=<n>           build parallelism (default: nproc); builds run under nice -n 19
set -Eeuo pipefail

ME=build-qpsql-mingw.sh
HERE=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
QTBASE_SRC=${QTBASE_SRC:-}
# shellcheck source=../../scripts/helpers.sh
. "$HERE/../../scripts/helpers.sh"
recipe_arguments QT_PREFIX qpsql-mingw "$@"

readonly QT_VERSION=6.4.2
readonly QT_SOURCE=qt6-base
readonly QT_WANTED=6.4.2+dfsg-10
readonly QT_SERIES='6.4.2+dfsg-*'
readonly PATCHES=(qtbase-qpsql-static-plugin.patch)
readonly BUILD_PACKAGES=(cmake ninja-build patch qt6-base-dev qt6-base-dev-tools g++-mingw-w64-x86-64-posix)
# Only the PostgreSQL driver: the SQLite driver of the prefix must stay as the Qt recipe built it.
readonly PLUGIN_OPTIONS=(
  -DFEATURE_sql_psql=ON -DFEATURE_sql_sqlite=OFF -DFEATURE_sql_odbc=OFF -DFEATURE_sql_mysql=OFF
  -DFEATURE_sql_oci=OFF -DFEATURE_sql_db2=OFF -DFEATURE_sql_ibase=OFF
)
readonly SYSTEM_LIBS=(ws2_32 secur32 shell32 advapi32 crypt32 user32 bcrypt)
readonly PLUGIN_FILES=(
  plugins/sqldrivers/libqsqlpsql.a
  lib/cmake/Qt6Sql/Qt6QPSQLDriverPluginConfig.cmake
  lib/cmake/Qt6Sql/Qt6QPSQLDriverPluginTargets.cmake
  lib/cmake/Qt6Sql/Qt6QPSQLDriverPluginDependencies.cmake
  lib/libpq.a include/libpq-fe.h
)

for f in build-libpq-mingw.sh build-openssl-mingw.sh ../../scripts/helpers.sh "${PATCHES[@]}"; do
  [[ -f "$HERE/$f" ]] || die "recipe file missing: $HERE/$f"
done
RECIPE_DIGEST=$(cd "$HERE" && cat build-qpsql-mingw.sh build-libpq-mingw.sh build-openssl-mingw.sh \
  ../../scripts/helpers.sh "${PATCHES[@]}" \
  | sha256sum | cut -c1-16)
RECORD="$PREFIX/k-rondo-qpsql.txt"

# ---------------------------------------------------------------------------------------------------
step "the Qt prefix"
[[ -f "$PREFIX/lib/cmake/Qt6/qt.toolchain.cmake" && -x "$PREFIX/bin/qt-cmake" && -d "$PREFIX/lib/cmake/Qt6Sql" \
   && -d "$PREFIX/lib/cmake/Qt6BuildInternals" ]] \
  || die "$PREFIX is not a Qt for Windows with Qt Sql (qt.toolchain.cmake, bin/qt-cmake, Qt6Sql, Qt6BuildInternals)"
grep -q "^set(PACKAGE_VERSION \"$QT_VERSION\")" "$PREFIX/lib/cmake/Qt6/Qt6ConfigVersionImpl.cmake" \
  || die "$PREFIX is not Qt $QT_VERSION (lib/cmake/Qt6/Qt6ConfigVersionImpl.cmake)"
complete=1
for f in "${PLUGIN_FILES[@]}"; do [[ -e "$PREFIX/$f" ]] || complete=0; done
if ((complete)) && [[ -f "$RECORD" ]] && grep -qx "recipe-digest: $RECIPE_DIGEST" "$RECORD"; then
  say "QPSQL is already in $PREFIX, built by these recipe files ($RECORD); nothing to do"
  exit 0
fi
mkdir -p "$WORK/src" "$WORK/build" "$WORK/logs" "$WORK/stamps" || die "cannot create the work folder $WORK"
rm -f "$RECORD"
START_SECONDS=$SECONDS
say "QPSQL for the Qt in $PREFIX (work folder $WORK, -j$JOBS, recipe $RECIPE_DIGEST)"

# ---------------------------------------------------------------------------------------------------
step "build machine packages"
ensure_packages "${BUILD_PACKAGES[@]}"

# ---------------------------------------------------------------------------------------------------
step "libpq"
# libpq keeps a work folder of its own: this script's WORK is not passed on.
env -u WORK ${LIBPQ_WORK:+WORK="$LIBPQ_WORK"} JOBS="$JOBS" "$HERE/build-libpq-mingw.sh" "$PREFIX" \
  || die "build-libpq-mingw.sh failed (its messages are above)"
libpq_source=$(awk '$1 == "source-postgresql-15:" { print $2 }' "$PREFIX/k-rondo-libpq.txt")
[[ -n "$libpq_source" ]] || die "$PREFIX/k-rondo-libpq.txt names no postgresql-15 source"

# ---------------------------------------------------------------------------------------------------
step "qtbase source"
if [[ -n "$QTBASE_SRC" ]]; then
  QTBASE_SRC=$(realpath -- "$QTBASE_SRC")
  grep -qx "set(QT_REPO_MODULE_VERSION \"$QT_VERSION\")" "$QTBASE_SRC/.cmake.conf" 2>/dev/null \
    || die "QTBASE_SRC=$QTBASE_SRC is not a qtbase $QT_VERSION source (.cmake.conf)"
  qt_source=$(dpkg-parsechangelog -l "$QTBASE_SRC/debian/changelog" -S Version 2>/dev/null) \
    || die "QTBASE_SRC=$QTBASE_SRC has no Debian changelog: not unpacked from Debian's source package"
  say "   $QTBASE_SRC ($QT_SOURCE $qt_source)"
else
  fetch_source "$QT_SOURCE" "$QT_WANTED" "$QT_SERIES"
  QTBASE_SRC=$SRC_DIR qt_source=$SRC_VERSION
fi
[[ -f "$QTBASE_SRC/src/plugins/sqldrivers/psql/qsql_psql.cpp" ]] \
  || die "no src/plugins/sqldrivers/psql in $QTBASE_SRC"

# The plugin's sources are copied, and patched in the copy: a source tree given in QTBASE_SRC (the Qt
# recipe's) stays as it is.
s="$WORK/build/qtbase-sqldrivers"
rm -rf -- "$s"; mkdir -p "$s/src/plugins"
cp -a "$QTBASE_SRC/src/plugins/sqldrivers" "$s/src/plugins/sqldrivers"
for p in "${PATCHES[@]}"; do
  say "   applying $p"
  patch -p1 --forward --batch --no-backup-if-mismatch -d "$s" <"$HERE/$p" >"$WORK/logs/patch.log" 2>&1 \
    || { cat "$WORK/logs/patch.log" >&2; die "patch $p does not apply to $QT_SOURCE $qt_source"; }
done

# ---------------------------------------------------------------------------------------------------
step "QPSQL plugin"
b="$WORK/build/sqldrivers"
rm -rf -- "$b"
# Nothing from the calling shell may steer the cross build to the build machine's libraries.
unset CMAKE_PREFIX_PATH CMAKE_TOOLCHAIN_FILE CMAKE_GENERATOR PKG_CONFIG_PATH CFLAGS CXXFLAGS LDFLAGS CPPFLAGS
run_logged qpsql-configure "$PREFIX/bin/qt-cmake" -S "$s/src/plugins/sqldrivers" -B "$b" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" "${PLUGIN_OPTIONS[@]}" \
  -DPostgreSQL_ROOT="$PREFIX" -DPostgreSQL_INCLUDE_DIR="$PREFIX/include" -DPostgreSQL_LIBRARY="$PREFIX/lib/libpq.a"
grep -Eq 'PostgreSQL \.+ yes' "$WORK/logs/qpsql-configure.log" \
  || die "the sql drivers were configured without PostgreSQL (see $WORK/logs/qpsql-configure.log)"
if grep -Eq 'SQLite \.+ yes' "$WORK/logs/qpsql-configure.log"; then
  die "the sql drivers were configured with SQLite, which would replace the prefix's own driver"
fi
run_logged qpsql-build cmake --build "$b" --parallel "$JOBS"
run_logged qpsql-install cmake --install "$b"
if grep -Ei 'sqlite' "$b/install_manifest.txt" >"$WORK/logs/qpsql-unexpected.txt"; then
  die "the plugin's install wrote SQLite driver files: $(tr '\n' ' ' <"$WORK/logs/qpsql-unexpected.txt")"
fi
for f in "${PLUGIN_FILES[@]}"; do [[ -e "$PREFIX/$f" ]] || die "missing from the prefix after the install: $PREFIX/$f"; done
targets="$PREFIX/lib/cmake/Qt6Sql/Qt6QPSQLDriverPluginTargets.cmake"
links=$(grep -m1 'INTERFACE_LINK_LIBRARIES' "$targets" || true)
for l in PostgreSQL::PostgreSQL "${SYSTEM_LIBS[@]}"; do
  [[ "$links" == *"<LINK_ONLY:$l>"* ]] || die "the plugin's target does not link $l ($targets: $links)"
done
deps="$PREFIX/lib/cmake/Qt6Sql/Qt6QPSQLDriverPluginDependencies.cmake"
grep -q '_third_party_deps "PostgreSQL' "$deps" \
  || die "$deps does not make programs look for the PostgreSQL package (libpq)"
formats=$("$TRIPLE-objdump" -f "$PREFIX/plugins/sqldrivers/libqsqlpsql.a" | awk '/file format/ { print $NF }' | sort -u | tr '\n' ' ')
[[ "$formats" =~ ^(pe-(bigobj-)?x86-64\ )+$ ]] || die "libqsqlpsql.a is not a 64-bit Windows library (object formats: $formats)"

# ---------------------------------------------------------------------------------------------------
step "check: a static program with QPSQL"
c="$WORK/build/check"
rm -rf -- "$c"; mkdir -p "$c/src"
cat >"$c/src/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(qpsql_check LANGUAGES CXX)
find_package(Qt6 REQUIRED COMPONENTS Sql)
add_executable(qpsql_check main.cpp)
target_link_libraries(qpsql_check PRIVATE Qt6::Sql)
qt_import_plugins(qpsql_check INCLUDE Qt6::QPSQLDriverPlugin)
CMAKE
cat >"$c/src/main.cpp" <<'CPP'
#include <QCoreApplication>
#include <QSqlDatabase>
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return QSqlDatabase::drivers().contains(QStringLiteral("QPSQL")) ? 0 : 1;
}
CPP
run_logged qpsql-check-configure "$PREFIX/bin/qt-cmake" -S "$c/src" -B "$c/build" -G Ninja -DCMAKE_BUILD_TYPE=Release
run_logged qpsql-check-build cmake --build "$c/build" --parallel "$JOBS"
dlls=$(system_dlls_only "$c/build/qpsql_check.exe")
say "   qpsql_check.exe: $(stat -c %s "$c/build/qpsql_check.exe") bytes, imports $dlls"

# ---------------------------------------------------------------------------------------------------
step "record the build"
{
  echo "# Qt's PostgreSQL driver (QPSQL), static, with a static libpq, added to this Qt by"
  echo "# tools/windows-qt/build-qpsql-mingw.sh. Written last: its presence means a finished build."
  echo "recipe-digest: $RECIPE_DIGEST"
  echo "qt-version: $QT_VERSION"
  echo "source-$QT_SOURCE: $qt_source (src/plugins/sqldrivers only)"
  echo "source-postgresql-15: $libpq_source (libpq only; see k-rondo-libpq.txt)"
  echo "patches: ${PATCHES[*]}"
  echo "plugin-options: ${PLUGIN_OPTIONS[*]} -DPostgreSQL_ROOT=<prefix> -DPostgreSQL_INCLUDE_DIR=<prefix>/include -DPostgreSQL_LIBRARY=<prefix>/lib/libpq.a"
  echo "plugin: plugins/sqldrivers/libqsqlpsql.a (Qt6::QPSQLDriverPlugin, links libpq.a ${SYSTEM_LIBS[*]})"
  echo "built: $(date -u '+%Y-%m-%d %H:%M UTC'), -j$JOBS, $((SECONDS - START_SECONDS)) s in this run"
} >"$RECORD.part"
mv -f "$RECORD.part" "$RECORD"
CURRENT_STEP="done"
say "done in $((SECONDS - START_SECONDS)) s: $RECORD"
