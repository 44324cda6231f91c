#include "testkit/drawn_text.h"

#include <QHash>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

/// How far a channel may stray from the background before a pixel counts as drawn on it: more
/// than a text box's faint inner shadow, less than the lightest edge of a letter.
constexpr int kStandsOut = 40;

bool StandsOut(QRgb pixel, QRgb background) {
    return std::abs(qRed(pixel) - qRed(background)) > kStandsOut ||
           std::abs(qGreen(pixel) - qGreen(background)) > kStandsOut ||
           std::abs(qBlue(pixel) - qBlue(background)) > kStandsOut ||
           std::abs(qAlpha(pixel) - qAlpha(background)) > kStandsOut;
}

/// The colour most of the picture has.
QRgb Background(const QImage &image) {
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb most = 0;
    int mostCount = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > mostCount) {
            most = it.key();
            mostCount = it.value();
        }
    return most;
}

/// Walks in from one edge of the picture to the first line inside the frame: past the lines of
/// background outside the frame, then past the frame's lines.  isLine(k) says whether line k (a
/// column or a row) is drawn along most of its middle half, as a frame's side is and a letter is
/// not.  Without a frame, the edge itself.
template <typename IsLine> int FirstInside(int edge, int step, int count, IsLine isLine) {
    int k = edge;
    const auto within = [&] { return step > 0 ? k < edge + count / 2 : k > edge - count / 2; };
    while (within() && !isLine(k))
        k += step;
    if (!within())
        return edge;
    while (within() && isLine(k))
        k += step;
    return k;
}

/// The patches of touching pixels (at an edge or a corner) among the marked ones: the box round
/// each.
QList<QRect> FindPatches(const std::vector<char> &marked, int w, int h) {
    QList<QRect> boxes;
    std::vector<char> seen(marked.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (seen[std::size_t(y * w + x)] || !marked[std::size_t(y * w + x)])
                continue;
            QRect box(x, y, 1, 1);
            QList<QPoint> open{{x, y}};
            seen[std::size_t(y * w + x)] = 1;
            while (!open.isEmpty()) {
                const QPoint p = open.takeLast();
                box |= QRect(p, QSize(1, 1));
                for (int ny = std::max(0, p.y() - 1); ny <= std::min(h - 1, p.y() + 1); ++ny)
                    for (int nx = std::max(0, p.x() - 1); nx <= std::min(w - 1, p.x() + 1); ++nx) {
                        const std::size_t k = std::size_t(ny * w + nx);
                        if (marked[k] && !seen[k]) {
                            seen[k] = 1;
                            open.append({nx, ny});
                        }
                    }
            }
            boxes.append(box);
        }
    return boxes;
}

} // namespace

DrawnText ReadDrawnText(QWidget *widget, const QRect &part) {
    const QImage image = (part.isValid() ? widget->grab(part) : widget->grab())
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    const QRgb background = Background(image);
    const int w = image.width();
    const int h = image.height();
    const auto standsOut = [&](int x, int y) { return StandsOut(image.pixel(x, y), background); };
    const auto isColumn = [&](int x) {
        int drawn = 0;
        for (int y = h / 4; y < h - h / 4; ++y)
            drawn += standsOut(x, y) ? 1 : 0;
        return 4 * drawn >= 3 * (h - 2 * (h / 4));
    };
    const auto isRow = [&](int y) {
        int drawn = 0;
        for (int x = w / 4; x < w - w / 4; ++x)
            drawn += standsOut(x, y) ? 1 : 0;
        return 4 * drawn >= 3 * (w - 2 * (w / 4));
    };
    DrawnText drawn;
    drawn.lineHeight = widget->fontMetrics().height();
    drawn.inside = part.isValid()
                       ? image.rect()
                       : QRect(QPoint(FirstInside(0, 1, w, isColumn), FirstInside(0, 1, h, isRow)),
                               QPoint(FirstInside(w - 1, -1, w, isColumn), FirstInside(h - 1, -1, h, isRow)));

    // The text: what stands out inside the frame, but for a frame's rounded corners.
    const QRect &in = drawn.inside;
    const auto inCorner = [&](int x, int y) {
        constexpr int kCorner = 2;
        return (x - in.left() < kCorner || in.right() - x < kCorner) &&
               (y - in.top() < kCorner || in.bottom() - y < kCorner);
    };
    std::vector<char> text(std::size_t(w * h), 0);
    for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x)
            text[std::size_t(y * w + x)] = standsOut(x, y) && !inCorner(x, y);
    drawn.marks = FindPatches(text, w, h);
    std::sort(drawn.marks.begin(), drawn.marks.end(), [](const QRect &a, const QRect &b) {
        return a.left() != b.left() ? a.left() < b.left() : a.top() < b.top();
    });
    for (int x = in.left(); x <= in.right(); ++x) {
        QRect longest(x, in.top(), 1, 0);
        int run = 0;
        for (int y = in.top(); y <= in.bottom(); ++y) {
            run = text[std::size_t(y * w + x)] ? run + 1 : 0;
            if (run > longest.height())
                longest = QRect(x, y - run + 1, 1, run);
        }
        drawn.columnRuns.append(longest);
    }
    return drawn;
}

