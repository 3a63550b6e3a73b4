# Sourced by scripts/sanitize and scripts/fuzz: how the sanitizer builds run.
# Leaks are checked; the suppressions name only the libraries below us, each entry with its reason.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export ASAN_OPTIONS=suppressions=$here/asan.supp:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1
export LSAN_OPTIONS=suppressions=$here/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=$here/ubsan.supp

# Configures the sanitizer build folder once (clang, with the fuzz targets as libFuzzer programs).
# A unity build: instrumented, the whole project takes twice as long to compile file by file, which
# CI cannot afford.
configure_sanitize_build() {
    local build=$1
    [ -f "$build/build.ninja" ] && return 0
    local launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDEX_FUZZ=ON -DCMAKE_UNITY_BUILD=ON \
        "${launcher[@]}"
}
