# Sourced by scripts/test and scripts/fuzz: the sanitizer build's folder and the options its
# programs run with. Leak detection is on; the only leaks suppressed are those inside
# third-party libraries (scripts/lsan.supp), never the project's own.
# The checkout's root, when the caller has not set it (sourced by hand from a shell).
root=${root:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
sanitize_build=${TARVEL_SANITIZE_BUILD_DIR:-$root/build-sanitize}
# Debug: the sanitizer build compiles quickest there and keeps every assertion. Its debug
# information is line tables only (-g1): enough for the reports' frames, and full debug
# information made the folder some 25 GB.
sanitize_type=${TARVEL_SANITIZE_BUILD_TYPE:-Debug}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1:check_initialization_order=1:strict_init_order=1:detect_odr_violation=2}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp:print_suppressions=0}

configure_sanitize() {
  cmake -S "$root" -B "$sanitize_build" -G Ninja -DCMAKE_BUILD_TYPE="$sanitize_type" \
    -DTARVEL_WERROR=ON -DTARVEL_SANITIZE=ON -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 >/dev/null
}
