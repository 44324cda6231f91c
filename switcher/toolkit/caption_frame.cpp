/*
 * Gives a window without a system frame its own caption: geometry, hit test, title text and
 * painting. CaptionButtonRect serves both the hit test and the painting, so a button is drawn
 * exactly where it reacts. A hit goes into the tracker, whose state for each button then selects
 * the picture PaintCaption draws. DescrambleString stands apart from this and works on text alone.
 */
#include "switcher/toolkit/caption_frame.h"

#include "switcher/toolkit/icon_table.h"

#include <QFont>
#include <QPainter>

QRect CalcFrameBorders(const QRect &window) {
    using namespace CaptionFrame;
    // The right and bottom offsets are negative because they move inwards: an 800 x 600 window at
    // (0, 0) leaves a client area of 796 x 564 at (2, 34).
    return window.adjusted(kBorder, kCaptionHeight, -kBorder, -kBorder);
}

QRect CaptionButtonRect(int windowWidth, int index) {
    using namespace CaptionFrame;
    // The buttons run leftwards without gaps: at width 800 they start at x = 776, 760 and 744, and
    // 8 pixels stay free at the right edge.
    return {windowWidth - 24 - kButtonSize * index, kButtonTop, kButtonSize, kButtonSize};
}

CaptionButton CaptionButtonAt(int windowWidth, int x, int y) {
    if (y < 0 || y >= CaptionFrame::kCaptionHeight)
        return CaptionButton::None;
    // The enum starts its buttons at 1 in the same order as the indices, hence index + 1 below;
    // adding or reordering a button means changing both.
    for (int index = 0; index < 3; ++index) {
        if (CaptionButtonRect(windowWidth, index).contains(x, y))
            return CaptionButton(index + 1);
    }
    return CaptionButton::None;
}

bool CaptionHitTracker::update(CaptionButton hit) {
    // None is 0 and matches no index + 1, so it clears all three states; otherwise exactly one
    // button is hot.
    for (int index = 0; index < 3; ++index)
        m_states[std::size_t(index)] = int(hit) == index + 1 ? 1 : 0;
    if (hit == m_last)
        return false;
    m_last = hit;
    return true;
}

QString FormatCaptionTitle(const QString &appName,
                           int modelIndex,
                           const std::optional<CaptionModel> &model,
                           const QString &brand,
                           int inputs,
                           int outputs,
                           const QString &notSupported) {
    // Has to come before the next test, which would treat -2 like any other negative index.
    if (modelIndex == -2)
        return appName + QStringLiteral(" - ") + notSupported;
    if (modelIndex < 0 || !model)
        return appName;
    // A device the table does not know stops the walk at its end row, which has no name.
    QString title = appName + QStringLiteral(" - ") + brand;
    if (!model->name.isEmpty())
        title += u' ' + model->name;
    // An unsupported model never shows a size, whatever hideSize says.
    if (!model->supported)
        title += QStringLiteral(" - ") + notSupported;
    else if (!model->hideSize)
        title += QStringLiteral(" %1 x %2").arg(inputs).arg(outputs);
    return title;
}

// Works from the last character to the first while the key runs forwards and repeats. Each mask
// mixes a key character with the scrambled character to the right, or with 7 at the start. With
// key character 0x41 and last character 0x45, the mix is 0x46, the mask 0x06 and the result 0x43.
std::optional<QString> DescrambleString(QStringView scrambled, QStringView key) {
    constexpr qsizetype kBufferSize = 260;
    // An empty key would also mean reading key[0] and dividing by zero below. The longest text
    // accepted has 259 characters.
    if (scrambled.size() >= kBufferSize || key.isEmpty())
        return std::nullopt;
    QString plain(scrambled.size(), QChar());
    qsizetype j = 0;
    char16_t previous = 7;
    for (qsizetype i = scrambled.size() - 1; i >= 0; --i) {
        const char16_t ch = scrambled[i].unicode();
        const char16_t mix = key[j].unicode() ^ previous;
        // The masks change only low bits, so a character stays in its range: from 0x40 up six
        // bits, from 0x28 to 0x3F three, below that none. The range can therefore be told from the
        // scrambled character alone.
        char16_t mask = 0;
        if (ch >= 0x40)
            mask = mix & 0x3F;
        else if (ch >= 0x28)
            mask = mix & 0x07;
        plain[i] = QChar(char16_t(ch ^ mask));
        // Chained on the scrambled character, not the plain one; a zero falls back to the starting
        // value 7.
        previous = ch != 0 ? ch : 7;
        j = (j + 1) % key.size();
    }
    return plain;
}

void PaintCaption(QPainter &p,
                  const QSize &window,
                  const FrameImages &images,
                  const QString &title,
                  const QFont &largeFont,
                  const CaptionHitTracker &buttons) {
    using namespace CaptionFrame;
    const int w = window.width();
    const int h = window.height();
    // Only the caption strip and the borders: the client area belongs to the pages.
    p.fillRect(0, 0, w, kCaptionHeight, kFrameColour);
    p.fillRect(0, 0, kBorder, h, kFrameColour);
    p.fillRect(w - kBorder, 0, kBorder, h, kFrameColour);
    p.fillRect(0, h - kBorder, w, kBorder, kFrameColour);
    p.setPen(kFrameColour);
    // An outline drawn by drawRect reaches one pixel beyond the given size, hence w - 1 and h - 1.
    // The painter must come without a brush, or these calls would fill the client area.
    p.drawRect(0, 0, w - 1, h - 1);
    p.drawRect(1, 1, w - 3, h - 3);
    p.drawPixmap(0, 0, images.logo);

    p.setPen(Qt::black);
    p.setFont(largeFont);
    const int titleLeft = (images.logo.isNull() ? 0 : images.logo.width()) + 8;
    p.drawText(
        QRect(titleLeft, 0, w - titleLeft, kCaptionHeight), Qt::AlignVCenter | Qt::TextSingleLine, title);

    // Drawn after the title, whose rectangle runs to the right edge, so the icons cover the end of
    // a long title.
    for (int index = 0; index < 3; ++index) {
        const QPixmap &icon = images.buttons[std::size_t(index)][std::size_t(buttons.state(index))];
        p.drawPixmap(CaptionButtonRect(w, index), icon);
    }
}
