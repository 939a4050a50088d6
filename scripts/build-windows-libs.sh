#!/usr/bin/env bash
# Builds the libraries the window needs on Windows, for x86_64-w64-mingw32, from Debian's own sources
# (those of the versions installed here): Qt 6 (Core, Gui, Widgets, PrintSupport, Test), SQLite and
# libxlsxwriter with minizip. Each goes into a folder of its own under the cache, named by its
# Debian version, and is built only when that folder lacks its stamp (written last, so that a build
# broken off is never taken). Prints the prefix folders, one a line, for CMAKE_PREFIX_PATH.
#   scripts/build-windows-libs.sh [qt] [sqlite] [xlsxwriter]   (all three by default;
#                                  TARNEL_QT_JOBS: the one Qt build's jobs, the cores up to 10)
set -euo pipefail
cd "$(dirname "$0")/.."

cache=${XDG_CACHE_HOME:-$HOME/.cache}/tarnel
mkdir -p "$cache"
# Qt's one build on up to 10 cores (TARNEL_QT_JOBS to choose).
cores=$(nproc)
jobs=${TARNEL_QT_JOBS:-$((cores < 10 ? cores : 10))}
triplet=x86_64-w64-mingw32

# Progress on stderr; each step's output in a log, shown only when the step fails.
say() { echo "windows libraries: $*" >&2; }
run_logged() {
    local log=$1
    shift
    if ! "$@" >>"$log" 2>&1; then
        say "failed: $*; the log's end ($log):"
        tail -n 40 "$log" >&2
        exit 1
    fi
}

# The version of the source package an installed binary package was built from.
installed_version() { dpkg-query -W -f='${source:Version}' "$1"; }

# Debian's sources through a source list of our own, so that /etc/apt is left as it is; apt checks
# each file against the archive's signed Release files.
apt_dir=$cache/apt
apt_options=(-o "Dir::Etc::sourcelist=$apt_dir/sources.list" -o Dir::Etc::sourceparts=-
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o APT::Sandbox::User=root -o "APT::Update::Post-Invoke-Success::=")
apt_updated=false
fetch_source() { # package=version into the current folder
    if [ "$apt_updated" = false ]; then
        mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
        local keyring=/usr/share/keyrings/debian-archive-keyring.gpg
        cat >"$apt_dir/sources.list" <<LIST
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm main
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security bookworm-security main
LIST
        say "reading Debian's source lists"
        run_logged "$apt_dir/update.log" apt-get "${apt_options[@]}" update
        apt_updated=true
    fi
    say "fetching the source of $1"
    run_logged "$PWD/fetch.log" apt-get "${apt_options[@]}" source "$1"
}

mingw_cmake=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=x86_64
    "-DCMAKE_C_COMPILER=$triplet-gcc-posix" "-DCMAKE_CXX_COMPILER=$triplet-g++-posix"
    "-DCMAKE_RC_COMPILER=$triplet-windres" "-DCMAKE_FIND_ROOT_PATH=/usr/$triplet"
    -DCMAKE_FIND_ROOT_PATH_MODE_PROGRAM=NEVER -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY
    -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=ONLY)

# Qt's switches, written into the package's note too: OpenGL off (the Windows platform code does not
# build without it otherwise), the tablet events off (Debian drops the non-free wintab header),
# Debian's cross patch needs the deployment tools and qmake off; the modules the window does not use
# off to save time. Direct2D stays: the DirectWrite font engine comes with it.
qt_switches=(-DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
    -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_tabletevent=OFF
    -DFEATURE_androiddeployqt=OFF -DFEATURE_windeployqt=OFF -DFEATURE_qmake=OFF
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF
    -DFEATURE_vulkan=OFF -DFEATURE_freetype=OFF -DFEATURE_gif=OFF -DFEATURE_textmarkdownreader=OFF
    -DFEATURE_textmarkdownwriter=OFF -DFEATURE_textodfwriter=OFF -DFEATURE_graphicsview=OFF
    -DFEATURE_systemtrayicon=OFF -DFEATURE_mdiarea=OFF)

# Built when its stamp, written last, holds the recipe it was built by: a build broken off, or one
# by other switches, is made again.
is_built() { [ "$(cat "$1/.built" 2>/dev/null)" = "$2" ]; }
sqlite_recipe="one object from sqlite3.c, with debian/rules' options, FTS4 and FTS5"
# libxlsxwriter prints numbers through its own dtoa (Grisu2): digits that read back as the same double,
# whatever the C locale, where its default "%.16G" takes the locale's decimal mark and loses the 17th
# digit.
xlsxwriter_recipe="static, its own minizip, Debian's zlib for MinGW, its own locale-free dtoa"

# Qt's own Russian texts (Debian's qt6-translations-l10n, of the same Qt) where Qt for Windows looks
# for them, beside its libraries' folder.
add_qt_texts() {
    mkdir -p "$1/translations"
    cp -u /usr/share/qt6/translations/qtbase_ru.qm "$1/translations/"
}

