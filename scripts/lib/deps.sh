# Sourced by scripts/run and scripts/test: installs from Debian's packages whatever is missing,
# so that nothing relies on packages installed by hand.
brv_packages=(
  cmake make g++ zlib1g-dev googletest ccache    # native core, tests and tools
  g++-mingw-w64-x86-64 libz-mingw-w64-dev        # the Windows cross build
  wine wine64 xvfb x11-apps xdotool imagemagick  # running and looking at the program
  zip unzip p7zip-full python3                   # reference tools the archive tests compare with
  pigz time restic                               # bench/run's references and its measuring
  clang libclang-rt-14-dev                       # the archive reader's fuzzer
)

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
}
