# Shared by the scripts: package installation and the configure-and-build step.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="$(nproc)"

# The Debian packages every build needs.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config zlib1g-dev libpng-dev libjpeg62-turbo-dev
  libfreetype-dev libfontconfig-dev libsndfile1-dev libgtest-dev libbenchmark-dev fonts-liberation)

# Installs the named packages that are missing; apt-get runs only when something is.
ensure_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "== installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# configure_and_build DIR [cmake args...] [--targets target...]: builds everything unless targets
# are named.
configure_and_build() {
  local dir="$1"; shift
  local args=() targets=()
  while [ $# -gt 0 ]; do
    if [ "$1" = --targets ]; then shift; targets=("$@"); break; fi
    args+=("$1"); shift
  done
  cmake -S "$ROOT" -B "$dir" -G Ninja -DWARNINGS_AS_ERRORS=ON "${args[@]}" >/dev/null
  cmake --build "$dir" -j "$JOBS" ${targets[@]+--target "${targets[@]}"}
}

# Some libraries are built from Debian's own sources (for another target, or instrumented); that
# needs the source indexes, enabled once.
enable_source_indexes() {
  local list=/etc/apt/sources.list.d/debian.sources
  if [ -f "$list" ] && ! grep -q '^Types:.*deb-src' "$list"; then
    sed -i 's/^Types: deb$/Types: deb deb-src/' "$list"
  fi
  apt-get -o DPkg::Lock::Timeout=600 update -qq
}

# fetch_source PACKAGE [FALLBACK]: unpacks into the current directory
fetch_source() {
  local pkg="$1" fallback="${2:-}"
  if ! apt-get source -qq "$pkg" >"source-$pkg.log" 2>&1; then
    [ -n "$fallback" ] || { cat "source-$pkg.log"; return 1; }
    # The newest security upload's files are sometimes missing from the mirror.
    apt-get source -qq "$fallback" >"source-$pkg.log" 2>&1 || { cat "source-$pkg.log"; return 1; }
  fi
}

# fetched_source_dir DIR NAME: the folder apt-get source unpacked NAME-<version> into, inside DIR.
fetched_source_dir() { find "$1" -maxdepth 1 -type d -name "$2-*" | head -1; }

# cached_prefix PREFIX LABEL: the libraries a script builds from source into PREFIX are kept there
# between runs. The calling script defines deps_key (prints what the build depends on) and
# build_deps (builds into PREFIX); build_deps runs only when the key has changed since the last build.
cached_prefix() {
  local prefix="$1" label="$2" started=$SECONDS
  if [ -f "$prefix/.stamp" ] && [ "$(cat "$prefix/.stamp")" = "$(deps_key)" ]; then
    echo "== $label: cached in $prefix"
    return
  fi
  rm -rf "$prefix"
  mkdir -p "$prefix"
  build_deps
  deps_key >"$prefix/.stamp"
  echo "== $label built into $prefix in $((SECONDS - started)) s"
}

# install_from_source SOURCE_DIR BUILD_DIR PREFIX [cmake args...]: a release build installed into
# PREFIX; the log is shown only when a step fails.
install_from_source() {
  local src="$1" build="$2" prefix="$3"; shift 3
  cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" \
    >"$build.log" 2>&1 || { cat "$build.log"; return 1; }
  cmake --build "$build" -j "$JOBS" >>"$build.log" 2>&1 && cmake --install "$build" >>"$build.log" 2>&1 ||
    { tail -40 "$build.log"; return 1; }
}
