#!/usr/bin/env bash
# Cross-builds the whole product for 32-bit Windows (i686-w64-mingw32, posix thread model) into
# build-win32/ and assembles build-win32/dist/: what an integrator copies beside the host's .exe
# (the plug-in, the demo database's extension, r10host.exe, the Qt and compiler DLLs they load,
# the platform and SQL driver plug-ins, qt.conf).
#
# Qt 6.4.2 for the target, the first found of:
#   R10_QT_WIN32=PREFIX   an installed Qt for i686-w64-mingw32 that also holds SQLite for the
#                         target (lib/libsqlite3.a, include/sqlite3.h);
#   the cache folder      $R10_CACHE/qt6-mingw-i686, R10_CACHE defaulting to
#                         ${XDG_CACHE_HOME:-$HOME/.cache}/r10ph (outside the clone, kept between
#                         clones); filled from R10_QT_WIN32_TARBALL (a .tar.xz holding
#                         qt6-mingw-i686/) when that is set, else built once from Debian's own
#                         source package qt6-base (about 40 minutes on two cores).
#
# Usage: scripts/build-win32.sh [--find-qt | --syntax-only | --qt-only | --qt-configure-only]
#                               [cmake args...]
#   --find-qt             prints the Qt prefix it would use and exits 1 when there is none
#                         (nothing is built or unpacked);
#   --syntax-only         compiles every product source for the target without linking, so no
#                         POSIX-only call goes unnoticed; needs no Qt for the target (Debian's
#                         Qt headers stand in);
#   --qt-only             makes sure the Qt exists, builds nothing of the product;
#   --qt-configure-only   runs the Qt source build up to Qt's own configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD

triple=i686-w64-mingw32
qt_version=6.4.2
cache=${R10_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/r10ph}
cached_qt=$cache/qt6-mingw-i686
cached_xlsxwriter=$cache/xlsxwriter-mingw-i686
build=$src/build-win32
dist=$build/dist

die() { echo "build-win32: $*" >&2; exit 1; }

qt_at() { [[ -f $1/lib/cmake/Qt6/Qt6Config.cmake && -f $1/lib/libsqlite3.a && -f $1/include/sqlite3.h ]]; }

find_qt() {
  if [[ -n ${R10_QT_WIN32:-} ]]; then
    qt_at "$R10_QT_WIN32" || die "R10_QT_WIN32=$R10_QT_WIN32 holds no Qt 6 with SQLite for $triple"
    echo "$R10_QT_WIN32"
  elif qt_at "$cached_qt"; then
    echo "$cached_qt"
  else
    return 1
  fi
}

# Qt from the tarball: unpacked beside the cache and moved in whole, so a broken unpack leaves
# no half Qt that the next run would take for a good one.
unpack_qt() {
  local tarball=$1 tmp
  mkdir -p "$cache"
  tmp=$(mktemp -d "$cache/unpack.XXXXXX")
  tar -xJf "$tarball" -C "$tmp"
  qt_at "$tmp/qt6-mingw-i686" || { rm -rf "$tmp"; die "$tarball holds no qt6-mingw-i686/ with Qt and SQLite"; }
  rm -rf "$cached_qt"
  mv "$tmp/qt6-mingw-i686" "$cached_qt"
  rmdir "$tmp"
}

as_root() { if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi; }

# Debian's source of the Qt the host tools come from, with Debian's patches applied.
debian_source() {
  local package=$1 into=$2
  mkdir -p "$into"
  if ! (cd "$into" && apt-get source --download-only "$package" >/dev/null 2>&1); then
    # No deb-src entry yet: the same archive as the binary packages, bookworm main.
    echo "build-win32: adding a deb-src entry for bookworm main"
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\nSigned-By: %s\n' \
      /usr/share/keyrings/debian-archive-keyring.gpg | as_root tee /etc/apt/sources.list.d/r10-deb-src.sources >/dev/null
    as_root apt-get update >/dev/null
  fi
  (cd "$into" && apt-get source "$package" >/dev/null)
}

