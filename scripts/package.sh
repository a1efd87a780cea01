#!/usr/bin/env bash
# Builds the Debian package of Velloro from a fresh build folder: optimised with debugging information as Debian
# builds its packages (-O2 -g; CPack strips the files it packs), without the tests and the benchmarks, laid out under /usr and packed by CPack (its Depends: cmake/Packaging.cmake). The last line printed
# is the path of the .deb.
#
#   scripts/package.sh
#
# The build folder is build-package/ (VELLORO_BUILD_DIR names another); it is emptied first, so nothing of an
# earlier build reaches the package. VELLORO_CMAKE_ARGS adds configure arguments (a compiler launcher).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

build_dir=${VELLORO_BUILD_DIR:-build-package}
rm -rf "$build_dir"
generator=()
if command -v ninja >/dev/null 2>&1; then
    generator=(-G Ninja)
fi
# shellcheck disable=SC2086 # VELLORO_CMAKE_ARGS is a list of arguments
cmake -S . -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLORO_WERROR=ON -DVELLORO_TESTS=OFF \
    -DVELLORO_BENCH=OFF -DVELLORO_PACKAGE=ON -DCMAKE_INSTALL_PREFIX=/usr ${VELLORO_CMAKE_ARGS:-}
cmake --build "$build_dir" --parallel "$(nproc)"
cpack --config "$build_dir/CPackConfig.cmake" -B "$build_dir/package" >&2

packages=("$build_dir"/package/velloro_*.deb)
if [ "${#packages[@]}" -ne 1 ] || [ ! -f "${packages[0]}" ]; then
    echo "package.sh: expected one package in $build_dir/package" >&2
    exit 1
fi
realpath "${packages[0]}"
