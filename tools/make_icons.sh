#!/usr/bin/env bash
# Renders the program's and the project file's icon (packaging/icons/*.svg) in the sizes of
# the desktop's hicolor icon theme: packaging/icons/hicolor/SIZE/{apps,mimetypes}/*.png.
# Needs rsvg-convert (Debian: librsvg2-bin). Run after changing an SVG; the PNGs are kept in
# the repository, so building needs no SVG renderer.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../packaging/icons"
for size in 16 22 24 32 48 64 128 256; do
    for kind in apps:trimora mimetypes:application-x-trimora-project; do
        folder=hicolor/${size}x${size}/${kind%%:*}
        mkdir -p "$folder"
        rsvg-convert -w "$size" -h "$size" "${kind#*:}.svg" -o "$folder/${kind#*:}.png"
    done
done
