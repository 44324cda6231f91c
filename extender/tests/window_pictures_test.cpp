// The extender's drawn pictures look the same whatever font the desktop gives the application.
#include "extender/window_pictures.h"

#include <QApplication>
#include <QFont>
#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST(WindowPictures, TheInformationLetterIsDrawnInTheProgramsFontNotTheDesktops) {
    // The application font belongs to the whole process, and EXPECT_EQ does not leave the test on
    // a mismatch, so the font kept here is put back even then.
    const QFont desktop = QApplication::font();
    // About gives its letter two thirds of the height in whole pixels: 21 at side 32 and 14 at
    // side 21.
    const QSize sizes[] = {{32, 32}, {21, 21}};
    for (const QSize &size : sizes) {
        QApplication::setFont(QFont(QStringLiteral("DejaVu Serif"), 20));
        const QImage underSerif = WindowPictures::About(size).toImage();
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 7));
        const QImage underMono = WindowPictures::About(size).toImage();
        EXPECT_EQ(underSerif, underMono) << size.width();
    }
    QApplication::setFont(desktop);
}

} // namespace