# SQLite for the target, for Qt's driver and the product alike: the amalgamation made from
# Debian's sqlite3 source (its generator needs tclsh), compiled into a static library.
build_sqlite() {
  local work=$1 prefix=$2 tree
  debian_source sqlite3 "$work/sqlite"
  tree=$(find "$work/sqlite" -maxdepth 1 -mindepth 1 -type d -name 'sqlite3-*' | head -1)
  [[ -n $tree ]] || die "apt-get source sqlite3 gave no source tree"
  command -v tclsh >/dev/null || as_root apt-get install -y --no-install-recommends tcl >/dev/null
  mkdir -p "$work/sqlite/gen"
  (cd "$work/sqlite/gen" && "$tree/configure" >/dev/null && make sqlite3.c >/dev/null)
  mkdir -p "$prefix/lib" "$prefix/include"
  "$triple-gcc-posix" -O2 -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_ENABLE_FTS3 \
    -DSQLITE_ENABLE_FTS5 -DSQLITE_ENABLE_RTREE -DSQLITE_ENABLE_MATH_FUNCTIONS \
    -c "$work/sqlite/gen/sqlite3.c" -o "$work/sqlite/sqlite3.o"
  "$triple-ar" rcs "$prefix/lib/libsqlite3.a" "$work/sqlite/sqlite3.o"
  cp "$work/sqlite/gen/sqlite3.h" "$tree/src/sqlite3ext.h" "$prefix/include/"
}

# A minimal Qt for the target from Debian's qt6-base source: Core, Gui, Widgets, PrintSupport,
# Sql with SQLite, Test; bundled third-party libraries; built in the cache, installed into a
# staging prefix that becomes the cached Qt only once complete.
build_qt() {
  local configure_only=$1 work=$cache/qt-work stage tree
  for tool in "$triple-g++-posix" /usr/lib/qt6/libexec/moc; do
    command -v "$tool" >/dev/null || die "$tool is missing: run scripts/deps.sh"
  done
  stage=$work/stage/qt6-mingw-i686
  rm -rf "$work/stage"
  mkdir -p "$work" "$stage"
  debian_source qt6-base "$work/qtbase"
  tree=$(find "$work/qtbase" -maxdepth 1 -mindepth 1 -type d -name 'qt6-base-*' | head -1)
  [[ -n $tree ]] || die "apt-get source qt6-base gave no source tree"
  build_sqlite "$work" "$stage"

  local launcher=()
  if command -v ccache >/dev/null; then launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
  # Pitfalls of 6.4.2 with MinGW: the dfsg source has no wintab (tablet events off); with OpenGL
  # off the qwindows plug-in still wants dynamic GL unless INPUT_opengl says no.
  cmake -S "$tree" -B "$work/build" -G Ninja "${launcher[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$src/cmake/mingw-i686.cmake" -DR10_QT_WIN32="$stage" \
    -DCMAKE_INSTALL_PREFIX="$stage" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_TOOLS_WHEN_CROSSCOMPILING=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DFEATURE_pkg_config=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_vulkan=OFF \
    -DFEATURE_icu=OFF -DFEATURE_zstd=OFF -DFEATURE_glib=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
    -DFEATURE_jpeg=OFF -DFEATURE_tabletevent=OFF -DFEATURE_opengl=OFF -DINPUT_opengl=no \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_freetype=OFF \
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF \
    -DFEATURE_system_sqlite=ON -DFEATURE_sql_sqlite=ON -DFEATURE_sql_odbc=OFF -DFEATURE_sql_psql=OFF \
    -DFEATURE_sql_mysql=OFF -DFEATURE_sql_ibase=OFF -DFEATURE_sql_oci=OFF
  if [[ $configure_only == yes ]]; then
    echo "build-win32: Qt configured in $work/build (not built)"
    return 0
  fi
  nice -n 10 cmake --build "$work/build" -j "$(nproc)"
  cmake --install "$work/build" >/dev/null
  qt_at "$stage" || die "the Qt build installed no usable Qt into $stage"
  rm -rf "$cached_qt"
  mv "$stage" "$cached_qt"
  rm -rf "$work" # 1.2 GB of build tree
}

