/*
 * Paints the wall's panel records and turns mouse, wheel and key input into calls on the shared
 * VideoWall, which holds the cells, the cursor and the selection. The canvas itself keeps only the
 * state of a drag and of the orphan report. A left press moves the cursor and starts a drag, moves
 * stretch the band, and the release either selects the panels under it or clears the selection.
 * Changes to the wall are followed by update(), so the next paint reads the new records. The
 * callbacks are optional and are tested before use.
 */
#include "switcher/wall/wall_canvas.h"

#include "switcher/wall/video_wall.h"

#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace {
Q_LOGGING_CATEGORY(lcCanvas, "veltaro.matrix.wall")

const QColor kMarkedPen(255, 0, 0);
const QColor kSplicedPen(0, 0, 255);
const QColor kFramePen(218, 222, 232);
const QColor kPanelBrush(217, 217, 217);
const QColor kInactiveBrush(128, 128, 128);
const QColor kSelectedBrush(0, 255, 255);
const QColor kSplicedBrush(0, 255, 0);
constexpr int kPenWidth = 3;
constexpr int kInnerLineInset = 5;

// The cell's right and bottom are exclusive while QRect's corner points are inclusive, hence the
// -1: left 0 and right 100 give the pixels 0 to 99, a width of 100.
QRect cellOf(const PanelRecord &p) {
    return QRect(QPoint(p.cellLeft, p.cellTop), QPoint(p.cellRight - 1, p.cellBottom - 1));
}

/// A rectangle drawn with a 3-pixel pen that stays inside it.
void frame(QPainter &painter, const QRect &r, const QColor &colour, const QColor &fill) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRect(r);
    // The pen is centred on the outline, so the rectangle is moved in by one pixel to make up for
    // the stroke on its outer side. The fill is drawn first, without a pen, so that it cannot
    // cover the frame.
    painter.setPen(QPen(colour, kPenWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(r.adjusted(1, 1, -1, -1));
}

// Returns 0 for a key that is no arrow; pressKey takes that as "not used here".
int keyCode(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Left:
        return WallKey::kLeft;
    case Qt::Key_Up:
        return WallKey::kUp;
    case Qt::Key_Right:
        return WallKey::kRight;
    case Qt::Key_Down:
        return WallKey::kDown;
    default:
        return 0;
    }
}
} // namespace

// The wall is kept by reference and must outlive the canvas.
WallCanvas::WallCanvas(VideoWall &wall, const QColor &freeLabel, QWidget *parent)
    : QWidget(parent), m_wall(wall), m_freeLabel(freeLabel) {
    setFocusPolicy(Qt::ClickFocus);
    // Without tracking, Qt delivers moves only while a button is held, and hovering would not be
    // called.
    setMouseTracking(true);
}

void WallCanvas::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    if (m_wall.panelCount() == 0)
        return;
    painter.setPen(QPen(kFramePen, 1));
    painter.drawRect(m_wall.wallRect());
    bool orphans = false;
    const std::vector<PanelRecord> &panels = m_wall.panels();
    for (const PanelRecord &p : panels) {
        const QRect cell = cellOf(p);
        // An inactive panel gets a grey cell and no caption, whatever its splice or selection
        // state.
        if (!p.active) {
            frame(painter, cell, kFramePen, kInactiveBrush);
            continue;
        }
        // Selection wins over splicing, so a spliced panel inside the rubber band shows the
        // selected colour.
        const QColor fill = p.selected ? kSelectedBrush : p.spliced ? kSplicedBrush : kPanelBrush;
        if (!p.spliced) {
            frame(painter, cell, p.marked ? kMarkedPen : kFramePen, fill);
        } else if (!p.groupMember) {
            orphans = true; // drawn as nothing: its group is unknown
            continue;
        } else if (p.detached) {
            // Cut out of its screen: its own cell, drawn well inside the screen's outer edges.
            const auto inset = [](bool outerEdge, int inner) { return outerEdge ? kInnerLineInset : inner; };
            // An edge on the screen's outside moves in by 5 pixels, an inner edge by 2 (left, top)
            // or 1 (right, bottom). In column 1 of 2, a cell spanning 0 to 99 is drawn from 5 to
            // 98.
            const QRect own = cell.adjusted(inset(p.columnInGroup == 1, 2),
                                            inset(p.rowInGroup == 1, 2),
                                            -inset(p.columnInGroup == p.groupColumns, 1),
                                            -inset(p.rowInGroup == p.groupRows, 1));
            frame(painter, own, p.marked ? kMarkedPen : kFramePen, kPanelBrush);
        } else {
            // Joined cells are filled edge to edge without a frame, so they read as one area; the
            // two later passes add the lines and the frame.
            painter.fillRect(cell, fill);
        }
        painter.setPen((p.spliced || p.selected) && !p.detached ? QColor(Qt::black) : m_freeLabel);
        painter.drawText(cell.adjusted(0, 8, 0, 0), Qt::AlignHCenter | Qt::AlignTop, p.caption);
    }
    // Spliced screens over their cells: dotted inner lines, then the screen's frame.
    for (const PanelRecord &p : panels) {
        // The anchor sits in row 1 and column 1 of its screen, so it has no inner line of its own
        // to draw.
        if (!p.active || !p.spliced || !p.groupMember || p.detached || p.groupAnchor)
            continue;
        const QRect cell = cellOf(p);
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        // A member draws only its top and left edge, so an edge shared by two cells is drawn once.
        // In a 2x2 screen the panel at row 2, column 2 draws both.
        if (p.rowInGroup > 1)
            painter.drawLine(
                cell.left() + kInnerLineInset, cell.top(), cell.right() - kInnerLineInset, cell.top());
        if (p.columnInGroup > 1)
            painter.drawLine(
                cell.left(), cell.top() + kInnerLineInset, cell.left(), cell.bottom() - kInnerLineInset);
    }
    // A pass of its own, after the fills and dotted lines, keeps them from covering the frames.
    // The anchor's record carries the bounds of the whole screen, so one panel is enough to draw
    // it.
    for (const PanelRecord &p : panels) {
        if (!p.groupAnchor || !p.spliced)
            continue;
        painter.setPen(QPen(p.marked ? kMarkedPen : kSplicedPen, kPenWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(QPoint(p.groupLeft, p.groupTop), QPoint(p.groupRight - 1, p.groupBottom - 1))
                             .adjusted(1, 1, -1, -1));
    }
    if (!m_band.isNull()) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(m_band);
    }
    if (orphans && !m_reportedOrphans) {
        // The flag is not reset, so a canvas reports orphans once, however often it repaints.
        m_reportedOrphans = true;
        qCWarning(lcCanvas) << "a spliced panel belongs to no screen; it is not drawn";
        // Painting never opens a box: the report waits until the paint is over.
        if (orphanFound)
            QMetaObject::invokeMethod(
                this, [this] { orphanFound(); }, Qt::QueuedConnection);
    }
}

