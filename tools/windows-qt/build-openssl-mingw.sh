#!/bin/bash
# Builds OpenSSL's libraries for 64-bit Windows with Debian's mingw-w64 (posix threads), from Debian bookworm's
# openssl source package, static, into PREFIX, for libpq's TLS (build-libpq-mingw.sh):
#   PREFIX/lib/libssl.a PREFIX/lib/libcrypto.a
#   PREFIX/include/openssl/*.h
#   PREFIX/k-rondo-openssl.txt    what was built, with which options, and what a program links with it
# A program linking them also links the Windows libraries ws2_32 crypt32 user32 advapi32 bcrypt.
#
# Configured for the target mingw64 with no-shared, no-tests, no-dso and no-engine: the libraries only, no
# programs, no loadable modules; the default and base providers are inside libcrypto.a.
#
# Usage: build-openssl-mingw.sh PREFIX
# Environment:
#   WORK=<dir>   sources, build tree, logs and stamps
#                (default: ${XDG_CACHE_HOME:-~/.cache}/k-rondo/src/openssl-mingw)
#   JOBS=<n>     build parallelism (default: nproc); the build runs under nice -n 19
#
# Needs Debian 12 (bookworm) and root or sudo for apt-get; deb-src entries are added when there are none.
# The source and the built libraries stay in WORK: a second run with the same recipe files only installs
# them again.
set -Eeuo pipefail

ME=build-openssl-mingw.sh
HERE=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../../scripts/helpers.sh
. "$HERE/../../scripts/helpers.sh"
recipe_arguments PREFIX openssl-mingw "$@"

# The source package this recipe was made with; another 3.0.x of bookworm is taken (with a warning) when the
# archive no longer serves this one.
readonly SSL_SOURCE=openssl
readonly SSL_WANTED=3.0.20-1~deb12u2
readonly SSL_SERIES='3.0.*'
readonly BUILD_PACKAGES=(
  gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev make perl dpkg-dev
)
readonly CONFIGURE_OPTIONS=(mingw64 no-shared no-tests no-dso no-engine --libdir=lib)
# What libcrypto and libssl call in Windows (besides kernel32): sockets, the certificate store, the window
# station check, the registry and event log, and the system's random numbers.
readonly SYSTEM_LIBS=(ws2_32 crypt32 user32 advapi32 bcrypt)

RECIPE_DIGEST=$(cd "$HERE" && cat build-openssl-mingw.sh ../../scripts/helpers.sh | sha256sum | cut -c1-16)
mkdir -p "$WORK/src" "$WORK/build" "$WORK/logs" "$WORK/stamps" || die "cannot create the work folder $WORK"
START_SECONDS=$SECONDS
say "OpenSSL for Windows into $PREFIX (work folder $WORK, -j$JOBS, recipe $RECIPE_DIGEST)"

# ---------------------------------------------------------------------------------------------------
step "build machine packages"
ensure_packages "${BUILD_PACKAGES[@]}"
for t in gcc-posix ar ranlib windres nm; do
  command -v "$TRIPLE-$t" >/dev/null || die "$TRIPLE-$t not found (mingw-w64 packages)"
done

# ---------------------------------------------------------------------------------------------------
step "source"
fetch_source "$SSL_SOURCE" "$SSL_WANTED" "$SSL_SERIES"
SSL_DIR=$SRC_DIR SSL_VERSION=$SRC_VERSION

# ---------------------------------------------------------------------------------------------------
step "configure and build OpenSSL $SSL_VERSION"
b="$WORK/build/openssl"
out="$WORK/build/out"
BUILD_KEY="$SSL_VERSION $RECIPE_DIGEST"
if stamp_ok openssl "$BUILD_KEY" && [[ -f "$out/lib/libcrypto.a" && -f "$out/lib/libssl.a" ]]; then
  say "   built before ($out/lib)"
else
  rm -rf -- "$b" "$out"; mkdir -p "$b" "$out"
  # Built outside the source tree; the compiler is named whole (posix threads), not through a cross prefix.
  (cd "$b" && run_logged openssl-configure env CC="$TRIPLE-gcc-posix" AR="$TRIPLE-ar" RANLIB="$TRIPLE-ranlib" \
     RC="$TRIPLE-windres" perl "$SSL_DIR/Configure" "${CONFIGURE_OPTIONS[@]}" --prefix="$out" --openssldir="$out/ssl")
  run_logged openssl-build make -C "$b" -j"$JOBS" build_libs
  run_logged openssl-install make -C "$b" install_dev
  stamp_set openssl "$BUILD_KEY"
fi

# ---------------------------------------------------------------------------------------------------
step "install into $PREFIX"
mkdir -p "$PREFIX/lib" "$PREFIX/include"
install -m 644 "$out/lib/libssl.a" "$out/lib/libcrypto.a" "$PREFIX/lib/"
rm -rf -- "$PREFIX/include/openssl"
cp -R "$out/include/openssl" "$PREFIX/include/openssl"

# ---------------------------------------------------------------------------------------------------
step "check: a static program with OpenSSL"
c="$WORK/build/check"
rm -rf -- "$c"; mkdir -p "$c"
cat >"$c/check.c" <<'C'
#include <openssl/ssl.h>
int main(void)
{
    SSL_CTX *ctx = SSL_CTX_new(TLS_client_method());
    const int ok = ctx != NULL && OpenSSL_version_num() >= 0x30000000L;
    SSL_CTX_free(ctx);
    return ok ? 0 : 1;
}
C
run_logged openssl-check-link "$TRIPLE-gcc-posix" -O2 -I"$PREFIX/include" "$c/check.c" -o "$c/check.exe" -static \
  "$PREFIX/lib/libssl.a" "$PREFIX/lib/libcrypto.a" "${SYSTEM_LIBS[@]/#/-l}"
dlls=$(system_dlls_only "$c/check.exe")
say "   links statically; imports $dlls"

# ---------------------------------------------------------------------------------------------------
step "record the build"
{
  echo "# OpenSSL for 64-bit Windows (mingw-w64), static, built by tools/windows-qt/build-openssl-mingw.sh."
  echo "recipe-digest: $RECIPE_DIGEST"
  echo "source-$SSL_SOURCE: $SSL_VERSION"
  echo "compiler: $("$TRIPLE-gcc-posix" --version | sed -n 1p)"
  echo "configure: ${CONFIGURE_OPTIONS[*]}"
  echo "link-with: libssl.a libcrypto.a ${SYSTEM_LIBS[*]}"
  echo "built: $(date -u '+%Y-%m-%d %H:%M UTC'), $((SECONDS - START_SECONDS)) s in this run"
} >"$PREFIX/k-rondo-openssl.txt.part"
mv -f "$PREFIX/k-rondo-openssl.txt.part" "$PREFIX/k-rondo-openssl.txt"
CURRENT_STEP="done"
say "done in $((SECONDS - START_SECONDS)) s: $PREFIX/lib/libssl.a $PREFIX/lib/libcrypto.a ($(stat -c %s "$PREFIX/lib/libcrypto.a") bytes)"
