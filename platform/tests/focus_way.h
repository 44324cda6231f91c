#pragma once
// A row of a table of the ways a control comes to have the keyboard: the way's name, whether the
// user chose the control so, and what the test does to give it (to the fixture holding the
// control).
#include <functional>
#include <ostream>

template <class Fixture> struct FocusWay {
    const char *name;
    bool chosen;
    std::function<void(Fixture &)> give;
};

template <class Fixture> void PrintTo(const FocusWay<Fixture> &way, std::ostream *out) {
    *out << way.name;
}
