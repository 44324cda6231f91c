#pragma once
// The colour a switcher program's pages show around their controls, read as a user sees it: each
// tab clicked in turn, the window grabbed, a pixel of the page where no control lies.
#include "switcher/shell/main_tab_control.h"
#include "switcher/shell/main_window.h"
#include "switcher/shell/shell_program.h"
#include "switcher/tests/main_window_input.h"

#include "testkit/qstring_printer.h"

#include <QCoreApplication>
#include <QImage>
#include <QRegion>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

/// The middle of the largest part of a surface that the window shows and no visible control of it
/// covers, in the surface's window; none when its controls cover it all.  A page that scrolls its
/// own contents shows them on the widget it scrolls.
inline std::optional<QPoint> BackgroundPoint(const QWidget *surface) {
    if (const auto *area = qobject_cast<const QScrollArea *>(surface); area != nullptr && area->widget())
        surface = area->widget();
    QRegion free = surface->visibleRegion();
    for (const QObject *child : surface->children()) {
        const auto *control = qobject_cast<const QWidget *>(child);
        if (control != nullptr && control->isVisible() && !control->isWindow())
            free -= control->geometry();
    }
    QRect largest;
    for (const QRect &part : free) {
        if (part.width() * part.height() > largest.width() * largest.height())
            largest = part;
    }
    if (largest.isEmpty())
        return std::nullopt;
    return surface->mapTo(surface->window(), largest.center());
}

/// The colour the window shows at the surface's background point, as grabbed now (#rrggbb), or
/// why there is none.
inline QString ShownBackground(const QWidget *surface) {
    const std::optional<QPoint> at = BackgroundPoint(surface);
    if (!at)
        return QStringLiteral("no background left uncovered");
    return surface->window()->grab().toImage().pixelColor(*at).name();
}

/// Clicks every tab of the window and expects the page it shows (a page inside the window, or a
/// window of its own) in the colour around its controls.
inline void ExpectEveryPageInColour(MainWindow &window, const QColor &colour) {
    const std::vector<int> tabs = window.tabControl()->tabMap();
    ASSERT_FALSE(tabs.empty());
    for (int tab : tabs) {
        ASSERT_NO_FATAL_FAILURE(ClickPageTab(window, tab));
        QCoreApplication::processEvents();
        const int descriptor = window.program().tabPages.at(std::size_t(tab)).descriptor;
        const QWidget *page = window.program().builtWindow(descriptor);
        ASSERT_NE(page, nullptr) << "tab " << tab;
        const QString name = window.tabControl()->tabTexts().value(
            int(std::find(tabs.begin(), tabs.end(), tab) - tabs.begin()));
        EXPECT_EQ(ShownBackground(page), colour.name()) << name.toStdString();
    }
}
