# Helpers shared by the scripts in scripts/ and the recipes in tools/windows-qt/ (sourced, not run).
# The sourcing script sets ME (its name) first; the recipes also set WORK (their work folder).
#
#   recipe_arguments WHAT NAME "$@"  a recipe's argument (PREFIX) and environment (WORK, JOBS), checked
#   say / die / step                 messages; die stops with an error naming the current step; step also
#                                    times the steps, and step_times lists those times
#   run_logged NAME CMD...           runs CMD under nice with its output in WORK/logs/NAME.log; on failure
#                                    shows the end of that log and stops
#   stamp_ok NAME KEY / stamp_set NAME KEY
#                                    WORK/stamps/NAME holds KEY once a step has finished with that KEY
#   as_root CMD...                   runs CMD as root (sudo when not root)
#   ensure_packages PKG...           installs with apt-get the packages dpkg does not list as installed
#   ensure_deb_src PKG               makes sure apt knows the source package PKG: adds deb-src entries for
#                                    bookworm when there are none, and fetches the source indexes
#   fetch_source PKG WANTED SERIES [PREPARE]
#                                    apt-get source of PKG into WORK/src: WANTED if the archive has it (""
#                                    for the newest), else the newest available version matching the shell
#                                    pattern SERIES; PREPARE (a function) gets the unpacked tree before it is
#                                    moved into place; sets SRC_VERSION and SRC_DIR
#   system_dlls_only EXE             the DLLs EXE imports, one line; stops when one of them is not Windows' own
#   list_skips DIR                   the test functions that QtTest reports in DIR/*.txt skipped, with their
#                                    reasons: those for the other catalog engine apart from those that could not
#                                    run here; under CI (CI=true, as root) any of the latter fails
#   start_display GEOMETRY           Xvfb on a free display and openbox on it; exports DISPLAY
#   stop_display                     ends what start_display started
# shellcheck shell=bash

readonly TRIPLE=x86_64-w64-mingw32
CURRENT_STEP="start"
STEP_START=$SECONDS
STEP_TIMES=()

say() { printf '%s [%s] %s\n' "$ME" "$(date +%H:%M:%S)" "$*"; }
die() { printf '%s: error in step "%s": %s\n' "$ME" "$CURRENT_STEP" "$*" >&2; exit 1; }
on_error() {
  local rc=$? line=$1 cmd=$2
  printf '%s: FAILED (exit %s) in step "%s", line %s: %s\n' "$ME" "$rc" "$CURRENT_STEP" "$line" "$cmd" >&2
}
trap 'on_error "$LINENO" "$BASH_COMMAND"' ERR

