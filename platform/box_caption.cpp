#include "platform/box_caption.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLayout>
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

void WidenBoxForCaption(QDialog *box) {
    // A box takes its width from its layout when it is shown: a row holding only this much room.
    // Asking its size hint makes a box that lays itself out lazily (an input box) do so now.
    box->sizeHint();
    QLayout *layout = box->layout();
    if (layout == nullptr)
        return;
    auto *room =
        new QSpacerItem(CaptionRoom(box->windowTitle()), 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    if (auto *grid = qobject_cast<QGridLayout *>(layout))
        grid->addItem(room, grid->rowCount(), 0, 1, grid->columnCount());
    else
        layout->addItem(room);
}

} // namespace Forms
