/*
 * Keeps the route grid as one flat list of records and draws each record as a small clickable
 * window. A click is handed to the callback, which may put the record into a waiting state; the
 * cell then blinks until the state changes or the give-up timer ends it. RouteGrid selects cells
 * from device reports and repaints them through the window pointer in the record. Cells hold
 * references into the record list, so the grid must outlive them and its list must not be resized
 * while they exist.
 */
#include "videowall/route_grid.h"

#include "platform/ui_clock.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// The cells' pictures, drawn rather than loaded.
const QColor kRed(196, 32, 32);
const QColor kRedLight(236, 96, 88);
const QColor kGrey(150, 150, 150);
const QColor kGreyLight(205, 205, 205);
const QColor kLabelBackground(228, 228, 232);
const QColor kDarkRed(150, 20, 20);
constexpr int kBarThickness = 4;

void DrawButton(QPainter &p, const QRect &r, bool red) {
    QLinearGradient face(r.topLeft(), r.bottomLeft());
    face.setColorAt(0, red ? kRedLight : kGreyLight);
    face.setColorAt(1, red ? kRed : kGrey);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(red ? kDarkRed : QColor(110, 110, 110), 1));
    p.setBrush(face);
    // The inset keeps the one-pixel outline inside the cell's rectangle.
    p.drawRoundedRect(QRectF(r).adjusted(1.5, 1.5, -1.5, -1.5), 4, 4);
}

} // namespace

RouteGrid::RouteGrid(int outputs, int units) : m_outputs(std::max(outputs, 0)), m_units(std::max(units, 1)) {
    const int rows[] = {m_outputs, m_units, m_units};
    // Listed in Group order, which differs from the Kind numbers: loop out is group 1 but kind 2,
    // audio output group 2 but kind 1.
    const int kinds[] = {SwitchButton::VideoOutput, SwitchButton::LoopOut, SwitchButton::AudioOutput};
    // Every row takes three records, label, "HD A" and "HD B", and each section starts with a
    // heading row. With 9 outputs and 1 unit the sections start at 0, 30 and 36, and there are 42
    // records. sectionStart and rowStart compute places from this layout, so they must change
    // together with it.
    for (int group = 0; group < 3; ++group) {
        for (int row = -1; row < rows[group]; ++row) {
            for (int column = -1; column <= 1; ++column) {
                SwitchButton b;
                b.row = row;
                b.column = column;
                b.index = int(m_records.size());
                if (row < 0)
                    b.kind = column < 0 ? SwitchButton::Corner : SwitchButton::Heading;
                else
                    b.kind = column < 0 ? SwitchButton::RowNumber : kinds[group];
                m_records.push_back(b);
            }
        }
    }
}

int RouteGrid::sectionStart(int group) const {
    switch (group) {
    case VideoOutputs:
        return 0;
    case LoopOuts:
        return 3 * (m_outputs + 1);
    default:
        return 3 * (m_outputs + 1 + m_units + 1);
    }
}

int RouteGrid::rowStart(int group, int row) const {
    const int rows = group == VideoOutputs ? m_outputs : m_units;
    if (row < 0 || row >= rows)
        return -1;
    // The added 1 steps over the heading row: with 9 outputs, loop-out row 0 starts at 30 + 3 =
    // 33.
    return sectionStart(group) + 3 * (row + 1);
}

bool RouteGrid::InvalidateSwitchButton(int row, int column, int group) {
    if (column < 0 || column > 1 || group < VideoOutputs || group > AudioOutputs)
        return false;
    const int first = rowStart(group, row);
    if (first < 0)
        return false;
    // The label at first + 0 is left out; column 0 is at first + 1 and column 1 at first + 2. A
    // neighbour that is still waiting is not touched, and its own timers settle it.
    for (int k = 1; k <= 2; ++k) {
        SwitchButton &cell = m_records[std::size_t(first + k)];
        if (k == column + 1) {
            cell.state = SwitchButton::Selected;
            repaint(first + k);
        } else if (cell.state == SwitchButton::Selected) {
            cell.state = SwitchButton::NotSelected;
            repaint(first + k);
        }
    }
    return true;
}

void RouteGrid::ResetSwitchButtons() {
    // Waiting cells keep their state, so a pending click goes on blinking through a reset.
    for (SwitchButton &b : m_records)
        if (b.state == SwitchButton::Selected) {
            b.state = SwitchButton::NotSelected;
            repaint(b.index);
        }
}