QRect DrawnText::ink() const {
    QRect box;
    for (const QRect &mark : marks)
        box |= mark;
    return box;
}

int DrawnText::sideMargin() const {
    const QRect box = ink();
    if (box.isEmpty())
        return -1;
    return std::min(box.left() - inside.left(), inside.right() - box.right());
}

bool DrawnText::endsWithEllipsis() const {
    if (marks.size() < 4)
        return false;
    QList<QRect> byRight = marks;
    std::sort(
        byRight.begin(), byRight.end(), [](const QRect &a, const QRect &b) { return a.right() < b.right(); });
    const QList<QRect> dots = byRight.mid(byRight.size() - 3);
    // A dot is a fraction of a line high and wide; the three share one bottom.
    const int dotSize = std::max(2, lineHeight / 4);
    for (const QRect &dot : dots)
        if (dot.width() > dotSize || dot.height() > dotSize || std::abs(dot.bottom() - dots[0].bottom()) > 1)
            return false;
    if (dots[0].right() >= dots[1].left() || dots[1].right() >= dots[2].left())
        return false; // side by side, apart
    // On a baseline: a letter of the line (taller than a dot) ends where the dots do.
    for (const QRect &mark : byRight.first(byRight.size() - 3))
        if (mark.height() > dotSize && std::abs(mark.bottom() - dots[0].bottom()) <= 1)
            return true;
    return false;
}

std::optional<QRect> DrawnText::caret() const {
    // The cursor spans the whole line; no letter reaches from above the capitals to below the
    // descenders.
    const int tallest = lineHeight - 2;
    for (qsizetype k = 0; k < columnRuns.size();) {
        if (columnRuns[k].height() < tallest) {
            ++k;
            continue;
        }
        QRect bar = columnRuns[k];
        qsizetype next = k + 1;
        for (; next < columnRuns.size() && columnRuns[next].height() >= tallest; ++next)
            bar |= columnRuns[next];
        if (bar.width() <= 2)
            return bar;
        k = next;
    }
    return std::nullopt;
}

std::optional<DrawnText> WaitForCaret(QWidget *box, int timeoutMs, const QRect &part) {
    std::optional<DrawnText> drawn;
    const bool shown = QTest::qWaitFor(
        [&] {
            drawn = ReadDrawnText(box, part);
            return drawn->caret().has_value();
        },
        timeoutMs);
    return shown ? drawn : std::nullopt;
}

void ExpectTypedTextWithCaretAtItsEnd(QWidget *box, const QRect &part) {
    const std::optional<DrawnText> typing = WaitForCaret(box, 3000, part);
    ASSERT_TRUE(typing) << "no text cursor while the text is typed";
    EXPECT_EQ(typing->ink().right(), typing->caret()->right()) << "the cursor stands after the last letter";
    EXPECT_FALSE(typing->endsWithEllipsis()) << "the text typed, not shortened";
}
