#include "extender/traffic_view.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleHints>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

TrafficView::TrafficView(QWidget *parent) : QWidget(parent) {
    m_lines.append(Line{});
    m_lines.first().shaped = layoutOf(QString());
    placeLines();
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
}

TrafficView::~TrafficView() = default;

// Laid out as a plain text box lays out a paragraph: wrapped at the width less the margins, at a
// word boundary where there is one, each line's leading included.
std::shared_ptr<TrafficView::Shaped> TrafficView::layoutOf(const QString &line) {
    if (const auto kept = m_layouts.constFind(line); kept != m_layouts.cend())
        return *kept;
    if (m_layouts.size() >= kKeptLayouts) {
        dropPictures();
        m_layouts.clear(); // the lines shown keep theirs
    }
    auto shaped = std::make_shared<Shaped>();
    QTextLayout *layout = &shaped->layout;
    layout->setText(line);
    layout->setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(layoutDirection());
    layout->setTextOption(option);
    layout->setCacheEnabled(true); // drawn again without being shaped again
    const qreal available = width() > 2 * kMargin ? width() - 2 * kMargin : qreal(INT_MAX);
    qreal height = 0;
    qreal right = 0;
    layout->beginLayout();
    for (QTextLine row = layout->createLine(); row.isValid(); row = layout->createLine()) {
        row.setLeadingIncluded(true);
        row.setLineWidth(available);
        row.setPosition(QPointF(kMargin, height));
        height += row.height();
        if (row.leading() < 0)
            height += std::ceil(row.leading());
        right = std::max(right, row.x() + row.naturalTextWidth());
    }
    layout->endLayout();
    // A glyph's ink may reach past its advance.
    shaped->inkWidth = std::min(width(), int(std::ceil(right)) + fontMetrics().maxWidth());
    m_layouts.insert(line, shaped);
    return shaped;
}

void TrafficView::dropPictures() {
    for (const std::shared_ptr<Shaped> &shaped : std::as_const(m_layouts))
        shaped->picture = QImage();
    for (const Line &line : std::as_const(m_lines))
        line.shaped->picture = QImage();
    m_pictureBytes = 0;
}

// The line drawn over the box's background once; copied from then on.
const QImage &TrafficView::pictureOf(const Line &line, const QColor &text, const QColor &base) {
    Shaped &shaped = *line.shaped;
    const qreal ratio = devicePixelRatioF();
    if (!shaped.picture.isNull() && shaped.text == text.rgba() && shaped.base == base.rgba() &&
        shaped.picture.devicePixelRatio() == ratio)
        return shaped.picture; // drawn for these colours on a screen of this scale
    if (m_pictureBytes > kPictureBytes)
        dropPictures();
    shaped.picture = QImage(QSize(shaped.inkWidth, line.height) * ratio, QImage::Format_ARGB32_Premultiplied);
    shaped.picture.setDevicePixelRatio(ratio);
    shaped.picture.fill(base);
    shaped.text = text.rgba();
    shaped.base = base.rgba();
    QPainter painter(&shaped.picture);
    painter.setPen(text);
    shaped.layout.draw(&painter, QPointF(0, 0));
    m_pictureBytes += shaped.picture.sizeInBytes();
    return shaped.picture;
}

void TrafficView::relayout() {
    dropPictures();
    m_layouts.clear();
    for (Line &line : m_lines)
        line.shaped = layoutOf(line.text);
    placeLines();
    scrollTo(m_scroll);
    update();
}

void TrafficView::placeLines() {
    qsizetype start = 0;
    int top = kMargin;
    for (Line &line : m_lines) {
        line.start = start;
        line.top = top;
        line.height = int(std::ceil(line.shaped->layout.boundingRect().height()));
        start += line.text.size() + 1;
        top += line.height;
    }
}

QRect TrafficView::lineRect(const Line &line) const {
    return {0, line.top - m_scroll, width(), line.height};
}

int TrafficView::contentHeight() const {
    return m_lines.last().top + m_lines.last().height + kMargin;
}

void TrafficView::scrollTo(int offset) {
    const int scroll = std::clamp(offset, 0, std::max(0, contentHeight() - height()));
    if (scroll == m_scroll)
        return;
    m_scroll = scroll;
    update();
}

