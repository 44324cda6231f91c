#include "testkit/fit_check_frames.h"

#include "platform/caption_fit.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <optional>

namespace FitCheck {

namespace {

using Forms::kFrameGap;

// A frame's border as it draws it, in its own coordinates: the outermost pixels that its painting
// (without its background and its children) sets apart from its background, its title left out.
// None when it draws no border.
std::optional<QRect> borderOf(QGroupBox *frame) {
    const QColor background = frame->palette().color(frame->backgroundRole());
    QImage image(frame->size(), QImage::Format_ARGB32);
    image.fill(background);
    frame->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    const Forms::TextFit title = Forms::MeasureText(frame);
    const QRect titleBox = title.hasText ? title.textRect.adjusted(-1, -1, 1, 1) : QRect();
    // A shade inside a frame differs by a few levels, a border line by a few tens.
    constexpr int kLineContrast = 12;
    const auto differs = [&](QRgb pixel) {
        const QColor c(pixel);
        return std::max({std::abs(c.red() - background.red()),
                         std::abs(c.green() - background.green()),
                         std::abs(c.blue() - background.blue())}) > kLineContrast;
    };
    QRect drawn;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (differs(row[x]) && !titleBox.contains(x, y))
                drawn |= QRect(x, y, 1, 1);
        }
    }
    if (drawn.isEmpty())
        return std::nullopt;
    return drawn;
}

// A control that draws an outline around itself.
bool outlined(const QWidget *control) {
    if (DrawsRaisedOutline(control))
        return true;
    if (const auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->hasFrame();
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(control))
        return spin->hasFrame();
    if (const auto *frame = qobject_cast<const QFrame *>(control))
        return frame->frameWidth() > 0;
    return false;
}

bool isDivider(const QWidget *control) {
    const auto *frame = qobject_cast<const QFrame *>(control);
    return frame && (frame->frameShape() == QFrame::HLine || frame->frameShape() == QFrame::VLine);
}

struct Line {
    QRect place;      // one pixel across, in the client area's coordinates
    const char *side; // "top", "bottom", "left", "right", or "middle" for a divider
};

QList<Line> sidesOf(const QRect &r) {
    return {{QRect(r.left(), r.top(), r.width(), 1), "top"},
            {QRect(r.left(), r.bottom(), r.width(), 1), "bottom"},
            {QRect(r.left(), r.top(), 1, r.height()), "left"},
            {QRect(r.right(), r.top(), 1, r.height()), "right"}};
}

bool vertical(const Line &line) {
    return line.place.width() == 1 && line.place.height() > 1;
}

// The clear pixels between the rectangle and a line that runs beside it (below zero where the
// line meets it); none where the line runs past neither of its sides.
std::optional<int> gapBeside(const QRect &r, const Line &line) {
    const QRect &l = line.place;
    if (vertical(line)) {
        if (l.bottom() < r.top() || l.top() > r.bottom())
            return std::nullopt;
        return l.left() > r.right()  ? l.left() - r.right() - 1
               : l.left() < r.left() ? r.left() - l.left() - 1
                                     : -1;
    }
    if (l.right() < r.left() || l.left() > r.right())
        return std::nullopt;
    return l.top() > r.bottom() ? l.top() - r.bottom() - 1 : l.top() < r.top() ? r.top() - l.top() - 1 : -1;
}

class FrameRules {
  public:
    FrameRules(QWidget *client,
               const QList<QWidget *> &controls,
               const std::function<void(const QWidget *, const QString &)> &report,
               const std::function<QString(const QWidget *)> &describe)
        : m_client(client), m_controls(controls), m_report(report), m_describe(describe) {
        for (QWidget *control : controls) {
            if (auto *frame = qobject_cast<QGroupBox *>(control)) {
                if (const std::optional<QRect> border = borderOf(frame))
                    m_borders.append({frame, border->translated(inClient(frame).topLeft())});
            }
        }
    }

    void titlesOffLines() const {
        for (const QWidget *control : m_controls) {
            const auto *frame = qobject_cast<const QGroupBox *>(control);
            const Forms::TextFit title = frame ? Forms::MeasureText(frame) : Forms::TextFit();
            if (!title.hasText)
                continue;
            const QRect text = title.textRect.translated(inClient(frame).topLeft());
            for (const QWidget *other : m_controls) {
                for (const Line &line : linesOf(other)) {
                    // The frame's own top border runs through its title, stopping on either side.
                    if (other == frame && QLatin1String(line.side) == QLatin1String("top"))
                        continue;
                    // The title's box holds the font's whole height: a line above or below it
                    // keeps off the letters; at its sides a line keeps the gap.
                    const std::optional<int> gap = gapBeside(text, line);
                    if (!gap || *gap >= (vertical(line) ? kFrameGap : 0))
                        continue;
                    m_report(frame,
                             QStringLiteral("title at %1 %2 the %3 line of %4 at %5")
                                 .arg(PlaceOf(text),
                                      *gap < 0 ? QStringLiteral("lies on")
                                               : QStringLiteral("stands %1 px from").arg(*gap),
                                      QLatin1String(line.side),
                                      other == frame ? QStringLiteral("its frame") : m_describe(other),
                                      PlaceOf(line.place)));
                    break;
                }
            }
        }
    }

