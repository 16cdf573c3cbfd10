#!/bin/bash
# The Debian package, built from the tree as `make deb` builds it, as
# lintian, a packager and apt meet it: lintian's verdict, the files it
# holds against those `make install` puts in place, what it depends
# on, how it was built, and one version everywhere.
#
#   deb_test.sh SOURCE BUILD VERSION
# VERSION is the one the build defines (CMake's project version).
set -u
src="$1"
build="$2"
version="$3"
tmp="$(mktemp -d)"
cleanup() {
    # the build's own install record, put back as it was
    for f in install_manifest.txt install_dirs.txt; do
        rm -f "$build/$f"
        [ -f "$tmp/saved-$f" ] && mv "$tmp/saved-$f" "$build/$f"
    done
    rm -rf "$tmp"
}
trap cleanup EXIT

. "$src/tests/common/shelltest.sh"

absent=""
for prog in dpkg-buildpackage dpkg-parsechangelog dpkg-architecture dpkg-deb dh lintian readelf; do
    command -v "$prog" >/dev/null 2>&1 || absent="$absent $prog"
done
if [ -n "$absent" ]; then
    echo "skipped: Debian's packaging tools are missing ($absent); scripts/install-deps --deb installs them"
    exit 77
fi

# ---- the package builds ------------------------------------------
deb=""
if sh "$src/scripts/deb" "$src" "$tmp/dist" >"$tmp/deb.out" 2>&1; then
    deb="$(ls "$tmp"/dist/quenlo_*.deb 2>/dev/null | head -1)"
else
    cat "$tmp/deb.out"
fi
check "scripts/deb builds a package" test -n "$deb"
[ -n "$deb" ] || { echo "$pass passed, $fail failed"; exit 1; }
log="$tmp/dist/build.log"
changelog="$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)"
arch="$(dpkg-architecture -qDEB_HOST_ARCH)"
check "the package is named quenlo_${changelog}_$arch.deb" test "$(basename "$deb")" = "quenlo_${changelog}_$arch.deb"

# ---- lintian: no error, no warning -------------------------------
# (the notes it is told to keep quiet about are in
# debian/quenlo.lintian-overrides, each with its reason)
lintian --fail-on error,warning --display-info --pedantic "$deb" >"$tmp/lintian.out" 2>&1
verdict=$?
echo "lintian says:"; grep -v '^running with root privileges' "$tmp/lintian.out" | sed 's/^/    /'
check "lintian finds no error and no warning" test "$verdict" -eq 0
check "lintian names no error or warning tag" sh -c "! grep -q '^[EW]: ' '$tmp/lintian.out'"

# ---- how it was built --------------------------------------------
# The compiler's lines carry the distribution's flags (hardening
# among them) and Release's own.
compiles="$(grep -E '^\[[0-9]+/[0-9]+\] /usr/bin/c\+\+ .* -c ' "$log")"
check "the build log shows the compiler's lines" test -n "$compiles"
for flag in -fstack-protector-strong -D_FORTIFY_SOURCE= -Werror=format-security -DNDEBUG; do
    check "every compiler line carries $flag" sh -c "! printf '%s\n' \"\$1\" | grep -v -q -e '$flag'" sh "$compiles"
done
warnings="$(grep -E ': warning: ' "$log")"
check "the package builds without a compiler warning${warnings:+:
$warnings}" test -z "$warnings"

root="$tmp/root"
dpkg-deb -x "$deb" "$root"
program="$root/usr/libexec/quenlo/quenlo"
dynamic="$(readelf -d "$program" 2>/dev/null)"
check "the program is position-independent" sh -c "readelf -h '$program' | grep -q 'Type: *DYN'"
check "the program binds every symbol at start (-z now)" sh -c "printf '%s' \"\$1\" | grep -q 'BIND_NOW'" sh "$dynamic"
check "the program's relocations are read-only (-z relro)" sh -c "readelf -l '$program' | grep -q GNU_RELRO"
check "the program calls the fortified functions" sh -c "readelf --dyn-syms -W '$program' | grep -q '__[a-z_]*_chk'"

