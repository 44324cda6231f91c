#include "platform/box_caption.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace Forms {

namespace {

/// The frame's icon and its three buttons, each about a line high, with their gaps.
constexpr int kCaptionButtonLines = 6;

} // namespace

int CaptionRoom(const QString &caption) {
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(caption) + kCaptionButtonLines * metrics.height();
}

void WidenBoxForCaption(QMessageBox *box) {
    auto *grid = qobject_cast<QGridLayout *>(box->layout());
    if (grid == nullptr)
        return;
    // The box takes its width from its layout when it is shown: a row holding only this much room.
    grid->addItem(
        new QSpacerItem(CaptionRoom(box->windowTitle()), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
        grid->rowCount(),
        0,
        1,
        grid->columnCount());
}

} // namespace Forms
