#!/bin/sh
# Runs a program in a folder of its own that it cannot write, as an installed program's
# folder is to its user.
# - A user: the folder mounted read-only in a private user and mount namespace, without
#   privileges; the mount is gone when the program ends.
# - Root: the folder without write permission, and the program without root's right to
#   override permissions (CAP_DAC_OVERRIDE). No namespace: inside a chroot (a bare machine's
#   test run) neither kind can be made.
# Usage: read_only_program_dir.sh PROGRAM [ARGUMENT...]
set -eu
if [ "$(id -u)" != 0 ]; then
    exec unshare --map-root-user --mount sh -c '
      dir=$(dirname "$1")
      mount --bind "$dir" "$dir" && mount -o remount,bind,ro "$dir" && exec "$@"' sh "$@"
fi
chmod a-w "$(dirname "$1")"
exec setpriv --bounding-set -dac_override "$@"
