# Helpers shared by build-libpq-mingw.sh and build-qpsql-mingw.sh (sourced, not run).
# The sourcing script sets ME (its name) and WORK (its work folder) first.
#
#   say / die / step                 messages; die stops with an error naming the current step
#   run_logged NAME CMD...           runs CMD under nice with its output in WORK/logs/NAME.log; on failure
#                                    shows the end of that log and stops
#   stamp_ok NAME KEY / stamp_set NAME KEY
#                                    WORK/stamps/NAME holds KEY once a step has finished with that KEY
#   ensure_packages PKG...           installs with apt-get the packages dpkg does not list as installed
#   ensure_deb_src PKG               makes sure apt knows the source package PKG (deb-src entries)
#   system_dlls_only EXE             the DLLs EXE imports, one line; stops when one of them is not Windows' own
#   fetch_source PKG WANTED SERIES   apt-get source of PKG into WORK/src: WANTED if the archive has it,
#                                    else the newest available version matching the shell pattern SERIES;
#                                    sets SRC_VERSION and SRC_DIR
# shellcheck shell=bash

readonly TRIPLE=x86_64-w64-mingw32
CURRENT_STEP="start"

say() { printf '%s [%s] %s\n' "$ME" "$(date +%H:%M:%S)" "$*"; }
die() { printf '%s: error in step "%s": %s\n' "$ME" "$CURRENT_STEP" "$*" >&2; exit 1; }
on_error() {
  local rc=$? line=$1 cmd=$2
  printf '%s: FAILED (exit %s) in step "%s", line %s: %s\n' "$ME" "$rc" "$CURRENT_STEP" "$line" "$cmd" >&2
}
trap 'on_error "$LINENO" "$BASH_COMMAND"' ERR
step() { CURRENT_STEP=$1; say "== $1"; }

run_logged() {
  local name=$1; shift
  local log="$WORK/logs/$name.log"
  mkdir -p "$WORK/logs"
  : >"$log"
  say "   $name (log: $log)"
  if ! nice -n 19 "$@" >>"$log" 2>&1; then
    printf '%s: "%s" failed in step "%s"; last lines of %s:\n' "$ME" "$name" "$CURRENT_STEP" "$log" >&2
    # Compiler command lines run long: each line is cut, the error messages stay readable.
    tail -n 40 "$log" | cut -c1-500 >&2
    trap - ERR
    exit 1
  fi
}

stamp_ok() { [[ -f "$WORK/stamps/$1" && "$(cat "$WORK/stamps/$1")" == "$2" ]]; }
stamp_set() { mkdir -p "$WORK/stamps"; printf '%s\n' "$2" >"$WORK/stamps/$1"; }