void RouteGrid::repaint(int index) {
    // The pointer is null before a window is made for the record and again after the window is
    // destroyed; the state change then shows at the next painting of a new window.
    if (RouteCell *cell = m_records[std::size_t(index)].button)
        cell->update();
}

// ---- one cell ----------------------------------------------------------------------------------

RouteCell::RouteCell(SwitchButton &record,
                     std::function<void(SwitchButton &)> clicked,
                     UiClock &clock,
                     QWidget *parent)
    : QWidget(parent), m_record(record), m_clicked(std::move(clicked)), m_clock(clock) {
    setFixedSize(kWidth, kHeight);
    m_record.button = this;
    if (m_record.kind == SwitchButton::Corner)
        hide();
}

// Defined here because the header only declares UiTimer, and destroying the timer pointers needs
// the full type. The record's QPointer clears itself.
RouteCell::~RouteCell() = default;

void RouteCell::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const QRect r = rect();
    const SwitchButton &b = m_record;
    switch (b.kind) {
    case SwitchButton::VideoOutput:
    case SwitchButton::AudioOutput:
    case SwitchButton::LoopOut:
        // Catches a waiting state that was set without a click on this cell. The blinking flag
        // keeps later repaints from starting the timers over, which would put off the give-up.
        if ((b.state == SwitchButton::WaitingRed || b.state == SwitchButton::WaitingGrey) && !b.blinking)
            startTimers();
        DrawButton(p, r, b.state == SwitchButton::Selected || b.state == SwitchButton::WaitingRed);
        break;
    case SwitchButton::RowNumber:
    case SwitchButton::Heading: {
        p.fillRect(r, kLabelBackground);
        const QColor bar = b.state == SwitchButton::Selected ? kDarkRed : kGrey;
        if (b.kind == SwitchButton::Heading)
            p.fillRect(QRect(0, r.height() - kBarThickness, r.width(), kBarThickness), bar);
        else
            p.fillRect(QRect(r.width() - kBarThickness, 0, kBarThickness, r.height()), bar);
        p.setPen(Qt::black);
        const QString text = b.kind == SwitchButton::RowNumber
                                 ? QString::number(b.row + 1)
                                 : QStringLiteral("HD %1").arg(QChar(u'A' + b.column));
        p.drawText(QRect(0, 2, r.width() - kBarThickness, r.height() - kBarThickness),
                   Qt::AlignHCenter | Qt::AlignTop,
                   text);
        break;
    }
    default:
        break;
    }
}

void RouteCell::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return;
    if (m_record.kind != SwitchButton::VideoOutput && m_record.kind != SwitchButton::AudioOutput &&
        m_record.kind != SwitchButton::LoopOut)
        return;
    // The callback runs first because it decides the state: if it leaves the cell as it was, no
    // timer starts.
    m_clicked(m_record);
    // A cell waiting for the device blinks whether or not it is scrolled into view.
    if ((m_record.state == SwitchButton::WaitingRed || m_record.state == SwitchButton::WaitingGrey) &&
        !m_record.blinking)
        startTimers();
    update();
}

void RouteCell::startTimers() {
    // Made when the cell first waits for the device: most cells never do.
    if (!m_blink) {
        m_blink = m_clock.makeTimer(kBlinkMs, [this] { onBlink(); });
        // At 300 ms a step, the 2100 ms allow about seven colour changes before the cell gives up.
        m_giveUp = m_clock.makeTimer(kGiveUpMs, [this] { onGiveUp(); });
    }
    m_record.blinking = true;
    m_blink->start();
    m_giveUp->start();
}

void RouteCell::onBlink() {
    if (m_record.state == SwitchButton::WaitingRed)
        m_record.state = SwitchButton::WaitingGrey;
    else if (m_record.state == SwitchButton::WaitingGrey)
        m_record.state = SwitchButton::WaitingRed;
    else {
        // Any other state means the wait is over, for example because InvalidateSwitchButton
        // selected the cell; blinking ends at the next tick, not at once.
        m_record.blinking = false;
        m_blink->stop();
    }
    update();
}

void RouteCell::onGiveUp() {
    // The give-up timer is not stopped when an answer ends the blinking, so it can fire on a cell
    // that is already selected. Only a waiting state is changed, and the selection stays.
    if (m_record.state == SwitchButton::WaitingRed || m_record.state == SwitchButton::WaitingGrey)
        m_record.state = SwitchButton::NotSelected;
    m_record.blinking = false;
    m_blink->stop();
    m_giveUp->stop();
    update();
}