    void controlsOffBorders() const {
        for (const QWidget *control : m_controls) {
            const std::optional<QRect> outline = outlineOf(control);
            if (!outline)
                continue;
            for (const auto &[frame, border] : m_borders) {
                // The frame holds the control, or is drawn around it in the same container; a frame
                // elsewhere is no frame of this control, and may lie under another.
                const bool around = frame->isAncestorOf(control) ||
                                    (frame != control && frame->parentWidget() == control->parentWidget());
                if (around && outline->intersects(border.adjusted(1, 1, -1, -1)) &&
                    !outline->contains(border))
                    tellClosest(
                        control, *outline, sidesOf(border), QStringLiteral("border of ") + m_describe(frame));
            }
            if (!DrawsRaisedOutline(control))
                continue;
            for (const QWidget *divider : m_controls) {
                if (isDivider(divider) && divider->parentWidget()->isAncestorOf(control))
                    tellClosest(control,
                                *outline,
                                linesOf(divider),
                                QStringLiteral("divider ") + m_describe(divider));
            }
        }
    }

  private:
    QRect inClient(const QWidget *control) const {
        return QRect(control->mapTo(m_client, QPoint()), control->size());
    }

    std::optional<QRect> borderIn(const QWidget *control) const {
        const auto found = std::find_if(
            m_borders.cbegin(), m_borders.cend(), [&](const auto &b) { return b.first == control; });
        return found == m_borders.cend() ? std::nullopt : std::optional<QRect>(found->second);
    }

    // The border lines a control draws, in the client area's coordinates.
    QList<Line> linesOf(const QWidget *control) const {
        if (qobject_cast<const QGroupBox *>(control)) {
            const std::optional<QRect> border = borderIn(control);
            return border ? sidesOf(*border) : QList<Line>();
        }
        const QRect r = inClient(control);
        if (isDivider(control)) {
            return {{static_cast<const QFrame *>(control)->frameShape() == QFrame::HLine
                         ? QRect(r.left(), r.center().y(), r.width(), 1)
                         : QRect(r.center().x(), r.top(), 1, r.height()),
                     "middle"}};
        }
        return outlined(control) ? sidesOf(r) : QList<Line>();
    }

    // What keeps off the lines: a button's or a list's outline, a frame's border.
    std::optional<QRect> outlineOf(const QWidget *control) const {
        return DrawsRaisedOutline(control) ? inClient(control) : borderIn(control);
    }

    // Tells the line closest to the control's outline, when it is closer than the gap.
    void tellClosest(const QWidget *control,
                     const QRect &outline,
                     const QList<Line> &lines,
                     const QString &what) const {
        std::optional<std::pair<int, Line>> closest;
        for (const Line &line : lines) {
            const std::optional<int> gap = gapBeside(outline, line);
            if (gap && (!closest || *gap < closest->first))
                closest = {*gap, line};
        }
        if (!closest || closest->first >= kFrameGap)
            return;
        const auto &[gap, line] = *closest;
        const QString where = QStringLiteral("the %1 line of the %2 at %3")
                                  .arg(QLatin1String(line.side), what, PlaceOf(line.place));
        m_report(control,
                 gap < 0 ? QStringLiteral("outline at %1 meets %2").arg(PlaceOf(outline), where)
                         : QStringLiteral("outline at %1 stands %2 px from %3, closer than %4 px")
                               .arg(PlaceOf(outline))
                               .arg(gap)
                               .arg(where)
                               .arg(kFrameGap));
    }

    QWidget *m_client;
    const QList<QWidget *> &m_controls;
    const std::function<void(const QWidget *, const QString &)> &m_report;
    const std::function<QString(const QWidget *)> &m_describe;
    QList<std::pair<const QWidget *, QRect>> m_borders; // the frames that draw one, in the client's
                                                        // coordinates
};

} // namespace

bool DrawsRaisedOutline(const QWidget *control) {
    if (const auto *button = qobject_cast<const QPushButton *>(control))
        return !button->isFlat();
    if (const auto *list = qobject_cast<const QComboBox *>(control))
        return list->hasFrame();
    return false;
}

QString PlaceOf(const QRect &r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

void CheckFrames(QWidget *client,
                 const QList<QWidget *> &controls,
                 const std::function<void(const QWidget *, const QString &)> &report,
                 const std::function<QString(const QWidget *)> &describe) {
    const FrameRules rules(client, controls, report, describe);
    rules.titlesOffLines();
    rules.controlsOffBorders();
}

} // namespace FitCheck