// Takes a 0-based index. The page hears of it only when the wall accepts the move; the repaint
// happens either way.
void WallCanvas::select(int index) {
    if (m_wall.SelectWallScreen(index) && cursorMoved)
        cursorMoved();
    update();
}

void WallCanvas::mousePressEvent(QMouseEvent *event) {
    const QPoint at = event->position().toPoint();
    // The hit test counts cells from 1 and uses 0 for "no cell", while select and contextRequested
    // count from 0: cell 5 is index 4.
    const int cell = m_wall.HitTestWallCell(at.x(), at.y());
    if (cell == 0)
        return;
    if (event->button() == Qt::RightButton) {
        setFocus();
        // The cursor moves before the callback, so code that acts on the cursor panel finds the
        // one that was clicked.
        select(cell - 1);
        if (contextRequested)
            contextRequested(cell - 1, event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    setFocus();
    m_dragStart = at;
    // The band stays null until the first move; the release uses that to tell a click from a drag.
    m_dragging = true;
    select(cell - 1);
}

void WallCanvas::mouseMoveEvent(QMouseEvent *event) {
    if (!m_dragging) {
        if (hovering)
            hovering(event->position().toPoint());
        return;
    }
    // The band's end is held 3 pixels inside the wall, so the band stays visible when the mouse
    // leaves it.
    const QRect inside = m_wall.wallRect().adjusted(3, 3, -3, -3);
    QPoint end = event->position().toPoint();
    end.setX(std::clamp(end.x(), inside.left(), inside.right()));
    end.setY(std::clamp(end.y(), inside.top(), inside.bottom()));
    m_band = QRect(m_dragStart, end).normalized();
    // The answer only picks the cursor shape; the band is drawn in both cases.
    const bool allowed = m_wall.CanSpliceRectangle(m_dragStart, end);
    setCursor(allowed ? Qt::CrossCursor : Qt::ForbiddenCursor);
    update();
}

void WallCanvas::mouseReleaseEvent(QMouseEvent *event) {
    if (!m_dragging || event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    unsetCursor();
    // Must be read before the band is reset. Moving back onto the start point still leaves a 1x1
    // band, which is not null and counts as a drag.
    const bool moved = !m_band.isNull();
    m_band = QRect();
    if (moved)
        m_wall.SelectWallRectangle(m_dragStart, event->position().toPoint());
    else
        m_wall.ClearWallSelection();
    update();
}

void WallCanvas::wheelEvent(QWheelEvent *event) {
    // Only Ctrl alone zooms; with other modifiers, or none, the ignored event goes on to the
    // parent, which may scroll.
    if (event->modifiers() != Qt::ControlModifier) {
        event->ignore();
        return;
    }
    m_wall.Zoom(event->angleDelta().y());
    if (zoomed)
        zoomed();
    update();
}

// An arrow key counts as used even when the cursor cannot move further, so it does not travel on
// to the parent widget.
bool WallCanvas::pressKey(int qtKey) {
    const int key = keyCode(qtKey);
    if (key == 0)
        return false;
    if (m_wall.MoveWallSelection(key) && cursorMoved)
        cursorMoved();
    update();
    return true;
}

void WallCanvas::keyPressEvent(QKeyEvent *event) {
    if (!pressKey(event->key()))
        QWidget::keyPressEvent(event);
}
