#!/usr/bin/env bash
# Compiles the browser build's C and C++ libraries (Box2D, Recast/Detour, SQLite) with emscripten
# from Debian's own source packages, Debian's patches applied, into DIR/prefix. The apt lists
# and downloads live in DIR too: the machine's apt sources are never changed. The header-only
# libraries (nlohmann-json, glm, fmt, stb, CLI11) come from the installed Debian packages,
# linked into DIR/prefix/include one folder each so no other host header leaks into the build.
# Quick when everything is already there.
set -euo pipefail

dir=$(realpath -m "${1:?usage: web-deps.sh DIR}")
prefix=$dir/prefix
stamp=$prefix/.complete
[ -f "$stamp" ] && exit 0

export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
mkdir -p "$dir"/apt/lists/partial "$dir"/apt/cache/archives/partial "$dir"/sources "$prefix"/include "$prefix"/lib
started=$SECONDS

# The stable release first; the unstable one only for a package whose stable files the mirror
# no longer serves (Recast/Detour: its 1.6.0 keeps the API the engine uses).
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
cat >"$dir/apt/sources.list" <<EOF
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm main
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security bookworm-security main
deb-src [signed-by=$keyring] http://deb.debian.org/debian sid main
EOF
apt_options=(-o "Dir::Etc::SourceList=$dir/apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent
             -o "Dir::State::Lists=$dir/apt/lists" -o "Dir::Cache=$dir/apt/cache" -o APT::Sandbox::User=root)
echo "web-deps: reading Debian's source lists into $dir/apt"
apt-get "${apt_options[@]}" -qq update

# Downloads PACKAGE's files for one suite into DIR/sources. apt checks each file against the
# signed source index as it arrives; a missing .dsc alone is no loss, as the unpacking below
# needs only the upstream tarball and Debian's tarball beside it.
fetch() {
  local package=$1 suite=$2
  (cd "$dir/sources" && apt-get "${apt_options[@]}" -qq source --download-only "$package/$suite" >/dev/null 2>&1) || true
  compgen -G "$dir/sources/${package}_*.orig.tar.*" >/dev/null && compgen -G "$dir/sources/${package}_*.debian.tar.*" >/dev/null
}

# Unpacks PACKAGE into DIR/sources/PACKAGE and applies Debian's patch series in order.
unpack() {
  local package=$1 tree=$dir/sources/$1
  rm -rf "$tree" && mkdir -p "$tree"
  for orig in "$dir/sources/${package}"_*.orig.tar.*; do
    case $orig in *.orig-*) continue ;; esac
    tar xf "$orig" -C "$tree" --strip-components=1
  done
  tar xf "$(ls "$dir/sources/${package}"_*.debian.tar.*)" -C "$tree"
  if [ -f "$tree/debian/patches/series" ]; then
    grep -v '^\s*#' "$tree/debian/patches/series" | while read -r patch _; do
      [ -n "$patch" ] && patch -s -p1 -d "$tree" <"$tree/debian/patches/$patch"
    done
  fi
}

for wanted in box2d/bookworm sqlite3/bookworm recastnavigation/bookworm; do
  package=${wanted%/*}
  if ! fetch "$package" "${wanted#*/}"; then
    rm -f "$dir/sources/${package}"_*
    fetch "$package" sid || { echo "web-deps: apt-get source $package found no files" >&2; exit 1; }
  fi
  unpack "$package"
done

cmake_web() {  # SOURCE BUILD [cmake options...]
  local source=$1 build=$2
  shift 2
  emcmake cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
  cmake --build "$build" -j "${JOBS:-4}" >/dev/null
  cmake --install "$build" >/dev/null
}

echo "web-deps: compiling Box2D"
cmake_web "$dir/sources/box2d" "$dir/build/box2d" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
  -DBOX2D_BUILD_DOCS=OFF

echo "web-deps: compiling Recast/Detour"
cmake_web "$dir/sources/recastnavigation" "$dir/build/recast" -DRECASTNAVIGATION_DEMO=OFF \
  -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF

# SQLite's own build makes the single-file amalgamation with its host tools (tclsh, cc); the
# browser's copy is then compiled from that file alone, with threads and extensions left out.
echo "web-deps: compiling SQLite"
sqlite=$dir/build/sqlite
mkdir -p "$sqlite"
(cd "$sqlite" && "$dir/sources/sqlite3/configure" >/dev/null && make -s sqlite3.c >/dev/null 2>&1)
emcc -O2 -c "$sqlite/sqlite3.c" -o "$sqlite/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
  -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DQS=0
emar rcs "$prefix/lib/libsqlite3.a" "$sqlite/sqlite3.o"
cp "$sqlite/sqlite3.h" "$sqlite/sqlite3ext.h" "$prefix/include/"

for header_dir in nlohmann glm fmt stb CLI; do
  ln -sfn "/usr/include/$header_dir" "$prefix/include/$header_dir"
done

touch "$stamp"
echo "web-deps: done in $((SECONDS - started)) s"
