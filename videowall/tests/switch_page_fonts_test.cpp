// The video-wall program's Switch page shows its texts in the program's own fonts, whatever font
// the desktop gives the application: every control in the main font, the section captions in the
// designed Arial at 14 pixels.
#include "videowall/tests/videowall_test_support.h"

#include "videowall/videowall_switch_page.h"

#include "platform/designed_fonts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

bool showsText(const QWidget *w) {
    return qobject_cast<const QLabel *>(w) || qobject_cast<const QAbstractButton *>(w) ||
           qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QPlainTextEdit *>(w);
}

TEST_F(VideoWallProgramTest, TheSwitchPageShowsItsTextsInTheProgramsFontsNotTheDesktops) {
    const QFont desktop = QApplication::font();
    QApplication::setFont(QFont(QStringLiteral("DejaVu Serif"), 20)); // a desktop's own choice
    start();
    auto *page = dynamic_cast<VideoWallSwitchPage *>(app->window(VideoWallWindow::Switch));
    ASSERT_NE(page, nullptr);

    const QFontInfo main(app->gui.smallFont);
    // The three sections' titles and their "Inputs" captions.
    QList<QWidget *> captions;
    for (int id : {int(VideoWallSwitchPage::VideoTitle),
                   int(VideoWallSwitchPage::LoopTitle),
                   int(VideoWallSwitchPage::AudioTitle),
                   2040,
                   2041,
                   2042})
        captions << page->control(id);
    int checked = 0;
    for (QWidget *w : page->findChildren<QWidget *>()) {
        if (!showsText(w) || captions.contains(w))
            continue;
        const QFontInfo shown(w->font());
        EXPECT_EQ(shown.family(), main.family())
            << w->metaObject()->className() << " " << w->property("controlId").toInt();
        EXPECT_EQ(shown.pixelSize(), main.pixelSize())
            << w->metaObject()->className() << " " << w->property("controlId").toInt();
        ++checked;
    }
    EXPECT_GT(checked, 20);
    for (QWidget *caption : captions) {
        ASSERT_NE(caption, nullptr);
        const QFontInfo shown(caption->font());
        EXPECT_EQ(shown.family(), Forms::InstalledFamily(QStringLiteral("Arial")));
        EXPECT_EQ(shown.pixelSize(), 14);
    }
    QApplication::setFont(desktop);
}

} // namespace