void TrafficView::setText(const QString &text) {
    if (text == m_text)
        return;
    m_text = text;
    const QList<Line> old = std::move(m_lines);
    m_lines.clear();
    for (const QStringView part : QStringView(text).split(u'\n')) {
        const qsizetype i = m_lines.size();
        Line line;
        line.text = part.toString();
        line.shaped = i < old.size() && old.at(i).text == line.text ? old.at(i).shaped : layoutOf(line.text);
        m_lines.append(std::move(line));
    }
    placeLines();
    // Only the lines that changed, or moved, are painted again.
    for (qsizetype i = 0; i < std::max(old.size(), m_lines.size()); ++i) {
        const Line *before = i < old.size() ? &old.at(i) : nullptr;
        const Line *now = i < m_lines.size() ? &m_lines.at(i) : nullptr;
        if (before && now && before->text == now->text && before->top == now->top &&
            before->height == now->height)
            continue;
        if (before)
            update(lineRect(*before));
        if (now)
            update(lineRect(*now));
    }
    m_anchor = std::min(m_anchor, m_text.size());
    m_position = std::min(m_position, m_text.size());
    scrollTo(m_scroll);
}

QString TrafficView::selectedText() const {
    const qsizetype from = std::min(m_anchor, m_position);
    return m_text.mid(from, std::max(m_anchor, m_position) - from);
}

void TrafficView::selectAll() {
    select(0, m_text.size());
}

void TrafficView::copy() const {
    if (m_anchor != m_position)
        QGuiApplication::clipboard()->setText(selectedText());
}

void TrafficView::paintEvent(QPaintEvent *event) {
    QPainter painter(this);
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    const QColor text = palette().color(group, QPalette::Text);
    const QBrush &base = palette().brush(group, QPalette::Base);
    // A line's picture holds its background: only a plain one can be copied.
    const bool pictures = base.style() == Qt::SolidPattern && base.color().alpha() == 255;
    painter.setPen(text);
    const qsizetype from = std::min(m_anchor, m_position);
    const qsizetype to = std::max(m_anchor, m_position);
    QTextLayout::FormatRange selected;
    selected.format.setBackground(palette().brush(group, QPalette::Highlight));
    selected.format.setForeground(palette().brush(group, QPalette::HighlightedText));
    for (const Line &line : std::as_const(m_lines)) {
        const QRect rect = lineRect(line);
        if (!event->rect().intersects(rect))
            continue;
        QList<QTextLayout::FormatRange> selections;
        const qsizetype start = std::max(from, line.start);
        // A selected line break shows as a space after the line's text.
        const qsizetype end = std::min(to, line.start + line.text.size() + 1);
        if (end > start) {
            selected.start = int(start - line.start);
            selected.length = int(end - start);
            selections.append(selected);
        }
        if (pictures && selections.isEmpty())
            painter.drawImage(rect.topLeft(), pictureOf(line, text, base.color()));
        else
            line.shaped->layout.draw(&painter, QPointF(0, line.top - m_scroll), selections, event->rect());
    }
}

void TrafficView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    relayout();
}

void TrafficView::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange ||
        event->type() == QEvent::PaletteChange)
        relayout();
}

qsizetype TrafficView::placeAt(const QPoint &point) const {
    const int y = point.y() + m_scroll;
    auto line =
        std::find_if(m_lines.cbegin(), m_lines.cend(), [y](const Line &l) { return y < l.top + l.height; });
    if (line == m_lines.cend())
        return m_text.size();
    const QTextLayout &layout = line->shaped->layout;
    if (layout.lineCount() == 0)
        return line->start;
    int row = 0;
    while (row + 1 < layout.lineCount() && y - line->top >= layout.lineAt(row).rect().bottom())
        ++row;
    if (y < line->top)
        return line->start;
    return line->start + layout.lineAt(row).xToCursor(point.x());
}

void TrafficView::select(qsizetype anchor, qsizetype position) {
    anchor = std::clamp<qsizetype>(anchor, 0, m_text.size());
    position = std::clamp<qsizetype>(position, 0, m_text.size());
    if (anchor == m_anchor && position == m_position)
        return;
    const qsizetype from = std::min({anchor, position, m_anchor, m_position});
    const qsizetype to = std::max({anchor, position, m_anchor, m_position});
    m_anchor = anchor;
    m_position = position;
    repaintSelection(from, to);
}

void TrafficView::repaintSelection(qsizetype from, qsizetype to) {
    if (from == to)
        return;
    for (const Line &line : m_lines) {
        if (line.start <= to && from <= line.start + line.text.size())
            update(lineRect(line));
    }
}

void TrafficView::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_selecting = true;
    const QPoint point = event->position().toPoint();
    const qsizetype place = placeAt(point);
    // A third click soon after a double click, near it: the whole line.
    if (m_doubleClicked.isValid() && !m_doubleClicked.hasExpired(QApplication::doubleClickInterval()) &&
        (point - m_doubleClickPoint).manhattanLength() < QApplication::startDragDistance()) {
        m_doubleClicked.invalidate();
        const auto line = std::find_if(m_lines.cbegin(), m_lines.cend(), [place](const Line &l) {
            return place <= l.start + l.text.size();
        });
        if (line != m_lines.cend()) {
            select(line->start, line->start + line->text.size());
            return;
        }
    }
    select(event->modifiers() & Qt::ShiftModifier ? m_anchor : place, place);
}

