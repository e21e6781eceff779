#!/bin/bash
# Builds PostgreSQL's client library libpq for 64-bit Windows with Debian's mingw-w64 (posix threads),
# from Debian bookworm's postgresql-15 source package, as one static library, into PREFIX:
#   PREFIX/lib/libpq.a            libpq with the pieces of PostgreSQL's pgcommon and pgport and of OpenSSL it
#                                 uses, partially linked into one object; only libpq's API stays global
#   PREFIX/include/libpq-fe.h libpq-events.h postgres_ext.h pg_config_ext.h pg_config.h
#   PREFIX/k-rondo-libpq.txt      what was built, with which options, and what a program links with it
# A program linking libpq.a also links the Windows libraries ws2_32 secur32 shell32 advapi32 crypt32 user32
# bcrypt.
#
# Built with TLS through OpenSSL, static, cross-built from Debian's openssl source by build-openssl-mingw.sh
# (Debian has no OpenSSL for mingw-w64); without GSSAPI library, LDAP, zlib, ICU or NLS. Logins by password
# (scram-sha-256, md5) and Kerberos/NTLM through Windows' SSPI work. See README.md.
#
# Usage: build-libpq-mingw.sh PREFIX
# Environment:
#   WORK=<dir>   sources, build tree, logs and stamps
#                (default: ${XDG_CACHE_HOME:-~/.cache}/k-rondo/src/libpq-mingw); OpenSSL is installed into
#                WORK/openssl
#   OPENSSL_WORK=<dir>  OpenSSL's work folder (default: build-openssl-mingw.sh's own)
#   JOBS=<n>     build parallelism (default: nproc); the build runs under nice -n 19
#
# Needs Debian 12 (bookworm) and root or sudo for apt-get; deb-src entries are added when there are none.
# The source and the built library stay in WORK: a second run with the same recipe files only installs
# them again.
set -Eeuo pipefail

ME=build-libpq-mingw.sh
HERE=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../../scripts/helpers.sh
. "$HERE/../../scripts/helpers.sh"
recipe_arguments PREFIX libpq-mingw "$@"

# The source package this recipe was made with; another 15.x of bookworm is taken (with a warning)
# when the archive no longer serves this one.
readonly PG_SOURCE=postgresql-15
readonly PG_WANTED=15.18-0+deb12u1
readonly PG_SERIES='15.*'
readonly MINGW_SYSROOT=/usr/$TRIPLE
readonly BUILD_PACKAGES=(
  gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
  make perl dpkg-dev bzip2 xz-utils
)
# Everything libpq could use besides the C library and Windows is switched off by name, so that nothing
# depends on what happens to be installed.
readonly CONFIGURE_OPTIONS=(
  "--host=$TRIPLE" "CC=$TRIPLE-gcc-posix"
  --with-openssl --without-gssapi --without-ldap --without-pam --without-bsd-auth
  --without-readline --without-zlib --without-lz4 --without-zstd --without-icu
  --without-libxml --without-libxslt --without-systemd --without-selinux
  --without-perl --without-python --without-tcl
  --disable-nls --enable-thread-safety
)
# What libpq and OpenSSL call in Windows (besides kernel32): sockets, SSPI logins, the user's application-data
# folder (pgpass.conf), the system's random numbers and user name, the certificate store and the window
# station check.
readonly SYSTEM_LIBS=(ws2_32 secur32 shell32 advapi32 crypt32 user32 bcrypt)
readonly HEADERS=(
  src/interfaces/libpq/libpq-fe.h src/interfaces/libpq/libpq-events.h src/include/postgres_ext.h
  @build/src/include/pg_config_ext.h @build/src/include/pg_config.h
)

RECIPE_DIGEST=$(cd "$HERE" && cat build-libpq-mingw.sh build-openssl-mingw.sh ../../scripts/helpers.sh \
  | sha256sum | cut -c1-16)
mkdir -p "$WORK/src" "$WORK/build" "$WORK/logs" "$WORK/stamps" || die "cannot create the work folder $WORK"
START_SECONDS=$SECONDS
say "libpq for Windows into $PREFIX (work folder $WORK, -j$JOBS, recipe $RECIPE_DIGEST)"

# ---------------------------------------------------------------------------------------------------
step "build machine packages"
ensure_packages "${BUILD_PACKAGES[@]}"
for t in gcc-posix g++-posix ld ar ranlib nm objcopy objdump windres; do
  command -v "$TRIPLE-$t" >/dev/null || die "$TRIPLE-$t not found (mingw-w64 packages)"
done

# ---------------------------------------------------------------------------------------------------
step "OpenSSL"
# OpenSSL keeps a work folder of its own: this script's WORK is not passed on.
SSL_PREFIX="$WORK/openssl"
env -u WORK ${OPENSSL_WORK:+WORK="$OPENSSL_WORK"} JOBS="$JOBS" "$HERE/build-openssl-mingw.sh" "$SSL_PREFIX" \
  || die "build-openssl-mingw.sh failed (its messages are above)"
