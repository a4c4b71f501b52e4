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
# The machine's own Debian release, for ARCH, from Debian's own mirror
# (not the machine's: its sources may name no ARM packages).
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
# The closure as apt would install it on an empty ARM system: name, version
# and architecture (ARCH or all) of each package, from lines such as
#   Inst zlib1g (1:1.2.13.dfsg-1 Debian:12.5/stable [armel])
closure=()
while read -r name version arch; do
  if ! [[ $name =~ $SKIP ]]; then
    closure+=("$name $version $arch")
  fi
done < <(apt-get "${OPTS[@]}" install -s --no-install-recommends "${PACKAGES[@]}" |
  awk '/^Inst / { v = $3; sub(/^\(/, "", v); a = ""
    if (match($0, /\[[^]]*\]\)/)) a = substr($0, RSTART + 1, RLENGTH - 3)
    print $2, v, a }')
[ ${#closure[@]} -gt 0 ] || { echo "arm_sysroot.sh: apt resolved no packages" >&2; exit 1; }
echo "ARM sysroot ($ARCH): ${#closure[@]} packages"
# Exactly the versions resolved are unpacked, whatever else the download
# folder holds from earlier runs, and each only when it has the checksum
# the signed package lists give it. apt-get download takes a file already
# there for done when only its size fits, so a kept file is checked here,
# dropped when it differs and fetched again.
wanted=()
debs=()
for entry in "${closure[@]}"; do
  read -r name version arch <<<"$entry"
  wanted+=("$name:$ARCH=$version")
  # apt-get download names a file name_version_arch.deb with the epoch's
  # ':' written as %3a.
  debs+=("$DEBS/${name}_${version//:/%3a}_$arch.deb")
done
declare -A sha256
while read -r sum file; do
  sha256[$DEBS/$file]=$sum
done < <(apt-cache "${OPTS[@]}" show "${wanted[@]}" |
  awk '/^Package: /{p = $2} /^Version: /{v = $2} /^Architecture: /{a = $2}
    /^SHA256: /{gsub(/:/, "%3a", v); print $2, p "_" v "_" a ".deb"}')
checked() {
  [ -f "$1" ] && [ -n "${sha256[$1]:-}" ] && [ "$(sha256sum <"$1" | cut -d' ' -f1)" = "${sha256[$1]}" ]
}
for deb in "${debs[@]}"; do
  if [ -e "$deb" ] && ! checked "$deb"; then
    rm -f "$deb"
  fi
done
(cd "$DEBS" && apt-get "${OPTS[@]}" -qq download "${wanted[@]}")

rm -rf "$SYSROOT"
mkdir -p "$SYSROOT"
for deb in "${debs[@]}"; do
  [ -f "$deb" ] || { echo "arm_sysroot.sh: no download ${deb##*/}" >&2; exit 1; }
  checked "$deb" || { echo "arm_sysroot.sh: ${deb##*/} does not have the checksum of the package lists" >&2; exit 1; }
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
