#!/bin/sh
# The package's copyright file: Terrella's own stanzas, then for the shipped font its stanza
# and the full text of its licence, indented as the copyright format wants.
# Usage: make_copyright.sh OUT COPYRIGHT FONT_STANZA FONT_LICENCE
set -eu
out=$1
{
    cat "$2" "$3"
    sed -e 's/[[:space:]]*$//' -e 's/^$/./' -e 's/^/ /' "$4"
} > "$out.new"
mv "$out.new" "$out"