build_qt() {
    local version prefix work
    version=$(installed_version qt6-base-dev)
    prefix=$cache/qt-${version}-mingw64
    if is_built "$prefix" "${qt_switches[*]}"; then
        add_qt_texts "$prefix"
        echo "$prefix"
        return
    fi
    say "Qt $version for Windows is not in $prefix: building it (a few minutes on $jobs cores)"
    rm -rf "$prefix"
    work=$(mktemp -d "$cache/qt-build.XXXXXX")
    (
        cd "$work"
        fetch_source "qt6-base=$version"
        local tree
        tree=$(find . -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
        say "configuring Qt (log: $work/configure.log)"
        run_logged "$work/configure.log" cmake -S "$tree" -B build "${mingw_cmake[@]}" \
            -DCMAKE_INSTALL_PREFIX="$prefix" -DQT_HOST_PATH=/usr \
            -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake "${qt_switches[@]}"
        say "compiling Qt (log: $work/build.log)"
        run_logged "$work/build.log" cmake --build build --parallel "$jobs"
        run_logged "$work/build.log" cmake --install build
        mkdir -p "$prefix/share/tarnel"
        cp "$tree/LICENSES/LGPL-3.0-only.txt" "$prefix/share/tarnel/" 2>/dev/null ||
            cp "$tree/LICENSE.LGPL3" "$prefix/share/tarnel/LGPL-3.0-only.txt"
        cp "$tree/LICENSES/GPL-3.0-only.txt" "$prefix/share/tarnel/" 2>/dev/null ||
            cp "$tree/LICENSE.GPL3" "$prefix/share/tarnel/GPL-3.0-only.txt" 2>/dev/null || true
        {
            echo "Qt $version (Debian's qt6-base source package, $(ls ./*.dsc))"
            echo "built with x86_64-w64-mingw32-g++-posix $(installed_version g++-mingw-w64-x86-64-posix), shared, Release:"
            echo "cmake ${qt_switches[*]}"
        } >"$prefix/share/tarnel/qt-source.txt"
    )
    rm -rf "$work"
    echo "${qt_switches[*]}" >"$prefix/.built"
    add_qt_texts "$prefix"
    say "Qt is in $prefix"
    echo "$prefix"
}

build_sqlite() {
    local version prefix work
    version=$(installed_version libsqlite3-dev)
    prefix=$cache/sqlite-${version}-mingw64
    is_built "$prefix" "$sqlite_recipe" && { echo "$prefix"; return; }
    say "SQLite $version for Windows: building it"
    rm -rf "$prefix"
    work=$(mktemp -d "$cache/sqlite-build.XXXXXX")
    (
        cd "$work"
        fetch_source "sqlite3=$version"
        local tree
        tree=$(find . -maxdepth 1 -type d -name 'sqlite3-*' | head -n 1)
        # Debian's source is the tree, not the one-file form: tclsh makes sqlite3.c from it.
        mkdir amalgamation
        cd amalgamation
        run_logged "$work/build.log" "../$tree/configure" --enable-threadsafe --enable-fts4 --enable-fts5 --enable-json
        run_logged "$work/build.log" make -j"$jobs" sqlite3.c
        mkdir -p "$prefix/include" "$prefix/lib"
        # With the options Debian's libsqlite3 has (debian/rules: dbstat, FTS, JSON and the rest; FTS4
        # and FTS5, for the journal's search, come from its configure switches).
        local options
        options=$(sed -n '/^export CFLAGS += /,/[^\\]$/p' "../$tree/debian/rules" | grep -o -- '-DSQLITE_[A-Z0-9_]*\(=[0-9]*\)\?')
        options+=" -DSQLITE_ENABLE_FTS4 -DSQLITE_ENABLE_FTS5"
        [ -n "$options" ] || { say "no SQLite options in $tree/debian/rules"; exit 1; }
        # shellcheck disable=SC2086 # one option a word
        run_logged "$work/build.log" $triplet-gcc-posix -O2 -DNDEBUG $options -c sqlite3.c -o sqlite3.o
        run_logged "$work/build.log" $triplet-ar rcs "$prefix/lib/libsqlite3.a" sqlite3.o
        cp sqlite3.h sqlite3ext.h "$prefix/include/"
    )
    rm -rf "$work"
    echo "$sqlite_recipe" >"$prefix/.built"
    echo "$prefix"
}

build_xlsxwriter() {
    local version prefix work
    version=$(installed_version libxlsxwriter-dev)
    # Named by the recipe too (its numbers through the library's own dtoa, which no C locale
    # changes): a build by the earlier recipe, which others may be using, stays as it is.
    prefix=$cache/xlsxwriter-${version}-dtoa-mingw64
    is_built "$prefix" "$xlsxwriter_recipe" && { echo "$prefix"; return; }
    say "libxlsxwriter $version for Windows: building it"
    rm -rf "$prefix"
    work=$(mktemp -d "$cache/xlsxwriter-build.XXXXXX")
    (
        cd "$work"
        fetch_source "libxlsxwriter=$version"
        local tree
        tree=$(find . -maxdepth 1 -type d -name 'libxlsxwriter-*' | head -n 1)
        run_logged "$work/build.log" cmake -S "$tree" -B build "${mingw_cmake[@]}" -DCMAKE_INSTALL_PREFIX="$prefix" \
            -DBUILD_SHARED_LIBS=OFF -DUSE_SYSTEM_MINIZIP=OFF -DUSE_DTOA_LIBRARY=ON -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF
        run_logged "$work/build.log" cmake --build build --parallel "$jobs"
        run_logged "$work/build.log" cmake --install build
    )
    rm -rf "$work"
    echo "$xlsxwriter_recipe" >"$prefix/.built"
    echo "$prefix"
}

for library in "${@:-qt sqlite xlsxwriter}"; do
    for name in $library; do
        "build_$name"
    done
done
