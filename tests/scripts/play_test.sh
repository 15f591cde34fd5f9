#!/usr/bin/env bash
# ./play and scripts/build-release on a stand-in checkout (a tiny program named sirenline that
# prints its working folder and arguments): a progress line only while building, the game's
# paths taken from where the command was typed, the compiler's errors and a non-zero status when
# the build fails, and a moved checkout that builds again.
# Usage: play_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
mkdir -p "${SIRENLINE_TEST_TMP:-/tmp}"
work=$(mktemp -d "${SIRENLINE_TEST_TMP:-/tmp}/play-test-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
expect_in() { grep -qF -- "$2" <<<"$3" || fail "$1: expected '$2' in: $3"; }

checkout="$work/checkout"
mkdir -p "$checkout/scripts" "$checkout/app"
cp "$source_dir/play" "$checkout/"
cp "$source_dir/scripts/build-release" "$checkout/scripts/"
printf '#!/usr/bin/env bash\necho "install-deps: all 3 packages are installed"\n' >"$checkout/scripts/install-deps"
chmod +x "$checkout/scripts/install-deps"
cat >"$checkout/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(standin LANGUAGES CXX)
add_subdirectory(app)
CMAKE
echo 'add_executable(sirenline main.cpp)' >"$checkout/app/CMakeLists.txt"
cat >"$checkout/app/main.cpp" <<'CPP'
#include <cstdio>
#include <unistd.h>
int main(int argc, char** argv) {
    char cwd[4096];
    std::printf("cwd=%s", getcwd(cwd, sizeof cwd));
    for (int i = 1; i < argc; ++i) std::printf(" %s", argv[i]);
    std::printf("\n");
}
CPP
elsewhere="$work/elsewhere"
mkdir -p "$elsewhere"
cd "$elsewhere"

# First run: one progress line on stderr, the program's output alone on stdout.
status=0
out=$("$checkout/play" --data-dir saves --screenshot shot.png 2>"$work/err") || status=$?
err=$(cat "$work/err")
[[ $status -eq 0 ]] || fail "first run exited $status: $err"
[[ "$out" == "cwd=$elsewhere --data-dir saves --screenshot shot.png" ]] || fail "first run printed '$out'"
expect_in "first run" "play: building the game (the first time takes about a minute)... done" "$err"
[[ $(grep -c . <<<"$err") -eq 1 ]] || fail "first run said more than one line: $err"

# Up to date: nothing on stderr.
err=$("$checkout/play" 2>&1 >/dev/null) || fail "second run failed: $err"
[[ -z "$err" ]] || fail "an up-to-date run said: $err"

# A broken source: the compiler's error, the log's place, a non-zero status, nothing on stdout.
echo 'int broken(' >>"$checkout/app/main.cpp"
status=0
out=$("$checkout/play" 2>"$work/err") || status=$?
err=$(cat "$work/err")
[[ $status -ne 0 ]] || fail "a failed build exited 0"
[[ -z "$out" ]] || fail "a failed build printed on stdout: $out"
expect_in "failed build" "play: building the game (the first time takes about a minute)... failed" "$err"
expect_in "failed build" "error: expected" "$err"
expect_in "failed build" "play: the whole build output is in $checkout/build-release/build.log" "$err"

# Mended and moved: the old build cache is dropped and the game builds where the checkout is now.
sed -i '$d' "$checkout/app/main.cpp"
mv "$checkout" "$work/moved"
status=0
out=$("$work/moved/play" here 2>"$work/err") || status=$?
err=$(cat "$work/err")
[[ $status -eq 0 ]] || fail "the moved checkout exited $status: $err"
[[ "$out" == "cwd=$elsewhere here" ]] || fail "the moved checkout printed '$out'"
expect_in "moved checkout" "play: the checkout moved; building afresh" "$err"

if [[ $failures -gt 0 ]]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "play: all cases passed"
