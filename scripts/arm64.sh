#!/usr/bin/env bash
# Builds the whole program and its test programs for 64-bit ARM (the boards small
# machines are often driven from) with Debian's aarch64 cross compiler and the arm64
# libraries through multiarch, then runs the test programs that need no toolkit under
# qemu-user. Takes long (a full build and an emulated run); not part of CI.
#   ARM64_BUILD=dir   build folder (default build/arm64)
#   BUILD_JOBS=n      build parallelism (default 4)
#   ARM64_TESTS="core output"  only these test programs (test_<name>)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${ARM64_BUILD:-build/arm64}
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive

# The cross compiler, the emulator and the arm64 libraries. GEOS's development package
# cannot stand beside the host's: its arm64 run-time library is linked directly and
# the host's headers (the same on both) are used.
PKGS=(g++-aarch64-linux-gnu qemu-user qt6-base-dev:arm64 libgl-dev:arm64 libfreetype-dev:arm64
      libfontconfig-dev:arm64 libgtest-dev:arm64 libpolyclipping-dev:arm64 libgeos-c1v5:arm64)
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    $SUDO dpkg --add-architecture arm64
    $SUDO apt-get update -q
fi
missing=()
for p in "${PKGS[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    $SUDO apt-get update -q
    $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
bash scripts/deps.sh  # the host's own tools (Qt's moc and uic run on the host)

GEOS=$(ls /usr/lib/aarch64-linux-gnu/libgeos_c.so* 2>/dev/null | head -n1)
[ -n "$GEOS" ] || { echo "Err: no arm64 GEOS C library"; exit 1; }
mkdir -p "$BUILD"
BUILD=$(cd "$BUILD" && pwd)  # a relative or an absolute folder alike
cat >"$BUILD/aarch64.cmake" <<'EOF'
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_PREFIX_PATH /usr/lib/aarch64-linux-gnu/cmake)
# Programs run at build time (the program folder's maker) go through the emulator.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
# Qt's code generators are the host's.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
EOF
LAUNCHER=()
command -v ccache >/dev/null && LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$BUILD/aarch64.cmake" \
    -DGEOS_C="$GEOS" "${LAUNCHER[@]}"
cmake --build "$BUILD" -j "${BUILD_JOBS:-4}"

# The toolkit-free test programs under the emulator (the Qt tests need a display
# server built for arm64; they are built, not run).
# The arm64 C library and loader are multiarch's (/lib/ld-linux-aarch64.so.1).
failed=()
for t in ${ARM64_TESTS:-core shell commands tools cam output formats platform}; do
    exe="$BUILD/tests/test_$t"
    [ -x "$exe" ] || continue
    file "$exe" | grep -q aarch64 || { echo "Err: $exe is not an arm64 program"; exit 1; }
    echo "== test_$t under qemu-aarch64"
    # Each program in its own folder: tests write beside their working folder.
    # qemu-user ignores a guest's address-space limit (it would bind the emulator itself),
    # so the conversion that must end at its memory limit cannot end there emulated.
    (cd "$BUILD/tests" && QT_QPA_PLATFORM=offscreen qemu-aarch64 "./test_$t" --gtest_brief=1 \
        --gtest_filter=-EpsConfinedTest.DiskFillersAndMemoryEatersAreEnded) || failed+=("test_$t")
done
if ((${#failed[@]})); then
    echo "Err: failed under qemu-aarch64: ${failed[*]}"
    exit 1
fi
echo "arm64: everything built, the toolkit-free tests pass under qemu-aarch64"
