# shellcheck shell=bash
# The four programs by the names scripts/run, scripts/start-check and the benchmarks take, each with
# the executable it is built as (cmake/Veltaro.cmake's veltaro_program), and how scripts/run reads
# the serial port a fake device prints at its start.  Sourced by those scripts; the benchmarks read
# the same "program_<name>=<executable>" lines (bench/bench_programs.h), and the tests of the fakes'
# start call fake_serial_pin, so this file is the one place that pairs them.
program_multiviewer=Veltaro_Multiviewer
program_matrix=Veltaro_Matrix
program_extender=Veltaro_QLXx-300HB
program_videowall=Veltaro_Video_Wall

# program_target <name>: prints the build target of a program (its executable with its data files).
program_target() {
    case $1 in
    multiviewer | matrix | videowall) echo "veltaro_$1" ;;
    extender) echo extender_program ;;
    *) return 1 ;;
    esac
}

# The release tree a user runs the programs from (scripts/run) and scripts/start-check starts them
# from: clang with precompiled headers, the fakes' programs, no tests.  One set of options, so that
# both scripts build into the same tree without configuring it afresh.
run_tree_options=(-DCMAKE_CXX_COMPILER=clang++ -DVELTARO_TESTS=OFF -DVELTARO_FAKES=ON)

# program_executable <name>: prints the executable of a program; fails for a name that is none.
program_executable() {
    [[ $1 =~ ^[a-z]+$ ]] || return 1
    local variable=program_$1
    [ -n "${!variable:-}" ] || return 1
    echo "${!variable}"
}

# fake_serial_pin: reads what a fake device printed at its start (testkit/fake_console.cpp,
# PrintSerialStart) from standard input and prints the pin of its pseudo-terminal,
# "COM1=<path>", as VELTARO_SERIAL_PORTS takes it; prints nothing while no line names one.
fake_serial_pin() {
    sed -n 's/.*VELTARO_SERIAL_PORTS=\(COM1=[^ ]*\).*/\1/p' | head -n 1
}