SSL_VERSION=$(awk '$1 == "source-openssl:" { print $2 }' "$SSL_PREFIX/k-rondo-openssl.txt")
[[ -n "$SSL_VERSION" ]] || die "$SSL_PREFIX/k-rondo-openssl.txt names no openssl source"

# ---------------------------------------------------------------------------------------------------
step "source"
fetch_source "$PG_SOURCE" "$PG_WANTED" "$PG_SERIES"
PG_DIR=$SRC_DIR PG_VERSION=$SRC_VERSION

# ---------------------------------------------------------------------------------------------------
step "configure and build libpq $PG_VERSION"
b="$WORK/build/postgresql"
out="$WORK/build/out"
BUILD_KEY="$PG_VERSION $SSL_VERSION $RECIPE_DIGEST"
if stamp_ok libpq "$BUILD_KEY" && [[ -f "$out/libpq.a" ]]; then
  say "   built before ($out/libpq.a)"
else
  rm -rf -- "$b" "$out"; mkdir -p "$b" "$out"
  # The build machine's pkg-config must not offer Linux libraries to the cross build.
  # configure's test programs link the static OpenSSL, which needs the Windows libraries it calls.
  (cd "$b" && run_logged libpq-configure env PKG_CONFIG_PATH= PKG_CONFIG_LIBDIR="$MINGW_SYSROOT/lib/pkgconfig" \
     "$PG_DIR/configure" "${CONFIGURE_OPTIONS[@]}" CPPFLAGS="-I$SSL_PREFIX/include" LDFLAGS="-L$SSL_PREFIX/lib" \
     LIBS="${SYSTEM_LIBS[*]/#/-l}")
  grep -q '^#define ENABLE_THREAD_SAFETY 1' "$b/src/include/pg_config.h" \
    || die "configure did not enable thread safety (see $WORK/logs/libpq-configure.log)"
  grep -q '^#define USE_OPENSSL 1' "$b/src/include/pg_config.h" \
    || die "configure did not enable OpenSSL (see $WORK/logs/libpq-configure.log)"
  if grep -Eq '^#define (ENABLE_GSS|USE_LDAP) ' "$b/src/include/pg_config.h"; then
    die "configure enabled a library this recipe leaves out (see $b/src/include/pg_config.h)"
  fi
  # Only what libpq needs: the frontend variants of pgport and pgcommon ("_shlib", built for use inside
  # a library) and libpq's own objects, not libpq.dll.
  # The backend's generated headers (utils/errcodes.h ...) are needed by some of pgcommon's files.
  run_logged libpq-headers make -C "$b/src/backend" generated-headers
  run_logged libpq-pgport make -C "$b/src/port" -j"$JOBS" libpgport_shlib.a
  run_logged libpq-pgcommon make -C "$b/src/common" -j"$JOBS" libpgcommon_shlib.a
  # libpq's object list, from its Makefile; win32ver.o is a version resource, which a static library
  # must not carry into the program.
  objs=$(make -s --no-print-directory -C "$b/src/interfaces/libpq" -f Makefile -f <(printf 'k-rondo-print-objs:\n\t@echo $(OBJS)\n') \
    k-rondo-print-objs) || die "could not read libpq's object list from its Makefile"
  read -r -a objs <<<"${objs//win32ver.o/}"
  ((${#objs[@]} > 5)) || die "libpq's object list looks wrong: ${objs[*]}"
  run_logged libpq-objects make -C "$b/src/interfaces/libpq" -j"$JOBS" "${objs[@]}"

  # One relocatable object of libpq and the pgcommon/pgport and OpenSSL members it uses. Everything but
  # libpq's exported API (exports.txt) is then made local: libpq's own pthread_mutex_lock & co. for Windows
  # must not meet winpthreads' (which the program links statically), nor pgport's replacement
  # functions the C runtime's, nor OpenSSL's functions another copy of OpenSSL. -d gives common symbols
  # (OpenSSL's OPENSSL_ia32cap_P) their space now, so that they can be made local too.
  (cd "$b/src/interfaces/libpq" && run_logged libpq-partial-link "$TRIPLE-ld" -r -d -o "$out/libpq-all.o" "${objs[@]}" \
     --start-group ../../common/libpgcommon_shlib.a ../../port/libpgport_shlib.a \
     "$SSL_PREFIX/lib/libssl.a" "$SSL_PREFIX/lib/libcrypto.a" --end-group)
  awk '/^[A-Za-z_]/ { print $1 }' "$PG_DIR/src/interfaces/libpq/exports.txt" | sort -u >"$out/exports.txt"
  "$TRIPLE-objcopy" --keep-global-symbols="$out/exports.txt" "$out/libpq-all.o" "$out/libpq.o" \
    || die "objcopy could not localize libpq's internal symbols"
  "$TRIPLE-nm" -g --defined-only "$out/libpq.o" | awk 'NF == 3 { print $3 }' | sort -u >"$out/globals.txt"
  cmp -s "$out/exports.txt" "$out/globals.txt" \
    || die "libpq.o's global symbols differ from exports.txt: $(comm -3 "$out/exports.txt" "$out/globals.txt" | tr -s ' \t\n' ' ')"
  if "$TRIPLE-nm" -u "$out/libpq.o" | grep -E ' (pthread_|pg_|pq|SSL_|OPENSSL_|CRYPTO_|EVP_|ERR_)' \
     >"$out/bad-undefined.txt"; then
    die "libpq.o still needs symbols of its own kind from outside: $(tr -s ' \n' ' ' <"$out/bad-undefined.txt")"
  fi
  (cd "$out" && run_logged libpq-archive "$TRIPLE-ar" rcs libpq.a libpq.o)
  stamp_set libpq "$BUILD_KEY"
fi

# ---------------------------------------------------------------------------------------------------
step "install into $PREFIX"
mkdir -p "$PREFIX/lib" "$PREFIX/include"
install -m 644 "$out/libpq.a" "$PREFIX/lib/libpq.a"
for h in "${HEADERS[@]}"; do
  case $h in
    @build/*) src="$b/${h#@build/}" ;;
    *) src="$PG_DIR/$h" ;;
  esac
  [[ -f "$src" ]] || die "header missing: $src"
  install -m 644 "$src" "$PREFIX/include/$(basename "$h")"
done

# ---------------------------------------------------------------------------------------------------
step "check: a static C++ program with libpq"
# C++ with std::thread: the program links winpthreads statically beside libpq, as a Qt program does.
# The link must need no library but SYSTEM_LIBS, and the program must import Windows DLLs only.
c="$WORK/build/check"
rm -rf -- "$c"; mkdir -p "$c"
cat >"$c/check.cpp" <<'CPP'
#include <libpq-fe.h>
#include <mutex>
#include <thread>
int main()
{
    std::mutex m;
    int n = 0;
    std::thread t([&] { std::lock_guard<std::mutex> g(m); ++n; });
    t.join();
    PGconn *conn = PQconnectdb("host=127.0.0.1 port=1 connect_timeout=1");
    const bool refused = PQstatus(conn) == CONNECTION_BAD;
    PQfinish(conn);
    const char *tls = PQsslAttribute(nullptr, "library");
    return n == 1 && refused && PQisthreadsafe() && PQlibVersion() > 0 && tls && tls[0] == 'O' ? 0 : 1;
}
CPP
run_logged libpq-check-link "$TRIPLE-g++-posix" -O2 -I"$PREFIX/include" "$c/check.cpp" -o "$c/check.exe" -static \
  "$PREFIX/lib/libpq.a" "${SYSTEM_LIBS[@]/#/-l}"
dlls=$(system_dlls_only "$c/check.exe")
say "   links statically; imports $dlls"

# ---------------------------------------------------------------------------------------------------
step "record the build"
{
  echo "# libpq for 64-bit Windows (mingw-w64), static, built by tools/windows-qt/build-libpq-mingw.sh."
  echo "recipe-digest: $RECIPE_DIGEST"
  echo "source-$PG_SOURCE: $PG_VERSION"
  echo "source-openssl: $SSL_VERSION (static, inside libpq.a; see openssl/k-rondo-openssl.txt in the work folder)"
  echo "libpq-version: $(awk '$2 == "PG_VERSION" { gsub(/"/, "", $3); print $3 }' "$b/src/include/pg_config.h")"
  echo "compiler: $("$TRIPLE-gcc-posix" --version | sed -n 1p)"
  echo "configure: ${CONFIGURE_OPTIONS[*]}"
  echo "with: thread safety, TLS (OpenSSL), SCRAM-SHA-256 and MD5 passwords, Kerberos/NTLM through Windows SSPI"
  echo "without: GSSAPI library and GSS encryption, LDAP service lookup, zlib, ICU, NLS"
  echo "link-with: libpq.a ${SYSTEM_LIBS[*]}"
  echo "files: lib/libpq.a $(for h in "${HEADERS[@]}"; do printf 'include/%s ' "$(basename "$h")"; done)"
  echo "built: $(date -u '+%Y-%m-%d %H:%M UTC'), $((SECONDS - START_SECONDS)) s in this run"
} >"$PREFIX/k-rondo-libpq.txt.part"
mv -f "$PREFIX/k-rondo-libpq.txt.part" "$PREFIX/k-rondo-libpq.txt"
CURRENT_STEP="done"
say "done in $((SECONDS - START_SECONDS)) s: $PREFIX/lib/libpq.a ($(stat -c %s "$PREFIX/lib/libpq.a") bytes)"
