# shellcheck shell=bash
# answer_help <script> [its arguments...]: when the first argument is -h or --help, prints the
# script's usage, its opening comment, and ends the script; otherwise does nothing.  Each script
# calls it first, before it installs or builds anything.
answer_help() {
    case ${2:-} in
    -h | --help) ;;
    *) return 0 ;;
    esac
    awk 'NR == 1 { next } /^#/ { sub(/^# ?/, ""); print; next } { exit }' "$1"
    exit 0
}
