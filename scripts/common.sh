# Shared by ./run and ./test: install what a fresh Debian machine lacks, then
# configure and build into a build folder.
set -euo pipefail

FISCAL_PACKAGES=(
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  qt6-httpserver-dev qt6-websockets-dev libgl-dev
  libsqlite3-dev sqlite3 libssl-dev fonts-dejavu-core clang-format
  postgresql-15 postgresql-15-orafce libpq-dev
  xvfb xauth poppler-utils
)

fiscal_install_deps() {
  local missing=()
  for p in "${FISCAL_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

# fiscal_build BUILD_DIR [cmake args...]
fiscal_build() {
  local dir="$1"; shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j2
}
