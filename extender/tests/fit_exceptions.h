#pragma once
// The deliberate cases of the extender's window for the fit check (testkit/fit_check.h), each with
// its reason; the fit tests of every page and of every screen share them.
#include "testkit/fit_check.h"

inline constexpr FitCheck::Exception kExtenderFitExceptions[] = {
    {"frmMAIN",
     "cmdTONGUE",
     "the language-template button lies beyond the window's right edge on purpose: "
     "only its keyboard path reaches it"},
    {"frmMAIN", "Label1", "the left column's band reaches under the pages, which cover it"},
};
