#!/usr/bin/env bash
# Builds the sysroot of the ARM cross-build: the ARM packages of the
# engine's dependencies and of everything they need, downloaded with
# apt-get download and unpacked side by side.
#   bash tools/arm_sysroot.sh DIR [ARCH]
# DIR/sysroot gets the unpacked packages, DIR/debs keeps the downloads for
# the next run and DIR/apt the package lists of ARCH (default armel). The
# ARM development packages cannot be installed beside the machine's own
# (several are not multi-arch), so apt runs here with lists and a package
# state of its own and the machine's apt set-up is never touched.
set -euo pipefail

DIR=${1:?usage: arm_sysroot.sh DIR [ARCH]}
ARCH=${2:-armel}
mkdir -p "$DIR"
DIR=$(cd "$DIR" && pwd)
SYSROOT=$DIR/sysroot
APT=$DIR/apt
DEBS=$DIR/debs

# What the engine, its tests and its benchmarks link, and coreutils for
# stdbuf's preload library: the window tests start the engine through
# stdbuf, whose library the emulator then finds in the sysroot.
PACKAGES=(libc6-dev libstdc++-12-dev
  liblua5.1-0-dev libsdl1.2-dev libpng-dev zlib1g-dev
  libguichan-dev libtolua++5.1-dev libgtest-dev libbenchmark-dev coreutils)
# In the closure but never linked or loaded by the engine's programs: the
# interpreters, the 3D drivers and their compiler (SDL only needs libGL to
# link), and what only they need.
SKIP='^(python3.*|libpython3.*|libllvm[0-9]+|libgl1-mesa-dri|libz3-.*|libicu[0-9]+|libxml2|libsensors.*|dpkg|tar|install-info|perl.*|libperl.*|libglib2.0-bin|libglib2.0-dev-bin|pkgconf-bin|pkgconf|pkg-config|shared-mime-info|xdg-user-dirs|dbus|ncurses-bin|media-types|readline-common|libtirpc-common|krb5-locales)$'

stamp="$ARCH ${PACKAGES[*]} $SKIP"
if [ -f "$SYSROOT/.done" ] && [ "$(cat "$SYSROOT/.done")" = "$stamp" ]; then
  exit 0
fi

mkdir -p "$APT/lists/partial" "$APT/cache/archives/partial" "$APT/etc/sources.list.d" \
  "$APT/etc/preferences.d" "$DEBS"
: >"$APT/status"
# The machine's own Debian release and mirror, for ARCH.
. /etc/os-release
KEYRING=/usr/share/keyrings/debian-archive-keyring.gpg
cat >"$APT/etc/sources.list" <<EOF
deb [arch=$ARCH signed-by=$KEYRING] http://deb.debian.org/debian $VERSION_CODENAME main
deb [arch=$ARCH signed-by=$KEYRING] http://deb.debian.org/debian $VERSION_CODENAME-updates main
deb [arch=$ARCH signed-by=$KEYRING] http://deb.debian.org/debian-security $VERSION_CODENAME-security main
EOF
OPTS=(-o "APT::Architecture=$ARCH" -o "APT::Architectures=$ARCH"
  -o "Dir::State=$APT" -o "Dir::State::Lists=$APT/lists" -o "Dir::State::status=$APT/status"
  -o "Dir::Cache=$APT/cache" -o "Dir::Etc::SourceList=$APT/etc/sources.list"
  -o "Dir::Etc::SourceParts=$APT/etc/sources.list.d" -o "Dir::Etc::Preferences=$APT/etc/preferences"
  -o "Dir::Etc::PreferencesParts=$APT/etc/preferences.d" -o "Debug::NoLocking=1" -o "APT::Sandbox::User=root")

echo "ARM sysroot ($ARCH): package lists"
apt-get "${OPTS[@]}" -qq update
# The closure as apt would install it on an empty ARM system.
mapfile -t closure < <(apt-get "${OPTS[@]}" install -s --no-install-recommends "${PACKAGES[@]}" |
  awk '/^Inst /{print $2}' | grep -Ev "$SKIP")
echo "ARM sysroot ($ARCH): ${#closure[@]} packages"
(cd "$DEBS" && apt-get "${OPTS[@]}" -qq download "${closure[@]/%/:$ARCH}")

rm -rf "$SYSROOT"
mkdir -p "$SYSROOT"
for p in "${closure[@]}"; do
  deb=$(find "$DEBS" -maxdepth 1 \( -name "${p}_*_$ARCH.deb" -o -name "${p}_*_all.deb" \) |
    sort -V | tail -1)
  [ -n "$deb" ] || { echo "arm_sysroot.sh: no download of $p" >&2; exit 1; }
  dpkg-deb -x "$deb" "$SYSROOT"
done
# Debian's packages still put some libraries in /lib, the system merges
# /lib into /usr/lib: do the same so both paths name one folder.
if [ -d "$SYSROOT/lib" ] && [ ! -L "$SYSROOT/lib" ]; then
  cp -a "$SYSROOT/lib/." "$SYSROOT/usr/lib/"
  rm -rf "$SYSROOT/lib"
  ln -s usr/lib "$SYSROOT/lib"
fi
# Absolute links (libfoo.so -> /lib/...) are made relative to the sysroot.
find "$SYSROOT" -type l -lname '/*' | while read -r link; do
  target=$(readlink "$link")
  ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$SYSROOT$target")" "$link"
done
echo "$stamp" >"$SYSROOT/.done"
echo "ARM sysroot ($ARCH): $SYSROOT"
