#!/usr/bin/env bash
# Regenerates every PNG picture of the game into assets/ from the SVG sources
# that tools/art/make_svgs.py writes (needs python3 and rsvg-convert from
# librsvg2-bin, plus the DejaVu fonts).
#
#   tools/gen_images.sh            all pictures
#   tools/gen_images.sh poll.png   only the named ones
#
# Afterwards it checks that every picture name of the asset list exists under
# assets/. The list is ASSET_LIST if set, else ../shared/assets.tsv next to the
# repository when present; the generator's own table is always checked.
set -euo pipefail
export PYTHONDONTWRITEBYTECODE=1

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OUT="$ROOT/assets"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

command -v rsvg-convert >/dev/null || { echo "rsvg-convert not found (apt-get install librsvg2-bin)" >&2; exit 1; }

python3 "$ROOT/tools/art/make_svgs.py" "$WORK" "$@"

mkdir -p "$OUT/images" "$OUT/houseads"
# render in parallel; each SVG is <name>.svg and becomes assets/<name>
(cd "$WORK" && find . -name '*.svg' -print0) |
    xargs -0 -P "$(nproc)" -I{} sh -c '
        src="$1/$2"; name="${2#./}"; name="${name%.svg}"
        rsvg-convert -o "$3/$name" "$src" || { echo "failed: $name" >&2; exit 255; }
    ' _ "$WORK" {} "$OUT"

count=$(cd "$WORK" && find . -name '*.svg' | wc -l)
echo "rendered $count pictures into $OUT"

# --- check -------------------------------------------------------------------
missing=0
while IFS= read -r name; do
    [ -f "$OUT/$name" ] || { echo "missing: $name"; missing=$((missing + 1)); }
done < <(python3 - "$ROOT/tools/art" <<'EOF'
import sys
sys.path.insert(0, sys.argv[1])
import make_svgs
for n in make_svgs.T:
    print(n)
EOF
)

LIST="${ASSET_LIST:-$ROOT/../shared/assets.tsv}"
if [ -f "$LIST" ]; then
    while IFS= read -r name; do
        [ -f "$OUT/$name" ] || { echo "missing: $name"; missing=$((missing + 1)); }
    done < <(cut -f1 "$LIST" | grep '\.png$')
fi

if [ "$missing" -ne 0 ]; then
    echo "$missing picture(s) missing" >&2
    exit 1
fi
echo "all pictures present"
