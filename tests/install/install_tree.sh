#!/usr/bin/env bash
# The installed programs find their program folder in share/zenicho5: the cli prints with the shipped
# templates, and the window's first start seeds the work folder from there.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'pkill -P $$ 2>/dev/null || true; rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/zenicho5 bin/tallycoin bin/sheetrun bin/zenicho5-cli bin/zenicho5-cli-draw \
         share/zenicho5/cldata/kamoku1.dat "share/zenicho5/style/金種計算A4.sle" share/zenicho5/images/bar1.bmp \
         share/applications/org.zenicho5.Zenicho5.desktop share/applications/org.zenicho5.Tallycoin.desktop \
         share/icons/hicolor/scalable/apps/org.zenicho5.Zenicho5.svg \
         share/icons/hicolor/48x48/apps/org.zenicho5.Tallycoin.png \
         share/metainfo/org.zenicho5.Zenicho5.metainfo.xml share/mime/packages/zenicho5.xml \
         share/man/man1/zenicho5-cli.1.gz share/bash-completion/completions/zenicho5-cli; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
[ ! -e "$prefix/bin/style" ] || fail "the program folder went into bin/"

export XDG_DATA_HOME=$prefix/home XDG_RUNTIME_DIR=$prefix/run QT_QPA_PLATFORM=offscreen
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
cli=$prefix/bin/zenicho5-cli
[ "$("$cli" --version)" = "zenicho5-cli 5.10" ] || fail "zenicho5-cli --version"
"$cli" balances --help | grep -q "zenicho5-cli balances IN --month M" || fail "balances --help"

# No work folder yet: the cash book's template comes from share/zenicho5/style.
"$cli" --today 2026/12/15 new --mode 1 "$prefix/year.exv"
"$cli" --today 2026/12/15 print "$prefix/year.exv" --report 2 --month 12 --out "$prefix/page.txt" \
  || fail "print with the installed templates"
grep -q "現金出納帳" "$prefix/page.txt" || fail "the printed page holds no title"

# The window finds the calculator beside itself, and the calculator it names starts.
paths=$("$prefix/bin/zenicho5" --paths) || fail "zenicho5 --paths"
grep -qx "金種計算: $prefix/bin/tallycoin" <<<"$paths" || fail "the installed zenicho5 does not find its calculator: $paths"
"$prefix/bin/tallycoin" >/dev/null 2>&1 &
calculator=$!
sleep 2
kill -0 "$calculator" 2>/dev/null || fail "the calculator zenicho5 names did not start"
kill "$calculator"; wait "$calculator" 2>/dev/null || true

# The window's first start copies the masters and templates of share/zenicho5 into the work folder.
"$prefix/bin/zenicho5" "$prefix/year.exv" >/dev/null 2>&1 &
window=$!
work=$XDG_DATA_HOME/harbora/zenicho_xe5
for _ in $(seq 1 120); do
  [ -e "$work/style/金種計算A4.sle" ] && [ -e "$work/cldata/kamoku1.dat" ] && break
  sleep 0.5
done
kill "$window" 2>/dev/null || true
[ -e "$work/style/金種計算A4.sle" ] || fail "zenicho5 did not seed the work folder from share/zenicho5"
cmp -s "$work/cldata/kamoku1.dat" "$prefix/share/zenicho5/cldata/kamoku1.dat" || fail "seeded master differs"
echo "installed programs work from $prefix"
