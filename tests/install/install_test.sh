#!/bin/sh
# `make install` into a staging folder, as a packager runs it, and the program run from there:
# its link in bin, its window module found beside it, and the shipped news and rules as its
# default text folder. Usage: install_test.sh BUILD_TREE WITH_WINDOW(0|1)
set -eu
build=$1
with_window=$2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null

for f in usr/lib/vkcappgen/vkcappgen usr/share/vkcappgen/VKCNEWS.NOT \
         usr/share/vkcappgen/VKCRULES.NOT usr/share/man/man1/vkcappgen.1; do
  [ -f "$stage/$f" ] || fail "$f was not installed"
done
[ -L "$stage/usr/bin/vkcappgen" ] || fail "usr/bin/vkcappgen is not a link"
[ "$(readlink "$stage/usr/bin/vkcappgen")" = ../lib/vkcappgen/vkcappgen ] ||
  fail "usr/bin/vkcappgen links elsewhere: $(readlink "$stage/usr/bin/vkcappgen")"

program="$stage/usr/bin/vkcappgen"
"$program" --version | grep -q '^vkcappgen ' || fail "the installed program does not run"
cd "$stage"
"$program" --help | grep -qF "(default: $stage/usr/share/vkcappgen)" ||
  fail "the installed program does not read the shipped news and rules by default"
"$program" --text-dir . --help >/dev/null

# With the module, a window that cannot open says so (exit 1); without it the program says the
# build has none (exit 2): which one shows whether the module was found from bin's link.
set +e
SDL_VIDEODRIVER=no-such-driver "$program" --window --quiet >/dev/null 2>"$stage/window.err"
code=$?
set -e
if [ "$with_window" = 1 ]; then
  [ -f "$stage/usr/lib/vkcappgen/vkcappgen-sdl.so" ] || fail "the window module was not installed"
  [ $code -eq 1 ] && grep -q 'cannot open a window' "$stage/window.err" ||
    fail "the window module was not found: exit $code, $(cat "$stage/window.err")"
else
  [ $code -eq 2 ] || fail "a build without a window: exit $code"
fi
echo "installed and run from $stage"
