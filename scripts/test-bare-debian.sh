#!/usr/bin/env bash
# Proves the install list complete: a clean copy of the tree (git archive of HEAD) on a bare
# Debian 12 (debootstrap --variant=minbase bookworm, nothing added) runs the README's first command,
# scripts/run.sh, which must install what it lacks, build both programs and, with no display, say
# so; then tarnel-batch calculates a box. With "test", the README's test command runs there too
# (the web page's suite aside, which CI runs on its own).
#   scripts/test-bare-debian.sh [run|test]   as root
# The bare root is made once and kept as a tarball under ${XDG_CACHE_HOME:-~/.cache}/tarnel/
# bare-debian/ (delete it to make a new one); each run unpacks it afresh, so that nothing a run
# installed is there for the next. The packages the runs download are kept beside it.
set -euo pipefail
cd "$(dirname "$0")/.."

commands=${1:-run}
case "$commands" in
run | test) ;;
*)
    echo "usage: $0 [run|test]" >&2
    exit 2
    ;;
esac
[ "$(id -u)" -eq 0 ] || {
    echo "$0: debootstrap, chroot and mounts need root" >&2
    exit 2
}
scripts/install-deps.sh bare

cache=${XDG_CACHE_HOME:-$HOME/.cache}/tarnel/bare-debian
pristine=$cache/bookworm-minbase.tar
mkdir -p "$cache/archives"
# One run at a time uses the cache: apt in a second root would find the kept packages' folder locked.
exec 9>"$cache/lock"
if ! flock -n 9; then
    echo "test-bare-debian.sh: waiting for another run to finish with $cache"
    flock 9
fi

# Nothing may be mounted under a folder that is removed: rm -rf would go into the mount.
remove_unmounted() {
    local folder=$1
    [ -e "$folder" ] || return 0
    if findmnt -rn -o TARGET | awk -v f="$folder" '$0 == f || index($0, f "/") == 1 { found = 1 } END { exit !found }'; then
        echo "$0: something is still mounted under $folder; left in place" >&2
        return 1
    fi
    rm -rf --one-file-system "$folder"
}

if [ ! -s "$pristine" ]; then
    echo "Making the bare root (debootstrap --variant=minbase bookworm)"
    made=$(mktemp -d "$cache/made.XXXXXX")
    # debootstrap mounts /proc and /sys in the root while it works: in a mount namespace of its own,
    # they go with it whatever happens.
    unshare --mount --fork sh -c 'mount --make-rprivate / && debootstrap --variant=minbase bookworm "$1" http://deb.debian.org/debian' \
        sh "$made" >"$cache/debootstrap.log" 2>&1 || {
        tail -20 "$cache/debootstrap.log" >&2
        remove_unmounted "$made"
        exit 1
    }
    tar --numeric-owner -C "$made" -cf "$pristine.part" .
    mv "$pristine.part" "$pristine"
    remove_unmounted "$made"
fi

root=$(mktemp -d "$cache/root.XXXXXX")
trap 'remove_unmounted "$root"' EXIT
tar --numeric-owner -C "$root" -xf "$pristine"
mkdir "$root/src"
git archive HEAD | tar -C "$root/src" -x
cp /etc/resolv.conf "$root/etc/resolv.conf"
# dpkg syncs every file it unpacks, which in a root thrown away after the run only costs time (as in
# Debian's container images).
echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/unsafe-io"

# The host's compiler cache, where it has ccache, serves the root's builds too: the check is of the
# packages and the commands, not of a cold compiler. ccache goes in first (it brings only
# libhiredis0.14 with it, which nothing of the project's uses), so the commands' builds find it.
ccache_dir=
if command -v ccache >/dev/null; then
    ccache_dir=$(ccache -k cache_dir)
    mkdir -p "$ccache_dir"
fi

# What runs in the root: the README's commands as a newcomer types them, as root, with no display.
cat >"$root/src/.bare-debian-run" <<EOF
set -euo pipefail
cd /src
if [ -n "$ccache_dir" ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends ccache >/dev/null
fi
status=0
output=\$(scripts/run.sh 2>&1) || status=\$?
if [ "\$status" != 1 ] || ! grep -q 'a graphical session is needed to open the window' <<<"\$output"; then
    printf '%s\n' "\$output" | tail -40
    echo "scripts/run.sh: status \$status, not the display's refusal" >&2
    exit 1
fi
printf 'length,width,height,net_mass,storage_term,stack_count,board_type\n400,300,250,3,2,8,0\n' |
    build-release/batch/tarnel-batch | grep -q ',Т-21,' || { echo "tarnel-batch gave no grade" >&2; exit 1; }
printf '%s\n' "\$output" | tail -3
echo "bare Debian: scripts/run.sh installed, built and said that no display is there; tarnel-batch calculates"
if [ "$commands" = test ]; then
    TARNEL_WEB_ELSEWHERE=1 scripts/test.sh
fi
EOF

# The root's own /proc, a /dev of a few nodes on a tmpfs and a /dev/shm, the kept packages and the
# compiler cache, all in a mount namespace that ends with the run: the host's /dev and /sys are never
# bound in.
unshare --mount --fork bash -s "$root" "$cache/archives" "$ccache_dir" <<'EOF'
set -euo pipefail
root=$1
archives=$2
ccache_dir=$3
mount --make-rprivate /
mount -t proc proc "$root/proc"
mount -t tmpfs -o mode=755,nosuid tmpfs "$root/dev"
mknod -m 666 "$root/dev/null" c 1 3
mknod -m 666 "$root/dev/zero" c 1 5
mknod -m 666 "$root/dev/full" c 1 7
mknod -m 666 "$root/dev/random" c 1 8
mknod -m 666 "$root/dev/urandom" c 1 9
mknod -m 666 "$root/dev/tty" c 5 0
ln -s /proc/self/fd "$root/dev/fd"
ln -s /proc/self/fd/0 "$root/dev/stdin"
ln -s /proc/self/fd/1 "$root/dev/stdout"
ln -s /proc/self/fd/2 "$root/dev/stderr"
mkdir "$root/dev/shm" "$root/dev/pts"
mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$root/dev/shm"
mount --bind "$archives" "$root/var/cache/apt/archives"
if [ -n "$ccache_dir" ]; then
    mkdir -p "$root/root/.cache/ccache"
    mount --bind "$ccache_dir" "$root/root/.cache/ccache"
fi
environment=(HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin TERM=dumb)
for name in TARNEL_WERROR CMAKE_BUILD_PARALLEL_LEVEL; do
    if [ -n "${!name:-}" ]; then
        environment+=("$name=${!name}")
    fi
done
chroot "$root" /usr/bin/env -i "${environment[@]}" bash /src/.bare-debian-run </dev/null
EOF
