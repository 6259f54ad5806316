# Installs the Debian packages the build needs when any is missing. Sourced by play and test.
kestrel_packages=(
  build-essential cmake ninja-build pkg-config ccache
  libbullet-dev librecast-dev libsdl2-dev libfreetype-dev libfribidi-dev libharfbuzz-dev
  libespeak-ng-dev espeak-ng-data libsqlite3-dev nlohmann-json3-dev libglm-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev libgles-dev libegl-dev libgl1-mesa-dri
  fonts-dejavu-core fonts-noto-core fonts-droid-fallback
)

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

# kestrel_configure <build-dir> [cmake args...]
kestrel_configure() {
  local dir=$1; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$KESTREL_ROOT" -B "$dir" -G Ninja "$@"
  else
    cmake "$dir" "$@" >/dev/null
  fi
}