void TrafficView::mouseMoveEvent(QMouseEvent *event) {
    if (!m_selecting)
        return;
    const QPoint point = event->position().toPoint();
    if (point.y() < 0)
        scrollTo(m_scroll + point.y());
    else if (point.y() > height())
        scrollTo(m_scroll + point.y() - height());
    select(m_anchor, placeAt(point));
}

void TrafficView::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton || !m_selecting)
        return;
    m_selecting = false;
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (m_anchor != m_position && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

// The word under the pointer, as a text box selects it.
void TrafficView::mouseDoubleClickEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return;
    const qsizetype place = placeAt(event->position().toPoint());
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, m_text);
    words.setPosition(place);
    qsizetype start = place;
    qsizetype end = place;
    if (!words.isAtBoundary() || words.boundaryReasons().testFlag(QTextBoundaryFinder::StartOfItem)) {
        end = words.toNextBoundary();
        words.setPosition(place);
        start = words.isAtBoundary() ? place : words.toPreviousBoundary();
    } else {
        start = words.toPreviousBoundary();
    }
    if (start < 0 || end < 0)
        return;
    m_selecting = true;
    m_doubleClicked.start();
    m_doubleClickPoint = event->position().toPoint();
    select(start, end);
}

// Copying and selecting all; the keys that scroll a text box scroll the box.
void TrafficView::keyPressEvent(QKeyEvent *event) {
    const int line = fontMetrics().lineSpacing();
    const int page = std::max(line, height() - line);
    if (event == QKeySequence::Copy)
        copy();
    else if (event == QKeySequence::SelectAll)
        selectAll();
    else if (event->key() == Qt::Key_Up)
        scrollTo(m_scroll - line);
    else if (event->key() == Qt::Key_Down)
        scrollTo(m_scroll + line);
    else if (event->key() == Qt::Key_PageUp ||
             (event->key() == Qt::Key_Space && event->modifiers() & Qt::ShiftModifier))
        scrollTo(m_scroll - page);
    else if (event->key() == Qt::Key_PageDown || event->key() == Qt::Key_Space)
        scrollTo(m_scroll + page);
    else if (event->key() == Qt::Key_Home)
        scrollTo(0);
    else if (event->key() == Qt::Key_End)
        scrollTo(contentHeight());
    else
        event->ignore();
}

// The menu of a read-only text box, in Qt's words (translated as Qt's own texts are).
void TrafficView::contextMenuEvent(QContextMenuEvent *event) {
    const auto words = [](const char *text, QKeySequence::StandardKey key) {
        QString shown = QCoreApplication::translate("QWidgetTextControl", text);
        if (!QGuiApplication::styleHints()->showShortcutsInContextMenus())
            return shown;
        return shown + u'\t' + QKeySequence(key).toString(QKeySequence::NativeText);
    };
    QMenu menu(this);
    QAction *copyAction = menu.addAction(words("&Copy", QKeySequence::Copy), this, &TrafficView::copy);
    copyAction->setIcon(QIcon::fromTheme(QStringLiteral("edit-copy")));
    copyAction->setEnabled(m_anchor != m_position);
    menu.addSeparator();
    QAction *all =
        menu.addAction(words("Select All", QKeySequence::SelectAll), this, &TrafficView::selectAll);
    all->setIcon(QIcon::fromTheme(QStringLiteral("edit-select-all")));
    all->setEnabled(!m_text.isEmpty());
    menu.exec(event->globalPos());
}

// The wheel scrolls; with Ctrl held it makes the text larger or smaller, as in a read-only text box.
void TrafficView::wheelEvent(QWheelEvent *event) {
    if (event->modifiers() & Qt::ControlModifier) {
        QFont larger = font();
        const qreal size = larger.pointSizeF() + event->angleDelta().y() / 120.0;
        if (larger.pointSizeF() > 0 && size > 0) {
            larger.setPointSizeF(size);
            setFont(larger);
        }
        return;
    }
    const int rows = -event->angleDelta().y() * QApplication::wheelScrollLines() / 120;
    const int before = m_scroll;
    scrollTo(m_scroll + rows * fontMetrics().lineSpacing());
    event->setAccepted(m_scroll != before);
}

void TrafficView::focusInEvent(QFocusEvent *event) {
    QWidget::focusInEvent(event);
    repaintSelection(std::min(m_anchor, m_position), std::max(m_anchor, m_position));
}

void TrafficView::focusOutEvent(QFocusEvent *event) {
    QWidget::focusOutEvent(event);
    repaintSelection(std::min(m_anchor, m_position), std::max(m_anchor, m_position));
}