# libxlsxwriter for the target, from Debian's own source, as a static library linked into the
# plug-in (no DLL to ship) against the static zlib of libz-mingw-w64-dev; numbers through its
# own locale-independent printer. Built once into the cache, moved in whole.
xlsxwriter_at() { [[ -f $1/lib/libxlsxwriter.a && -f $1/include/xlsxwriter.h ]]; }

ensure_xlsxwriter() {
  xlsxwriter_at "$cached_xlsxwriter" && return 0
  [[ -f /usr/$triple/lib/libz.a ]] ||
    as_root apt-get install -y --no-install-recommends libz-mingw-w64-dev >/dev/null
  local work stage tree
  mkdir -p "$cache"
  work=$(mktemp -d "$cache/xlsxwriter-build.XXXXXX")
  stage=$work/stage
  debian_source libxlsxwriter "$work/src"
  tree=$(find "$work/src" -maxdepth 1 -mindepth 1 -type d -name 'libxlsxwriter-*' | head -1)
  [[ -n $tree ]] || die "apt-get source libxlsxwriter gave no source tree"
  echo "build-win32: building libxlsxwriter for $triple (once)"
  cmake -S "$tree" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$src/cmake/mingw-i686.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DUSE_DTOA_LIBRARY=ON -DBUILD_TESTS=OFF \
    -DBUILD_EXAMPLES=OFF -DCMAKE_INSTALL_PREFIX="$stage" >/dev/null
  nice -n 10 cmake --build "$work/build" >/dev/null
  cmake --install "$work/build" >/dev/null
  xlsxwriter_at "$stage" || die "the libxlsxwriter build installed no usable library into $stage"
  rm -rf "$cached_xlsxwriter"
  mv "$stage" "$cached_xlsxwriter"
  rm -rf "$work"
}

ensure_qt() {
  if find_qt >/dev/null; then return 0; fi
  if [[ -n ${R10_QT_WIN32_TARBALL:-} ]]; then
    echo "build-win32: unpacking $R10_QT_WIN32_TARBALL into $cache"
    unpack_qt "$R10_QT_WIN32_TARBALL"
  else
    echo "build-win32: no Qt $qt_version for $triple in $cached_qt: building it from Debian's source (once)"
    build_qt no
  fi
}

