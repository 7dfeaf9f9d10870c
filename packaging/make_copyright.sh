#!/bin/sh
# The package's copyright file: Terrella's own stanzas, then for the shipped font its stanza
# and the full text of its licence, indented as the copyright format wants.
# Usage: make_copyright.sh OUT COPYRIGHT [FONT_STANZA FONT_LICENCE]
set -eu
out=$1
cat "$2" > "$out.new"
if [ $# -ge 4 ]; then
    cat "$3" >> "$out.new"
    sed -e 's/[[:space:]]*$//' -e 's/^$/./' -e 's/^/ /' "$4" >> "$out.new"
fi
mv "$out.new" "$out"
