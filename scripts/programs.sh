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