upstream_of() { local v=${1#*:}; printf '%s\n' "${v%-*}"; }   # 15.18-0+deb12u1 -> 15.18

installed() { [[ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null || true)" == installed ]]; }

as_root() {
  if [[ $(id -u) -eq 0 ]]; then
    "$@"
  elif command -v sudo >/dev/null; then
    sudo "$@"
  else
    die "need root (or sudo) for: $*"
  fi
}

ensure_packages() {
  local missing=() p
  for p in "$@"; do installed "$p" || missing+=("$p"); done
  ((${#missing[@]})) || return 0
  say "   installing: ${missing[*]}"
  mkdir -p "$WORK/logs"
  if ! as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" \
       >>"$WORK/logs/apt.log" 2>&1; then
    say "   apt-get install failed; apt-get update and one more try"
    as_root apt-get update >>"$WORK/logs/apt.log" 2>&1 || true
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" \
      >>"$WORK/logs/apt.log" 2>&1 \
      || { tail -n 20 "$WORK/logs/apt.log" >&2; die "apt-get install of ${missing[*]} failed (log: $WORK/logs/apt.log)"; }
  fi
  for p in "${missing[@]}"; do installed "$p" || die "package $p is still not installed after apt-get install"; done
}

# Source indexes are separate from binary ones: without a deb-src entry, or before apt-get update has
# fetched them, apt knows no source package. The Qt recipe (build-qt-mingw.sh) adds the entries when
# there are none; here an apt-get update is tried, then the failure is explained.
ensure_deb_src() {
  local pkg=$1
  # "grep -c ... >/dev/null" reads all its input: the writer never dies of SIGPIPE under pipefail.
  apt-cache showsrc "$pkg" 2>/dev/null | grep -c '^Version:' >/dev/null && return 0
  say "   apt-get update (apt knows no source package $pkg yet)"
  mkdir -p "$WORK/logs"
  as_root apt-get update >>"$WORK/logs/apt.log" 2>&1 \
    || { tail -n 20 "$WORK/logs/apt.log" >&2; die "apt-get update failed (log: $WORK/logs/apt.log)"; }
  apt-cache showsrc "$pkg" 2>/dev/null | grep -c '^Version:' >/dev/null \
    || die "apt knows no source package $pkg: add a deb-src entry for bookworm (build-qt-mingw.sh adds them when there are none) and run apt-get update"
}

# An index may list a version whose files the mirror no longer serves: the next candidate is tried.
fetch_source() {
  local pkg=$1 wanted=$2 series=$3 v
  ensure_deb_src "$pkg"
  local available=() candidates=()
  mapfile -t available < <(apt-cache showsrc "$pkg" 2>/dev/null \
    | awk '$1 == "Package:" { p = $2 } $1 == "Version:" && p == "'"$pkg"'" { print $2 }' | sort -u)
  [[ " ${available[*]} " == *" $wanted "* ]] && candidates+=("$wanted")
  while read -r v; do
    # shellcheck disable=SC2053  # SERIES is a pattern
    [[ -n "$v" && "$v" != "$wanted" && "$v" == $series ]] && candidates+=("$v")
  done < <(printf '%s\n' "${available[@]}" | sort -r -V)
  ((${#candidates[@]})) \
    || die "no source of $pkg matching $series in apt's indexes (available: ${available[*]:-none})"
  mkdir -p "$WORK/src"
  for v in "${candidates[@]}"; do
    SRC_VERSION=$v
    SRC_DIR="$WORK/src/$pkg-$(upstream_of "$v")"
    if stamp_ok "source-$pkg" "$v" && [[ -d "$SRC_DIR" ]]; then
      say "   $pkg $v: fetched before ($SRC_DIR)"
      return 0
    fi
    rm -rf -- "$SRC_DIR"
    (cd "$WORK/src" && rm -f -- "${pkg}"_*)
    say "   apt-get source $pkg=$v"
    # dpkg-source unpacks and applies Debian's own patches.
    if (cd "$WORK/src" && nice -n 19 apt-get source --only-source "$pkg=$v" >"$WORK/logs/fetch-$pkg.log" 2>&1) \
       && [[ -d "$SRC_DIR" ]]; then
      [[ "$v" == "$wanted" ]] || say "   WARNING: $pkg $wanted is not in the archive; using $v"
      stamp_set "source-$pkg" "$v"
      return 0
    fi
    say "   $pkg $v could not be fetched ($(grep -m1 '^E:' "$WORK/logs/fetch-$pkg.log" || echo "see $WORK/logs/fetch-$pkg.log"))"
  done
  tail -n 20 "$WORK/logs/fetch-$pkg.log" >&2
  die "apt-get source $pkg failed for every candidate version: ${candidates[*]}"
}

# Windows' own DLLs are told from the ones a build could drag in (the compiler's runtime, Qt, libpq,
# their libraries): those are named lib*.dll or Qt6*.dll, or after a library they wrap.
system_dlls_only() {
  local exe=$1 d dlls
  dlls=$("$TRIPLE-objdump" -p "$exe" | awk '/DLL Name:/ { print tolower($3) }' | sort -u | tr '\n' ' ')
  [[ -n "$dlls" ]] || die "objdump lists no imported DLL in $exe"
  for d in $dlls; do
    case $d in
      lib* | qt* | *gcc* | *stdc++* | *pthread* | *pq* | *ssl* | *crypto* | *sqlite* | *tiff* | zlib* | *icu*)
        die "$exe imports $d, which is not a Windows system DLL (all imports: $dlls)" ;;
    esac
  done
  printf '%s\n' "${dlls% }"
}
