#!/bin/sh
# Rebuilds the game's 19 sounds into assets/ and checks them.
# Needs python3, sox with Vorbis support (libsox-fmt-all) and espeak-ng.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../assets"
python3 "$here/sound/make_sounds.py" --out "$out"
python3 "$here/sound/check_sounds.py" --dir "$out"