# ---- the files: those make install puts in place -----------------
# `make install` under a prefix, from the suite's build; the package
# holds the same files under /usr, with Debian's own differences: the
# manual pages compressed, the licence as the copyright file, and the
# package's changelog and lintian overrides beside them.
for f in install_manifest.txt install_dirs.txt; do
    [ -f "$build/$f" ] && mv "$build/$f" "$tmp/saved-$f"
done
prefix="$tmp/prefix"
mkdir -p "$prefix"
sh "$src/scripts/install" "$build" "$prefix" >/dev/null
(cd "$prefix" && find . ! -type d | sed 's|^\./||') \
    | sed -e 's|^\(share/man/.*\.[0-9]\)$|\1.gz|' -e 's|^share/doc/quenlo/LICENSE$|share/doc/quenlo/copyright|' \
    | { cat; echo share/doc/quenlo/changelog.Debian.gz; echo share/lintian/overrides/quenlo; } | sort >"$tmp/installed"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./usr/||' | sort >"$tmp/packaged"
check "make install installs files (found $(wc -l <"$tmp/installed"))" test "$(wc -l <"$tmp/installed")" -gt 10
check "the package holds exactly the files make install installs, under /usr" diff "$tmp/installed" "$tmp/packaged"
check "the package holds nothing outside /usr" sh -c "! dpkg-deb -c '$deb' | awk '{ print \$6 }' | grep -v -q -e '^\./\$' -e '^\./usr/'"
copyright="$root/usr/share/doc/quenlo/copyright"
check "the copyright file is machine-readable" grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright"
check "the copyright file gives the program GPL-3.0-or-later" \
    sh -c "grep -A2 -x 'Files: \*' '$copyright' | grep -q -x 'License: GPL-3.0-or-later'"

# ---- what it depends on ------------------------------------------
depends="$(dpkg-deb -f "$deb" Depends)"
recommends="$(dpkg-deb -f "$deb" Recommends)"
echo "Depends: $depends"
echo "Recommends: $recommends"
has() { printf '%s\n' "$1" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -q -x -E "$2"; }
for lib in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libcups2; do
    check "Depends names $lib" has "$depends" "${lib}(t64)?"
done
for p in cups-client printer-driver-cups-pdf; do
    check "Recommends names $p" has "$recommends" "$p"
done

# ---- one version everywhere --------------------------------------
# The build defines it; the changelog, the metadata and the manual
# page say it in words of their own, and must say the same.
check "debian/changelog's version ($changelog) is the program's ($version) and a Debian revision" \
    test "${changelog%-*}" = "$version" -a "$changelog" != "$version"
check "the package's version is the changelog's" test "$(dpkg-deb -f "$deb" Version)" = "$changelog"
answer="$("$root/usr/bin/quenlo" --version 2>&1 | head -1)"
check "the packaged quenlo --version says 'quenlo $version' (said '$answer')" test "$answer" = "quenlo $version"
check "the packaged quenlo --help answers" sh -c "'$root/usr/bin/quenlo' --help | grep -q '^Usage: quenlo'"
release="$(grep -o '<release version="[^"]*"' "$root/usr/share/metainfo/org.quenlo.Quenlo.metainfo.xml" | head -1 | cut -d'"' -f2)"
check "the metainfo's latest release is $version (says '$release')" test "$release" = "$version"
th="$(zcat "$root/usr/share/man/man1/quenlo.1.gz" | sed -n 's/^\.TH QUENLO 1 "[^"]*" "Quenlo \([^"]*\)".*/\1/p')"
check "the manual page is of Quenlo $version (says '$th')" test "$th" = "$version"

echo "$pass passed, $fail failed"
[ "$fail" -eq 0 ]
