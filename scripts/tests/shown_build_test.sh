#!/usr/bin/env bash
# A failed build as scripts/shown_build.sh shows it: each failed step with what it said; a step that
# said nothing, or only the shell's word for the signal that stopped it, told by how it ended, with
# the advice to run the build again, which a step with a compiler's error does not get.  A real
# ninja runs steps that fail so; the lines of ninjas and shells this machine lacks are given as
# they print them.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=scripts/shown_build.sh
source "$root/scripts/shown_build.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect <what> <text> <line...>: each line is a whole line of the text, in this order.
expect() {
    local what=$1 text=$2
    shift 2
    if ! printf '%s\n' "$@" |
        awk 'NR == FNR { want[++n] = $0; next } $0 == want[found + 1] { ++found } END { exit found < n }' \
            - <(printf '%s\n' "$text"); then
        printf 'FAILED: %s: not these lines in this order:\n%s\nin:\n%s\n' "$what" "$(printf '  %s\n' "$@")" \
            "$text" >&2
        failures=$((failures + 1))
    fi
}
# expect_no <what> <text> <pattern>: no line of the text holds the pattern.
expect_no() {
    if grep -qF -- "$3" <<<"$2"; then
        printf 'FAILED: %s: "%s" in:\n%s\n' "$1" "$3" "$2" >&2
        failures=$((failures + 1))
    fi
}
# advice <script>: the line that tells a failure without a message.
advice() {
    echo "$1: a step that fails with no message of its own was most likely stopped from outside" \
        "(the machine short of memory, its process killed): running $1 again may be enough"
}

# A real build: one step ends with status 1 and no word, one with a compiler's error.
cat >"$work/build.ninja" <<'NINJA'
rule step
  command = $cmd
  description = making $out
build quiet.o: step
  cmd = sh -c 'exit 1'
build erring.o: step
  cmd = sh -c 'echo "erring.cpp:3:1: error: expected ;" >&2; exit 1'
NINJA
status=0
shown=$(cd "$work" && set -o pipefail && (shown_build "$work/build.log" ninja -k 0 -j 1) 2>&1 >/dev/null) ||
    status=$?
[ "$status" -eq 1 ] || { echo "FAILED: the failed build ended with $status" >&2; failures=$((failures + 1)); }
expect "a real build" "$shown" "scripts/$(basename "$0"): the build failed:" \
    "scripts/$(basename "$0"): the whole log is $work/build.log"
if grep -q '^FAILED: \[code=' "$work/build.log"; then # a ninja that logs the exit status
    expect "a real build" "$shown" "FAILED: [code=1] quiet.o " "(it ended with exit status 1 and no message)"
else
    expect "a real build" "$shown" "FAILED: quiet.o " "(it failed with no message; this ninja logs no exit status)"
fi
expect "a real build" "$shown" "erring.cpp:3:1: error: expected ;"
expect "a real build" "$shown" "$(advice "scripts/$(basename "$0")")"

# The lines of a ninja that gives the exit status, and of a shell that saw its compiler killed.
shown=$(failed_steps scripts/run <<'LOG'
[1/4] Building CXX object extender/CMakeFiles/extender.dir/traffic_box.cpp.o
FAILED: [code=1] extender/CMakeFiles/extender.dir/traffic_box.cpp.o 
/usr/bin/ccache /usr/bin/clang++ -c traffic_box.cpp
[2/4] Building CXX object extender/CMakeFiles/extender.dir/frm_main.cpp.o
FAILED: extender/CMakeFiles/extender.dir/frm_main.cpp.o 
/usr/bin/ccache /usr/bin/clang++ -c frm_main.cpp
Killed
[3/4] Building CXX object extender/CMakeFiles/extender.dir/io.cpp.o
FAILED: extender/CMakeFiles/extender.dir/io.cpp.o 
/usr/bin/ccache /usr/bin/clang++ -c io.cpp
Segmentation fault (core dumped)
ninja: build stopped: subcommand failed.
LOG
)
expect "steps that said nothing" "$shown" "FAILED: [code=1] extender/CMakeFiles/extender.dir/traffic_box.cpp.o " \
    "(it ended with exit status 1 and no message)" "FAILED: extender/CMakeFiles/extender.dir/frm_main.cpp.o " \
    "Killed" "(it was stopped by a signal: Killed)" "FAILED: extender/CMakeFiles/extender.dir/io.cpp.o " \
    "(it was stopped by a signal: Segmentation fault (core dumped))" "$(advice scripts/run)"
expect_no "steps that said nothing" "$shown" "/usr/bin/ccache"

# A compiler's error, even of one line, is what the step said: no advice to run it again.
shown=$(failed_steps scripts/run <<'LOG'
FAILED: [code=1] a.o 
clang++ -c a.cpp
a.cpp:1:1: error: unknown type name 'Killed'
ninja: build stopped: subcommand failed.
LOG
)
expect "a compiler's error" "$shown" "FAILED: [code=1] a.o " "a.cpp:1:1: error: unknown type name 'Killed'"
expect_no "a compiler's error" "$shown" "again may be enough"
expect_no "a compiler's error" "$shown" "(it "

[ "$failures" -eq 0 ] || exit 1
echo "shown_build: every case as expected"
