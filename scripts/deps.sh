# Installs the Debian packages the build needs when any is missing. Sourced by play and test.
kestrel_packages=(
  build-essential cmake ninja-build pkg-config ccache lld
  libbullet-dev librecast-dev libsdl2-dev libfreetype-dev libfribidi-dev libharfbuzz-dev
  libespeak-ng-dev espeak-ng-data libsqlite3-dev nlohmann-json3-dev libglm-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev libgles-dev libegl-dev libgl1-mesa-dri
  fonts-dejavu-core fonts-noto-core fonts-droid-fallback
)

# The 64-bit ARM cross-build (scripts/test --arm64): Debian's cross compilers, qemu-user to
# run the tests, and the arm64 build of every library the project links (with the espeak-ng
# voices and the Mesa drivers the tests load at run time). Installing them upgrades the host's
# libc6 to the version of libc6:arm64 when the two differ.
kestrel_arm64_packages=(
  g++-aarch64-linux-gnu qemu-user
  libbullet-dev:arm64 librecast-dev:arm64 libsdl2-dev:arm64 libfreetype-dev:arm64
  libfribidi-dev:arm64 libharfbuzz-dev:arm64 libespeak-ng-dev:arm64 espeak-ng-data:arm64
  libsqlite3-dev:arm64 libstb-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64
  libgles-dev:arm64 libegl-dev:arm64 libgl1-mesa-dri:arm64 libegl-mesa0:arm64
)

# Clones in other folders share one compiler cache.
export CCACHE_BASEDIR="${KESTREL_ROOT:-$(pwd)}"

kestrel_sudo() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# kestrel_install_missing <package>...
kestrel_install_missing() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    kestrel_sudo apt-get update -qq
    kestrel_sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# kestrel_add_architecture <debian-arch>: lets apt install that architecture's packages.
kestrel_add_architecture() {
  if [ "$(dpkg --print-architecture)" != "$1" ] &&
    ! dpkg --print-foreign-architectures | grep -qx "$1"; then
    echo "adding the package architecture $1"
    kestrel_sudo dpkg --add-architecture "$1"
  fi
}

# kestrel_configure <build-dir> [cmake args...]
kestrel_configure() {
  local dir=$1; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$KESTREL_ROOT" -B "$dir" -G Ninja "$@"
  else
    cmake "$dir" "$@" >/dev/null
  fi
}
