# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by scripts/run and scripts/test: the Debian packages Tavrin needs and how to get them.
# Source this file; call ensure_packages with the list you need.

# What the program needs to build and to run as it is meant to: natively on Wayland (qt6-wayland),
# with Qt's own texts in Japanese (qt6-translations-l10n) and with the alarm sound (libcanberra).
TAVRIN_BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-svg-dev libgl-dev
  libcanberra-dev libxcb1-dev fonts-ipafont-gothic qt6-wayland qt6-translations-l10n)
# What the program needs at run time besides its libraries: the alarm sound's theme.
TAVRIN_RUNTIME_PACKAGES=(sound-theme-freedesktop)
# locales: the Japanese locale's sources, which the tests' second run builds with localedef.
TAVRIN_TEST_PACKAGES=(libgtest-dev libgmock-dev clang libclang-rt-14-dev xvfb xauth xdotool x11-utils
  dbus-daemon at-spi2-core libglib2.0-bin imagemagick weston locales)
# The alarm through the desktop's sound server (PulseAudio, or PipeWire's PulseAudio service), so
# that its event volume and mute apply; libcanberra falls back to ALSA without it. The tests of
# the alarm run a private PulseAudio server with a null sink.
TAVRIN_RUNTIME_PACKAGES+=(libcanberra-pulse)
TAVRIN_TEST_PACKAGES+=(pulseaudio pulseaudio-utils)
# scripts/package: the Debian package and its checks (man-db: the manual pages formatted).
TAVRIN_PACKAGE_PACKAGES=(debhelper dpkg-dev fakeroot lintian appstream desktop-file-utils man-db)

ensure_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    dpkg -s "$pkg" >/dev/null 2>&1 || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "Installing missing packages: ${missing[*]}"
  # Another install may hold the package manager's lock (a desktop's updater, a second build):
  # wait for it instead of failing at once.
  local lock=(-o DPkg::Lock::Timeout=600)
  "${sudo[@]}" apt-get "${lock[@]}" update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${lock[@]}" install -y --no-install-recommends \
    "${missing[@]}"
}

# configure_and_build DIR [cmake options...]
configure_and_build() {
  local dir=$1
  shift
  cmake -S "$TAVRIN_ROOT" -B "$dir" -G Ninja "$@"
  cmake --build "$dir" --parallel "$(nproc)"
}
