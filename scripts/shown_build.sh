# shellcheck shell=bash
# shown_build <log> <build command...>: runs the build (scripts/build and its arguments) with its
# progress printed as it goes and kept in <log>.  A failed build prints its errors again at the end,
# where they are seen, with the place of the whole log, and ends the script that called it.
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
        # Each failed step: its target and the compiler's words (its command line is in the log).
        awk '/^FAILED: / { shown = 1; print; getline; next }
             /^(ninja: build stopped|\[[0-9]+\/[0-9]+\])/ { shown = 0 }
             shown' "$log" | head -n 60 >&2
    else
        tail -n 30 "$log" >&2
    fi
    echo "$name: the whole log is $log" >&2
    exit 1
}