# "step NAME" ends the step before it; "step ''" ends the last one.
step() {
  if [[ "$CURRENT_STEP" != start && -n "$CURRENT_STEP" ]]; then
    STEP_TIMES+=("$(printf '%-44s %5d s' "$CURRENT_STEP" $((SECONDS - STEP_START)))")
  fi
  CURRENT_STEP=$1 STEP_START=$SECONDS
  if [[ -n "$1" ]]; then say "== $1"; fi
}
step_times() {
  ((${#STEP_TIMES[@]})) || return 0
  echo "$ME: step times"
  printf '  %s\n' "${STEP_TIMES[@]}"
}

# The recipes' common start: one argument, the prefix (anything else prints the script's header comment and
# its usage); WORK defaults to ~/.cache/k-rondo/src/NAME, JOBS to the number of cores.
recipe_arguments() {
  local what=$1 work_name=$2
  shift 2
  if [[ $# -ne 1 || -z "$1" || "$1" == -* ]]; then
    awk 'NR > 1 && !/^#/ { exit } NR > 1 { sub(/^# ?/, ""); print }' "$0" >&2
    printf '%s: usage: %s %s\n' "$ME" "$ME" "$what" >&2
    exit 2
  fi
  PREFIX=$(realpath -m -- "$1")
  WORK=$(realpath -m -- "${WORK:-${XDG_CACHE_HOME:-$HOME/.cache}/k-rondo/src/$work_name}")
  JOBS=${JOBS:-$(nproc)}
  [[ "$JOBS" =~ ^[1-9][0-9]*$ ]] || die "JOBS must be a positive number, not '$JOBS'"
  case "$PREFIX" in
    "$WORK" | "$WORK"/*) die "PREFIX ($PREFIX) must not lie inside the work folder ($WORK)" ;;
    / | /usr | /usr/*) die "PREFIX ($PREFIX) must be a folder of its own, not a system folder" ;;
  esac
}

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

# A stamp is written whole or not at all as far as stamp_ok is concerned: a cut write holds another key.
stamp_ok() { [[ -f "$WORK/stamps/$1" && "$(cat "$WORK/stamps/$1")" == "$2" ]]; }
stamp_set() { mkdir -p "$WORK/stamps"; printf '%s\n' "$2" >"$WORK/stamps/$1"; }
stamp_clear() { rm -f -- "$WORK/stamps/$1"; }

upstream_of() { local v=${1#*:}; printf '%s\n' "${v%-*}"; }   # 15.18-0+deb12u1 -> 15.18

# In pipelines, "grep -c ... >/dev/null" tests for a match: unlike grep -q it reads all its input, so
# the writer never dies of SIGPIPE (which pipefail would turn into a failure).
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

apt_log() { mkdir -p "$WORK/logs" && printf '%s\n' "$WORK/logs/apt.log"; }

ensure_packages() {
  local missing=() p log
  for p in "$@"; do installed "$p" || missing+=("$p"); done
  ((${#missing[@]})) || return 0
  say "   installing: ${missing[*]}"
  log=$(apt_log)
  if ! as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" \
       >>"$log" 2>&1; then
    say "   apt-get install failed; apt-get update and one more try"
    as_root apt-get update >>"$log" 2>&1 || true
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" \
      >>"$log" 2>&1 \
      || { tail -n 20 "$log" >&2; die "apt-get install of ${missing[*]} failed (log: $log)"; }
  fi
  for p in "${missing[@]}"; do installed "$p" || die "package $p is still not installed after apt-get install"; done
}

# Source indexes configured for bookworm (--no-release-info: whether or not downloaded yet).
have_deb_src() {
  apt-get indextargets --no-release-info --format '$(RELEASE)' 'Created-By: Sources' 2>/dev/null \
    | grep -c '^bookworm' >/dev/null
}

# Mirrors each bookworm "deb" entry as "deb-src" (same mirrors, suites, components and keys) into the
# source-list folder apt's configuration names, so that APT_CONFIG can point the whole thing elsewhere.
# Each file is written beside its final name and renamed: apt never reads half of one.
add_deb_src() {
  local list parts deb822 oneline f
  eval "$(apt-config shell list Dir::Etc::sourcelist/f parts Dir::Etc::sourceparts/d)"
  parts=${parts%/}
  deb822=$(mktemp) oneline=$(mktemp)
  for f in "$parts"/*.sources; do
    [[ -f "$f" ]] || continue
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Suites:[^\n]*bookworm/ && /(^|\n)Types:[ \t]*deb([ \t]|$|\n)/ && !/(^|\n)Enabled:[ \t]*no/ {
           sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f" >>"$deb822"
  done
  for f in "$list" "$parts"/*.list; do
    [[ -f "$f" ]] || continue
    { grep -E '^[[:space:]]*deb[[:space:]].*[[:space:]]bookworm' "$f" || true; } \
      | sed -E 's/^[[:space:]]*deb[[:space:]]/deb-src /' >>"$oneline"
  done
  [[ -s "$deb822" || -s "$oneline" ]] \
    || { rm -f "$deb822" "$oneline"; die "no 'deb' entry for bookworm in $list or $parts to mirror as deb-src; add a deb-src line for bookworm by hand"; }
  if [[ -s "$deb822" ]]; then
    as_root install -m 644 "$deb822" "$parts/k-rondo-deb-src.sources.part"
    as_root mv -f "$parts/k-rondo-deb-src.sources.part" "$parts/k-rondo-deb-src.sources"
    say "   wrote $parts/k-rondo-deb-src.sources"
  fi
  if [[ -s "$oneline" ]]; then
    as_root install -m 644 "$oneline" "$parts/k-rondo-deb-src.list.part"
    as_root mv -f "$parts/k-rondo-deb-src.list.part" "$parts/k-rondo-deb-src.list"
    say "   wrote $parts/k-rondo-deb-src.list"
  fi
  rm -f "$deb822" "$oneline"
}

knows_source() { apt-cache showsrc "$1" 2>/dev/null | grep -c '^Version:' >/dev/null; }

# Source indexes are separate from binary ones: apt knows a source package only with a deb-src entry and
# after apt-get update has fetched its index. A new machine has neither.
ensure_deb_src() {
  local pkg=$1 log
  knows_source "$pkg" && return 0
  if ! have_deb_src; then
    say "   no deb-src entry for bookworm: adding them"
    add_deb_src
    have_deb_src || die "apt still lists no bookworm source index after adding the deb-src entries"
  fi
  say "   apt-get update (apt knows no source package $pkg yet)"
  log=$(apt_log)
  as_root apt-get update >>"$log" 2>&1 || { tail -n 20 "$log" >&2; die "apt-get update failed (log: $log)"; }
  knows_source "$pkg" || die "apt-get update succeeded but apt knows no source package $pkg"
}

# The versions to try, best first: WANTED when the archive has it, then the others matching SERIES, newest
# first.
source_candidates() {
  local pkg=$1 wanted=$2 series=$3 v available=()
  mapfile -t available < <(apt-cache showsrc "$pkg" 2>/dev/null \
    | awk '$1 == "Package:" { p = $2 } $1 == "Version:" && p == "'"$pkg"'" { print $2 }' | sort -u)
  if [[ -n "$wanted" && " ${available[*]} " == *" $wanted "* ]]; then printf '%s\n' "$wanted"; fi
  while read -r v; do
    # shellcheck disable=SC2053  # SERIES is a pattern
    [[ -n "$v" && "$v" != "$wanted" && "$v" == $series ]] && printf '%s\n' "$v"
  done < <(printf '%s\n' "${available[@]}" | sort -r -V)
  ((${#available[@]})) || die "apt lists no version of the source package $pkg"
}

# apt-get source downloads and unpacks into a fresh temporary folder; the tree is moved into place only
# when it is complete (and PREPARE has run on it), its stamp written last. A run stopped at any point
# leaves at most a temporary folder, which the next run removes, and never a tree that counts as fetched.
fetch_one_source() {
  local pkg=$1 v=$2 prepare=$3 key=$4 tmp tree
  tree=$(basename "$SRC_DIR")
  tmp=$(mktemp -d "$WORK/src/.fetch-$pkg.XXXXXX")
  say "   apt-get source $pkg=$v"
  # dpkg-source unpacks and applies Debian's own patches.
  if ! (cd "$tmp" && nice -n 19 apt-get source --only-source "$pkg=$v" >"$WORK/logs/fetch-$pkg.log" 2>&1) \
     || [[ ! -d "$tmp/$tree" ]]; then
    say "   $pkg $v could not be fetched ($(grep -m1 '^E:' "$WORK/logs/fetch-$pkg.log" || echo "see $WORK/logs/fetch-$pkg.log"))"
    rm -rf -- "$tmp"
    return 1
  fi
  if [[ -n "$prepare" ]]; then "$prepare" "$tmp/$tree" "$v"; fi
  stamp_clear "source-$pkg"
  rm -rf -- "$SRC_DIR"
  mv -- "$tmp/$tree" "$SRC_DIR"
  rm -rf -- "$tmp"
  stamp_set "source-$pkg" "$key"
}

fetch_source() {
  local pkg=$1 wanted=$2 series=$3 prepare=${4:-} v key candidates=()
  ensure_deb_src "$pkg"
  mapfile -t candidates < <(source_candidates "$pkg" "$wanted" "$series")
  ((${#candidates[@]})) || die "no source of $pkg matching $series in apt's indexes"
  mkdir -p "$WORK/src" "$WORK/logs"
  # What a stopped run left: temporary folders, and downloads or half-unpacked trees beside the sources.
  rm -rf -- "$WORK/src/.fetch-$pkg".* "$WORK/src/${pkg}"_*
  for v in "${candidates[@]}"; do
    SRC_VERSION=$v
    SRC_DIR="$WORK/src/$pkg-$(upstream_of "$v")"
    key="$v${prepare:+ $prepare ${RECIPE_DIGEST:-}}"
    if stamp_ok "source-$pkg" "$key" && [[ -d "$SRC_DIR" ]]; then
      say "   $pkg $v: fetched before ($SRC_DIR)"
      return 0
    fi
    if fetch_one_source "$pkg" "$v" "$prepare" "$key"; then
      [[ -z "$wanted" || "$v" == "$wanted" ]] || say "   WARNING: $pkg $wanted is not in the archive; using $v"
      return 0
    fi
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

# A desktop for programs under test: Xvfb picks a free display itself (-displayfd), openbox manages it.
# Both are waited for: Xvfb until it names its display, openbox until it announces itself on the root window.
DISPLAY_PIDS=()
start_display() {
  local geometry=$1 fifo_dir number="" _
  fifo_dir=$(mktemp -d)
  exec {display_fd}>"$fifo_dir/display"
  Xvfb -displayfd "$display_fd" -screen 0 "$geometry" -nolisten tcp >/dev/null 2>&1 &
  DISPLAY_PIDS+=($!)
  exec {display_fd}>&-
  for _ in $(seq 200); do
    number=$(head -n1 "$fifo_dir/display" 2>/dev/null || true)
    [[ -n "$number" ]] && break
    kill -0 "${DISPLAY_PIDS[-1]}" 2>/dev/null || break
    sleep 0.1
  done
  rm -rf -- "$fifo_dir"
  [[ -n "$number" ]] || die "Xvfb did not start (no display number within 20 s)"
  export DISPLAY=":$number"
  openbox >/dev/null 2>&1 &
  DISPLAY_PIDS+=($!)
  for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -c 'window id' >/dev/null && return 0
    kill -0 "${DISPLAY_PIDS[-1]}" 2>/dev/null || break
    sleep 0.1
  done
  die "openbox did not start on $DISPLAY within 20 s"
}
stop_display() {
  local p
  for p in "${DISPLAY_PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  DISPLAY_PIDS=()
}

# QtTest's plain report says "SKIP   : Class::function(row) reason"; tests/support/Skips.h starts a reason
# with "file only:" or "server only:" for a check of the other engine, and with "missing here:" otherwise.
list_skips() {
  local dir=$1 engine missing
  engine=$(grep -H '^SKIP   : ' "$dir"/*.txt 2>/dev/null | grep -E '\) (file|server) only: ' || true)
  missing=$(grep -H '^SKIP   : ' "$dir"/*.txt 2>/dev/null | grep -vE '\) (file|server) only: ' || true)
  format_skips() { sed -E 's|^.*/([^/]*)\.txt:SKIP   : |  \1  |'; }
  echo "Skipped for the other catalog engine: $(grep -c . <<<"$engine" || true)"
  [[ -z "$engine" ]] || format_skips <<<"$engine"
  echo "Skipped because something is missing here: $(grep -c . <<<"$missing" || true)"
  [[ -z "$missing" ]] && return 0
  format_skips <<<"$missing"
  if [[ "${CI:-}" == true && "$(id -u)" -eq 0 ]]; then
    echo "CI has every privilege and service: these tests must run." >&2
    return 1
  fi
}
