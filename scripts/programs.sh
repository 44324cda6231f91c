# shellcheck shell=bash
# The four programs by the names scripts/run, scripts/start-check and the benchmarks take, each with
# the executable it is built as (cmake/Veltaro.cmake's veltaro_program).  Sourced by those scripts;
# the benchmarks read the same "program_<name>=<executable>" lines (bench/bench_programs.h), so this
# file is the one place that pairs them.
program_multiviewer=Veltaro_Multiviewer
program_matrix=Veltaro_Matrix
program_extender=Veltaro_QLXx-300HB
program_videowall=Veltaro_Video_Wall

# program_executable <name>: prints the executable of a program; fails for a name that is none.
program_executable() {
    [[ $1 =~ ^[a-z]+$ ]] || return 1
    local variable=program_$1
    [ -n "${!variable:-}" ] || return 1
    echo "${!variable}"
}
