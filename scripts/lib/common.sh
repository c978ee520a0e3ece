# Sourced by every script. Progress goes to standard error, so standard output is the script's own.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Debian 12 packages, by what they are needed for.
build_packages=(cmake ninja-build)
native_packages=(g++ doctest-dev libbenchmark-dev)
windows_packages=(mingw-w64-tools libwine libwine-dev)
win64_packages=(g++-mingw-w64-x86-64-win32 doctest-dev python3 python3-pyftpdlib)
win32_packages=(g++-mingw-w64-i686-win32)
wine_packages=(wine wine64 fonts-wine xvfb)
wine32_packages=(wine32:i386 qemu-user)
lint_packages=(git clang-format clang-tidy)
fuzz_packages=(clang libclang-rt-14-dev doctest-dev)

# How many cores a build, a test run or the fuzzing may use: CMake's own setting, else all of them.
cores=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

step() { printf '== %s\n' "$*" >&2; }

fail() {
  printf '%s: %s\n' "$(basename "$0")" "$*" >&2
  exit 1
}

is_installed() { dpkg-query -W -f '${db:Status-Status}\n' "$1" 2>/dev/null | grep -x installed >/dev/null; }

# need PACKAGE...: installs those that are missing.
need() {
  command -v apt-get >/dev/null || fail "this needs Debian 12 with the packages: $*"
  local package missing=() as_root=()
  for package; do is_installed "$package" || missing+=("$package"); done
  ((${#missing[@]})) || return 0

  step "Installing ${missing[*]}"
  if ((EUID != 0)); then
    command -v sudo >/dev/null || fail "please install the packages: ${missing[*]}"
    as_root=(sudo)
  fi
  if [[ ${missing[*]} == *:i386* ]]; then "${as_root[@]}" dpkg --add-architecture i386; fi
  "${as_root[@]}" apt-get update -qq >&2
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -qq -y --no-install-recommends "${missing[@]}" >&2
}

# quietly COMMAND...: shows the command's output only when it fails.
quietly() {
  local output
  output=$("$@" 2>&1) || {
    printf '%s\n' "$output" >&2
    return 1
  }
}

# A script's --help uses no core.
if [[ ${1:-} != -h && ${1:-} != --help && ! $cores =~ ^[1-9][0-9]*$ ]]; then
  fail "CMAKE_BUILD_PARALLEL_LEVEL should be a number of cores, not \"$cores\""
fi

# build PRESET [TARGET...]
build() {
  local preset=$1
  shift
  step "Building $preset"
  mkdir -p "$root/build"
  {
    flock 9 # Another script may be building the same preset.
    quietly cmake -S "$root" --preset "$preset"
    quietly cmake --build "$root/build/$preset" --parallel "$cores" ${1:+--target "$@"} -- --quiet
  } 9>"$root/build/$preset.lock"
}

# in_wine FUNCTION [ARGUMENT...]: runs a function of the calling script under scripts/with-wine, for
# half an hour at most. It sees this file's names and its arguments, and no others.
in_wine() {
  "$root/scripts/with-wine" timeout --foreground --verbose 30m \
    bash -c "source ${root@Q}/scripts/lib/common.sh; $(declare -f "$1"); ${*@Q}" "$0"
}
