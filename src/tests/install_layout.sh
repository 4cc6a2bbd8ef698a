#!/usr/bin/env bash
# Installs the built program into a temporary prefix and checks what lands there: the program, a valid desktop
# entry and the icon in every hicolor size; then makes the Debian package and checks that it holds the same files
# and names its run-time dependencies.   install_layout.sh <build folder> <application identifier>
set -euo pipefail
build=$1
id=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "install_layout: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
cd "$tmp/prefix"
[ -x bin/pelverin ] || fail "bin/pelverin is missing or not executable"
entry=share/applications/$id.desktop
[ -f "$entry" ] || fail "$entry is missing"
desktop-file-validate "$entry" || fail "$entry is not a valid desktop entry"
for line in "Name=Pelverin" "Comment=Pelverin - Ardensy Edition" "Exec=pelverin" "Icon=$id" "Categories=Office;"; do
  grep -qxF "$line" "$entry" || fail "$entry lacks the line $line"
done
for size in 16 24 32 48 64 128 256; do
  icon=share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -f "$icon" ] || fail "$icon is missing"
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "$icon is not ${size}x${size}"
done
installed=$(find . -type f | sed 's|^\./||' | sort)

# The package: the same files under /usr, and the dependencies the program needs when it runs.
(cd "$build" && cpack -G DEB -B "$tmp/package" >/dev/null) || fail "cpack failed"
deb=$(ls "$tmp"/package/*.deb)
packaged=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./usr/||' | sort)
[ "$packaged" = "$installed" ] || fail "the package holds other files than the install: $packaged"
depends=$(dpkg-deb -f "$deb" Depends)
for dependency in libwebkit2gtk-4.1-0 libgtk-3-0 fonts-dejavu-core fonts-noto-color-emoji; do
  [[ ", $depends," == *", $dependency"[\ ,]* ]] || fail "Depends lacks $dependency: $depends"
done
[ "$(dpkg-deb -f "$deb" Package Version | tr '\n' ' ')" = "Package: pelverin Version: 6.3.3 " ] || fail "wrong name or version"
echo "install_layout: $(echo "$installed" | wc -l) files installed and packaged; Depends: $depends"
