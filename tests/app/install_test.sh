#!/usr/bin/env bash
# `cmake --install` gives a layout that runs: bin/sirenline finds share/sirenline/content from
# wherever it is started, with no override and no help from the checkout's path, and a first
# start of the city reads the navigation meshes installed with it instead of baking them.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build_dir=$1
mkdir -p "${SIRENLINE_TEST_TMP:-/tmp}"
work=$(mktemp -d "${SIRENLINE_TEST_TMP:-/tmp}/install-test-XXXXXX")
trap 'rm -rf "$work"' EXIT
work=$(cd "$work" && pwd -P)

cmake --install "$build_dir" --prefix "$work/prefix" >"$work/install.log"
for file in bin/sirenline share/sirenline/content/data/cars.json share/sirenline/content/data/game_settings.json; do
  [[ -e "$work/prefix/$file" ]] || { echo "FAIL: the install has no $file" >&2; exit 1; }
done

mkdir "$work/run"
cd "$work/run"
status=0
SIRENLINE_CONTENT_DIR= ASAN_OPTIONS=detect_leaks=0 ../prefix/bin/sirenline --headless --car Hatchback --seconds 0.5 \
  --report json --data-dir saves >report.json 2>stderr.txt || status=$?
[[ $status -eq 0 ]] || { echo "FAIL: the installed game exited $status: $(cat stderr.txt)" >&2; exit 1; }
grep -qF '"mode":"test_ground"' report.json || { echo "FAIL: report $(cat report.json)" >&2; exit 1; }
grep -qF "content $work/prefix/share/sirenline/content " saves/sirenline.log ||
  { echo "FAIL: the installed game did not read the installed content:" >&2; grep -F "start:" saves/sirenline.log >&2; exit 1; }

meshes=("$work"/prefix/share/sirenline/content/navigation/*.navmesh)
[[ ${#meshes[@]} -eq 2 && -f "${meshes[0]}" ]] || { echo "FAIL: the install has navigation meshes: ${meshes[*]}" >&2; exit 1; }
status=0
SIRENLINE_CONTENT_DIR= ASAN_OPTIONS=detect_leaks=0 ../prefix/bin/sirenline --headless --mode thief --seconds 0.5 \
  --data-dir fresh >/dev/null 2>stderr.txt || status=$?
[[ $status -eq 0 ]] || { echo "FAIL: the installed thief session exited $status: $(cat stderr.txt)" >&2; exit 1; }
grep -qF "(1 shipped with the game, 0 baked, 0 from the cache, 1 on first use)" fresh/sirenline.log ||
  { echo "FAIL: the first start did not read the installed meshes:" >&2; grep -F "navigation" fresh/sirenline.log >&2; exit 1; }
[[ ! -e fresh/navcache ]] || { echo "FAIL: the first start wrote a navigation cache" >&2; exit 1; }
echo "install: the installed layout runs"
