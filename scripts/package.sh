#!/usr/bin/env bash
# Builds Ruvo's Debian package with CPack: build/package/ruvo_<version>_<arch>.deb, compiled
# with Debian's hardening flags and depending on the libraries dpkg-shlibdeps finds.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)

cmake --preset package -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build --preset package -j "$(nproc)"
rm -f build/package/ruvo_*.deb
cpack --preset package
ls build/package/ruvo_*.deb