# The DLLs a PE file imports, one per line.
imports_of() { "$triple-objdump" -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p'; }

# Copies into dist/ every DLL that the files there import and that Qt or the compiler provides,
# then what those import, until nothing is missing; the rest must be Windows' own (the tests
# check that list).
copy_imported_dlls() {
  local qt=$1 changed=yes file dll found
  local -a from=("$qt/bin" "/usr/lib/gcc/$triple/12-posix" "/usr/$triple/lib")
  while [[ $changed == yes ]]; do
    changed=no
    while IFS= read -r file; do
      while IFS= read -r dll; do
        [[ -e $dist/$dll ]] && continue
        for dir in "${from[@]}"; do
          found=$(find "$dir" -maxdepth 1 -iname "$dll" | head -1)
          if [[ -n $found ]]; then
            cp "$found" "$dist/$dll"
            changed=yes
            break
          fi
        done
      done < <(imports_of "$file")
    done < <(find "$dist" -iname '*.dll' -o -iname '*.exe')
  done
}

assemble_dist() {
  local qt=$1
  rm -rf "$dist"
  mkdir -p "$dist/platforms" "$dist/sqldrivers" "$dist/styles"
  cp "$build/r10ph.dll" "$build/r10hostdb.dll" "$build/r10host.exe" "$dist/"
  cp "$qt/plugins/platforms/qwindows.dll" "$dist/platforms/"
  cp "$qt/plugins/sqldrivers/qsqlite.dll" "$dist/sqldrivers/"
  # The native look of the plug-in's windows; without it Qt draws its plain Windows style.
  cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$dist/styles/"
  # Qt's own texts (calendar, standard buttons) in Portuguese: the catalogue is the same file on
  # every platform, so the target's Qt or Debian's (same version) serves.
  mkdir -p "$dist/translations"
  local qm
  for qm in "$qt/translations/qtbase_pt_BR.qm" /usr/share/qt6/translations/qtbase_pt_BR.qm; do
    if [[ -f $qm ]]; then cp "$qm" "$dist/translations/"; break; fi
  done
  copy_imported_dlls "$qt"
  # Debug sections are most of the size; the build tree keeps the unstripped files.
  find "$dist" \( -iname '*.dll' -o -iname '*.exe' \) -exec "$triple-strip" --strip-unneeded {} +
  # Qt reads qt.conf from the folder of the host's .exe: plug-ins under that same folder.
  printf '[Paths]\nPrefix = .\nPlugins = .\n' >"$dist/qt.conf"
}

# Every product source compiled for the target, nothing linked. Qt's headers: the target Qt's
# when there is one, else Debian's own (qt6-base-dev, built from the same qt6-base 6.4.2 source;
# the compiler's _WIN32 picks every Windows branch in them and in the product). Files named
# *Elf.cpp and *Posix.cpp are the Linux side of a platform seam and are left out.
syntax_check() {
  local qt_include sqlite_include xlsx_include work
  work=$(mktemp -d)
  trap 'rm -rf "$work"' RETURN
  if qt_include=$(find_qt 2>/dev/null); then
    sqlite_include=$qt_include/include
    qt_include=$qt_include/include
  else
    qt_include=/usr/include/x86_64-linux-gnu/qt6
    # SQLite's two headers alone: the rest of /usr/include is Linux's.
    mkdir -p "$work/sqlite"
    ln -s /usr/include/sqlite3.h /usr/include/sqlite3ext.h "$work/sqlite/"
    sqlite_include=$work/sqlite
  fi
  if xlsxwriter_at "$cached_xlsxwriter"; then
    xlsx_include=$cached_xlsxwriter/include
  else
    # Debian's libxlsxwriter headers alone (plain C, the same on every platform).
    mkdir -p "$work/xlsx"
    ln -s /usr/include/xlsxwriter.h /usr/include/xlsxwriter "$work/xlsx/"
    xlsx_include=$work/xlsx
  fi
  local -a flags=(-std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Werror -DQT_NO_KEYWORDS
                  -DQT_NO_CAST_FROM_BYTEARRAY -DQT_USE_QSTRINGBUILDER -DUNICODE -D_UNICODE
                  -DR10_PRODUCT_VERSION='"0"'
                  -I"$src/src" -I"$src/hostdb" -I"$src" -isystem "$sqlite_include" -isystem "$xlsx_include"
                  -isystem "$qt_include")
  for module in QtCore QtGui QtWidgets QtPrintSupport QtSql; do flags+=(-isystem "$qt_include/$module"); done
  git ls-files 'src/*.cpp' 'hostdb/*.cpp' 'tools/*.cpp' 'bench/*.cpp' | grep -Ev '(Elf|Posix)\.cpp$' >"$work/sources"
  echo "build-win32: compiling $(wc -l <"$work/sources") sources for $triple (no linking)"
  if ! xargs -P "$(nproc)" -I{} sh -c '"$0" "$@" {} 2>&1 || { echo "build-win32: {} does not compile for Windows"; exit 255; }' \
      "$triple-g++-posix" "${flags[@]}" <"$work/sources"; then
    die "a product source does not compile for $triple"
  fi
}

mode=build
case ${1:-} in
  --find-qt) find_qt; exit ;;
  --syntax-only) syntax_check; exit ;;
  --qt-only) mode=qt; shift ;;
  --qt-configure-only) build_qt yes; exit ;;
esac

ensure_qt
qt=$(find_qt)
[[ $mode == qt ]] && { echo "$qt"; exit 0; }
ensure_xlsxwriter

BUILD_TYPE=${BUILD_TYPE:-Release} scripts/build.sh "$build" \
  -DCMAKE_TOOLCHAIN_FILE="$src/cmake/mingw-i686.cmake" -DR10_QT_WIN32="$qt" \
  -DR10_XLSXWRITER_WIN32="$cached_xlsxwriter" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DR10_BUILD_TESTS=OFF "$@"
assemble_dist "$qt"
echo "build-win32: $dist ($(du -sh "$dist" | cut -f1))"
