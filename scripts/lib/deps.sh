# Sourced by scripts/run and scripts/test: installs from Debian's packages whatever is missing,
# so that nothing relies on packages installed by hand.
brv_packages=(
  cmake make g++ zlib1g-dev googletest ccache    # native core, tests and tools
  libisal-dev libssl-dev                         # ISA-L's deflate and inflate, OpenSSL's SHA-256
  g++-mingw-w64-x86-64 bzip2 xz-utils nasm       # the Windows cross build (zlib and ISA-L from their sources)
  wine wine64 xvfb x11-apps xdotool imagemagick  # running and looking at the program
  tmux                                           # a terminal for the command line's Ctrl+C test
  zip unzip p7zip-full python3                   # reference tools the archive tests compare with
  pigz time restic isal                          # bench/run's references (igzip) and its measuring
  clang libclang-rt-14-dev                       # the archive reader's fuzzer
)

brv_deps_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

brv_install_deps() {
  local missing=()
  local p
  for p in "${brv_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
  brv_fetch_source zlib1g-dev zlib && brv_fetch_source libisal-dev isal
}

# The sources of a library, from the Debian source package of the version that the native build
# links, for the Windows build to compile (cmake/ZlibFromSource.cmake and cmake/IsalFromSource.cmake
# say why). apt checks every file it fetches against the archive's signed index. Unpacked once
# into build/deps/NAME.
brv_fetch_source() {
  local package="$1" name="$2"
  local dest="$brv_deps_root/build/deps/$name"
  [ -f "$dest/.brv-ready" ] && return 0
  local source version origin
  read -r source version < <(dpkg-query -W -f='${source:Package} ${source:Version}\n' "$package") || return 1
  # The mirror and suite the installed package came from, as a deb-src line for apt alone.
  origin="$(apt-cache policy "$package" | awk -v v="$version" '
      NF == 3 && $1 == "***" { mine = ($2 == v) } NF == 2 { mine = ($1 == v) }
      mine && $2 ~ /^https?:/ && / Packages$/ { split($3, s, "/"); print $2, s[1], s[2]; exit }')"
  [ -n "$origin" ] || { echo "cannot tell where $package $version came from" >&2; return 1; }
  local work="$dest.tmp"
  rm -rf "$work" && mkdir -p "$work/lists/partial" "$work/fetched" "$work/src" || return 1
  echo "deb-src $origin" > "$work/sources.list"
  local apt=(-o Dir::Etc::sourcelist="$work/sources.list" -o Dir::Etc::sourceparts=- -o Dir::State::Lists="$work/lists")
  apt-get "${apt[@]}" -qq update >/dev/null || { echo "cannot read the source index of $origin" >&2; return 1; }
  (cd "$work/fetched" && apt-get "${apt[@]}" -qq source --download-only "$source=$version" >/dev/null 2>&1) ||
    { echo "cannot fetch Debian's source package $source $version" >&2; return 1; }
  tar -xf "$work"/fetched/*.orig.tar.* -C "$work/src" --strip-components=1 || return 1
  rm -rf "$dest" && mv "$work/src" "$dest" && rm -rf "$work" && touch "$dest/.brv-ready"
}
