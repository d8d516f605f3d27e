#!/usr/bin/env bash
# Redraws the desktop icon from the SVG that tools/art/app_icon.py writes:
# the SVG itself as the scalable icon and a PNG of each size the icon theme
# looks for, under packaging/icons/hicolor/ (needs python3 and rsvg-convert
# from librsvg2-bin). The 256 x 256 picture is also the window's icon.
set -euo pipefail
export PYTHONDONTWRITEBYTECODE=1

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ID=com.example.tarvello
THEME="$ROOT/packaging/icons/hicolor"
command -v rsvg-convert >/dev/null || { echo "rsvg-convert not found (apt-get install librsvg2-bin)" >&2; exit 1; }

mkdir -p "$THEME/scalable/apps"
python3 "$ROOT/tools/art/app_icon.py" "$THEME/scalable/apps/$ID.svg" 256
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "$THEME/${size}x${size}/apps"
  rsvg-convert -w "$size" -h "$size" -o "$THEME/${size}x${size}/apps/$ID.png" "$THEME/scalable/apps/$ID.svg"
done
echo "drew packaging/icons/hicolor/*/apps/$ID.{svg,png}"
