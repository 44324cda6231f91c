#pragma once
// Waiting, in a test, until a program's main window has been drawn once and what follows its first
// drawing (Forms::AfterFirstDrawn: the auto-connect) has run, as a person sees the program start.
#include "platform/first_drawn.h"

#include <QTest>

#include <memory>

/// False when the window was not drawn within the time.
inline bool WaitUntilFirstDrawn(QWidget *window, int timeoutMs = 5000) {
    const auto drawn = std::make_shared<bool>(false);
    Forms::AfterFirstDrawn(window, [drawn] { *drawn = true; });
    return QTest::qWaitFor([drawn] { return *drawn; }, timeoutMs);
}
