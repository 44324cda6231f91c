# shellcheck shell=bash
# shown_build <log> <build command...>: runs the build (scripts/build and its arguments) with its
# progress printed as it goes and kept in <log>.  A failed build prints its errors again at the end,
# where they are seen, with the place of the whole log, and ends the script that called it.

# failed_steps <script name> < ninja's output: each failed step, its target and what it said (its
# command line is in the log).  A step that said nothing, or only the shell's word for the
# signal that stopped it ("Killed", "Segmentation fault"), is told by how it ended as far as the log
# says (its exit status, which newer ninjas give as "FAILED: [code=N] target"): a compiler stopped
# from outside (the machine short of memory, a process killed) ends so, and the same build run again
# may well pass.
failed_steps() {
    awk -v name="$1" '
        function finish() {
            if (step == "")
                return
            show(step)
            for (i = 1; i <= said; ++i)
                show(words[i])
            code = ""
            if (match(step, /^FAILED: \[code=[0-9]+\]/))
                code = substr(step, 15, RLENGTH - 15)
            if (said == 0) {
                show(code != "" ? "(it ended with exit status " code " and no message)" \
                                : "(it failed with no message; this ninja logs no exit status)")
                ++silent
            } else if (said == 1 && words[1] ~ signal) {
                show("(it was stopped by a signal: " words[1] ")")
                ++silent
            }
            step = ""
        }
        function show(line) { if (++shown <= 60) print line }
        BEGIN {
            signal = "^(Killed|Terminated|Hangup|Aborted|Segmentation fault|Bus error|Illegal instruction|" \
                     "Floating point exception|Quit|Trace/breakpoint trap|CPU time limit exceeded|" \
                     "File size limit exceeded|User defined signal [12])( \\(core dumped\\))?$"
        }
        /^FAILED: / { finish(); step = $0; said = 0; getline; next } # the line after is its command
        /^(ninja: |\[[0-9]+\/[0-9]+\])/ { finish(); next }
        step != "" { words[++said] = $0 }
        END {
            finish()
            if (silent > 0)
                print name ": a step that fails with no message of its own was most likely stopped from" \
                      " outside (the machine short of memory, its process killed): running " name \
                      " again may be enough"
        }'
}
shown_build() {
    local log=$1 name
    name=scripts/$(basename "$0")
    shift
    mkdir -p "$(dirname "$log")"
    if "$@" 2>&1 | tee -i "$log"; then
        return 0
    fi
    echo >&2
    if grep -q '^ninja: build stopped: interrupted' "$log"; then
        echo "$name: the build was stopped; its log so far is $log" >&2
        exit 130
    fi
    echo "$name: the build failed:" >&2
    if grep -q '^FAILED: ' "$log"; then
        failed_steps "$name" <"$log" >&2
    else
        tail -n 30 "$log" >&2
    fi
    echo "$name: the whole log is $log" >&2
    exit 1
}
