/*
 * Shows the routes as a grid of at most 16 × 16 cells, with a header and a name edit for each row
 * and column. The cell tables stand for positions on the page: paging changes the port numbers
 * they carry and reuses the windows. Page indexes, port counts and port records live in the shared
 * context. A click goes from a cell button through ClickCell to the context's RouteCell, while the
 * lights are set from the device's reports and the records. CreateCrosspointCells must fill the
 * tables before ShowCrosspointPage builds windows from them and refreshes headers and cells.
 */
#include "matrix/crosspoint_view.h"

#include "matrix/switching_context.h"
#include "switcher/toolkit/name_edit.h"

#include "switcher/device/command_set.h"
#include "switcher/device/matrix_state.h"
#include "switcher/device/port_tables.h"
#include "switcher/toolkit/gui_resources.h"

#include "platform/dialogs.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <new>

using namespace Crosspoint;

namespace {

// Pictures by resource id.
constexpr int kCellUnlit = 106;
constexpr int kCellLitVideo = 107;
constexpr int kCellLitAudio = 167;
constexpr int kHeaderBackground = 105;
constexpr int kRowBarLit = 166;
constexpr int kRowBarUnlit = 165;
constexpr int kColumnBarLit = 112;
constexpr int kColumnBarUnlit = 111;

constexpr int kRowHeaderKind = 2;
constexpr int kColumnHeaderKind = 1;
constexpr int kMaxNameLength = 260;
const QColor kHeaderText(80, 80, 80);

// Row-major position in the cell table, which is also the offset of the control id: row 2, column
// 3 gives 35 and id 10036.
int Index(int row, int column) {
    return row * kPageSize + column;
}

} // namespace

// The context learns of this view before any cell exists. The tables are filled next, because the
// windows take their ids and rectangles from them.
CrosspointView::CrosspointView(SwitchingContext &context, QWidget *parent)
    : QWidget(parent), m_context(context) {
    setFont(context.look.font);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, kPageColour);
    setPalette(p);
    m_context.crosspoint = this;
    CreateCrosspointCells();
    ShowCrosspointPage();
    resize(ViewSize(context.tables.gi_OutputNum, context.tables.gi_InputNum));
}

CrosspointView::~CrosspointView() = default;

// ---- creation and placing -----------------------------------------------------------------------

void CrosspointView::CreateCrosspointCells() {
    // New records start on the first page of both sides, so an index left from a device with more
    // ports cannot remain.
    m_context.gi_OutputPage = 0;
    m_context.gi_InputPage = 0;
    try {
        m_context.records.Create(
            m_context.tables.gi_OutputNum, m_context.tables.gi_InputNum, [this](bool isInput, int n) {
                return m_context.initialPortName(isInput, n);
            });
    } catch (const std::bad_alloc &) {
        // If memory runs out part-way the records are emptied, so no half-filled table stays
        // behind.
        m_context.records.clear();
        Forms::MsgBox(m_context.text(u"Error_AllocMemory"),
                      Forms::MsgButtons::Ok,
                      Forms::MsgIcon::Critical,
                      m_context.text(u"String_AppNameMatrix"));
        return;
    }
    for (int row = 0; row < kPageSize; ++row) {
        for (int column = 0; column < kPageSize; ++column) {
            CrosspointCell &cell = m_cells[std::size_t(Index(row, column))];
            cell.controlId = kFirstCellId + Index(row, column);
            cell.output = row;
            cell.input = column;
            cell.rect = CellRect(row, column);
            cell.isGridCell = true;
            cell.clickable = true;
        }
    }
    // Entries 0 to 15 are rows and 16 to 31 columns, in m_headers and m_edits alike. Entry 18 is
    // column 2: header id 10275, name edit id 10307. The unused side of a header is -1.
    for (int i = 0; i < kHeaderCount; ++i) {
        const bool row = i < kPageSize;
        CrosspointCell &header = m_headers[std::size_t(i)];
        header.controlId = kFirstHeaderId + i;
        header.headerKind = row ? kRowHeaderKind : kColumnHeaderKind;
        header.output = row ? i : -1;
        header.input = row ? -1 : i - kPageSize;
        header.rect = row ? RowHeaderRect(i) : ColumnHeaderRect(i - kPageSize);

        CrosspointCell &edit = m_edits[std::size_t(i)];
        // The edit takes over the header's kind and port, and then gets its own id and place. With
        // the kind copied, only the id tells the two apart, which FindCrosspointCell depends on.
        edit = header;
        edit.controlId = kFirstNameEditId + i;
        edit.rect = row ? RowNameEditRect(i) : ColumnNameEditRect(i - kPageSize);
    }
}

// Only the rows and columns that the port counts can show get windows; the view is made again
// when the device reports other counts, and any row or column the counts reach later is built then.
void CrosspointView::BuildShownCells() {
    const int rows = std::min(m_context.tables.gi_OutputNum, kPageSize);
    const int columns = std::min(m_context.tables.gi_InputNum, kPageSize);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            CrosspointCell &cell = m_cells[std::size_t(Index(row, column))];
            // A window already made is kept, so this may run at every page change without making
            // duplicates.
            if (cell.window)
                continue;
            cell.window = new CrosspointCellButton(*this, cell.controlId);
            cell.window->setGeometry(cell.rect);
        }
    }
    for (int i = 0; i < kHeaderCount; ++i) {
        const bool row = i < kPageSize;
        if ((row ? i : i - kPageSize) >= (row ? rows : columns) || m_headers[std::size_t(i)].window)
            continue;
        CrosspointCell &header = m_headers[std::size_t(i)];
        header.window = new CrosspointCellButton(*this, header.controlId);
        header.window->setGeometry(header.rect);

        CrosspointCell &edit = m_edits[std::size_t(i)];
        auto *lineEdit = new NameEdit(this);
        lineEdit->setAlignment(Qt::AlignCenter);
        lineEdit->setMaxLength(kMaxNameLength);
        // textEdited comes from the user's typing only. The setText in refreshHeader does not
        // raise it, so turning a page cannot write names back into the records.
        connect(lineEdit, &QLineEdit::textEdited, this, [this, i] { RenamePortFromHeader(i); });
        edit.window = lineEdit;
        edit.window->setGeometry(edit.rect);
    }
}

// ---- paging and refreshing ----------------------------------------------------------------------

void CrosspointView::ShowCrosspointPage() {
    const int outputs = m_context.tables.gi_OutputNum;
    const int inputs = m_context.tables.gi_InputNum;
    m_context.gi_OutputPage = WrapPage(m_context.gi_OutputPage, outputs);
    m_context.gi_InputPage = WrapPage(m_context.gi_InputPage, inputs);
    BuildShownCells();
    RefreshCrosspointHeaders();
    RefreshCrosspointCells();
    // The bounds match those of BuildShownCells, so each cell visited has a window. On a short
    // last page some are hidden: with 40 inputs, page 2 shows columns 0 to 7 and hides 8 to 15.
    for (int row = 0; row < std::min(outputs, kPageSize); ++row)
        for (int column = 0; column < std::min(inputs, kPageSize); ++column) {
            const CrosspointCell &cell = m_cells[std::size_t(Index(row, column))];
            cell.window->setVisible(cell.visible);
        }
}

void CrosspointView::RefreshCrosspointHeaders() {
    for (int i = 0; i < kHeaderCount; ++i)
        refreshHeader(i);
}

// The port number has to be stored before FindCrosspointCell is called, because the light is
// looked up by that number. A position past the last port still gets a number but is marked
// invisible.
void CrosspointView::refreshHeader(int i) {
    const bool row = i < kPageSize;
    const int position = row ? i : i - kPageSize;
    const int page = row ? m_context.gi_OutputPage : m_context.gi_InputPage;
    const int count = row ? m_context.tables.gi_OutputNum : m_context.tables.gi_InputNum;
    const int port = PortAt(position, page, count);
    CrosspointCell &header = m_headers[std::size_t(i)];
    (row ? header.output : header.input) = ToAbsolutePortIndex(position, page);
    header.visible = port >= 0;
    FindCrosspointCell(header.controlId); // brings the light up to date

    CrosspointCell &edit = m_edits[std::size_t(i)];
    edit.output = header.output;
    edit.input = header.input;
    edit.visible = header.visible;
    if (!header.window)
        return; // a row or column the port counts never reach
    header.window->setVisible(header.visible);
    header.window->update();
    auto *lineEdit = static_cast<QLineEdit *>(edit.window.data());
    // GetPortName takes 0 for the output side and 1 for the input side. A hidden edit is emptied,
    // so no name of the previous page stays in it.
    const QString name = header.visible ? m_context.records.GetPortName(row ? 0 : 1, port) : QString();
    lineEdit->setText(name);
    lineEdit->setToolTip(name);
    lineEdit->setVisible(edit.visible);
}

// Goes through all positions, with or without a window, so the table is right when a window is
// built later. Lights come from the records by absolute port number, not by position.
void CrosspointView::RefreshCrosspointCells() {
    const int outputs = m_context.tables.gi_OutputNum;
    const int inputs = m_context.tables.gi_InputNum;
    for (int row = 0; row < kPageSize; ++row) {
        const int output = PortAt(row, m_context.gi_OutputPage, outputs);
        const PortRecord *record = m_context.records.output(output);
        for (int column = 0; column < kPageSize; ++column) {
            CrosspointCell &cell = m_cells[std::size_t(Index(row, column))];
            const int input = PortAt(column, m_context.gi_InputPage, inputs);
            cell.output = ToAbsolutePortIndex(row, m_context.gi_OutputPage);
            cell.input = ToAbsolutePortIndex(column, m_context.gi_InputPage);
            // The records hold only what the device reported since the link opened, so a route it
            // confirmed stays lit where the read-all never brought the route report.
            cell.lit = record && record->routedInput == cell.input;
            cell.visible = output >= 0 && input >= 0;
            repaint(cell);
        }
    }
}

void CrosspointView::ResetPortLabels() {
    m_context.WordDefaultPortNames();
    RefreshCrosspointHeaders();
}

// ---- the device's reports -----------------------------------------------------------------------

bool CrosspointView::RefreshPortState(int output, int input) {
    const int outputs = m_context.tables.gi_OutputNum;
    const int inputs = m_context.tables.gi_InputNum;
    if (PortRecord *record = m_context.records.output(output))
        record->routedInput = input >= 0 && input < inputs ? input : -1;
    const int row = PositionOf(output, m_context.gi_OutputPage, outputs);
    if (row < 0)
        return false;
    // The input's column on this page. Input 20 is column 4 on page 1; on page 0 it gives 20,
    // which matches no column, so the whole row goes dark.
    const int k = input - kPageSize * m_context.gi_InputPage;
    for (int column = 0; column < kPageSize; ++column) {
        CrosspointCell &cell = m_cells[std::size_t(Index(row, column))];
        const bool lit = column == k;
        // Dark cells are repainted only when they change, the lit one at every report.
        if (cell.lit != lit || lit) {
            cell.lit = lit;
            repaint(cell);
        }
    }
    if (m_context.seams.SetPanelInputSource)
        m_context.seams.SetPanelInputSource(output, input);
    return true;
}

// Darkens the cells shown and tells whether one was lit. The records keep their routes, so the
// next RefreshCrosspointCells lights them again.
bool CrosspointView::ClearCrosspointRoutes() {
    m_context.CopyShownSignals();
    bool unlit = false;
    for (CrosspointCell &cell : m_cells) {
        if (!cell.lit)
            continue;
        cell.lit = false;
        repaint(cell);
        unlit = true;
    }
    if (m_context.seams.CreateWallCanvas)
        m_context.seams.CreateWallCanvas();
    return unlit;
}

// Repaints a port's header, not its grid cells. The visibility check comes first because a
// position of -1 would index the wrong header or none.
void CrosspointView::InvalidatePortCell(int port, bool isInput) {
    if (!IsPortCellVisible(port, isInput))
        return;
    const int position = isInput ? PositionOf(port, m_context.gi_InputPage, m_context.tables.gi_InputNum)
                                 : PositionOf(port, m_context.gi_OutputPage, m_context.tables.gi_OutputNum);
    // Column headers follow the 16 row headers: input position 3 is entry 19.
    CrosspointCell &header = m_headers[std::size_t(isInput ? kPageSize + position : position)];
    FindCrosspointCell(header.controlId);
    repaint(header);
}

bool CrosspointView::IsPortCellVisible(int port, bool isInput) const {
    if (isInput)
        return PositionOf(port, m_context.gi_InputPage, m_context.tables.gi_InputNum) >= 0;
    return PositionOf(port, m_context.gi_OutputPage, m_context.tables.gi_OutputNum) >= 0;
}

// ---- cells --------------------------------------------------------------------------------------

CrosspointCell *CrosspointView::cellById(int controlId) {
    if (controlId >= kFirstCellId && controlId < kFirstCellId + kGridCount)
        return &m_cells[std::size_t(controlId - kFirstCellId)];
    if (controlId >= kFirstHeaderId && controlId < kFirstHeaderId + kHeaderCount)
        return &m_headers[std::size_t(controlId - kFirstHeaderId)];
    if (controlId >= kFirstNameEditId && controlId < kFirstNameEditId + kHeaderCount)
        return &m_edits[std::size_t(controlId - kFirstNameEditId)];
    return nullptr;
}

// More than a lookup: for a header it also fetches the port's current signal into lit. Callers use
// it for that alone, and painting goes through it too, so a header is never drawn with an old
// light. Grid cells and name edits come back unchanged.
const CrosspointCell *CrosspointView::FindCrosspointCell(int controlId) {
    CrosspointCell *cell = cellById(controlId);
    if (cell && !cell->isGridCell && cell->headerKind != 0 && controlId < kFirstNameEditId) {
        const bool isInput = cell->headerKind == kColumnHeaderKind;
        cell->lit = m_context.ShownSignal(isInput ? cell->input : cell->output, isInput);
    }
    return cell;
}

const CrosspointCell &CrosspointView::gridCell(int row, int column) const {
    return m_cells[std::size_t(Index(row, column))];
}

QLineEdit *CrosspointView::nameEdit(int i) const {
    return static_cast<QLineEdit *>(m_edits[std::size_t(i)].window.data());
}

// Asks for the route with the absolute port numbers that the last refresh stored in the cell. It
// does not touch lit.
bool CrosspointView::PressCrosspointCell(const CrosspointCell &cell) {
    if (!cell.clickable)
        return false;
    if (cell.window)
        cell.window->update();
    m_context.RouteCell(cell.output, cell.input);
    return true;
}

// While the busy gate says no, the click is dropped and not kept for later. Headers come through
// here as well; they are looked up and repainted, and PressCrosspointCell decides by the clickable
// flag.
void CrosspointView::ClickCell(int controlId) {
    if (!m_context.busyGate())
        return;
    if (const CrosspointCell *cell = FindCrosspointCell(controlId)) {
        PressCrosspointCell(*cell);
        if (cell->window)
            cell->window->update();
    }
}

// Runs at each edit the user makes, so the record follows the typing without a separate save. The
// entry number and the current page give the port: entry 18 on input page 1 is input 2 + 16 = 18,
// 0-based.
void CrosspointView::RenamePortFromHeader(int i) {
    const bool row = i < kPageSize;
    const int port = row ? ToAbsolutePortIndex(i, m_context.gi_OutputPage)
                         : ToAbsolutePortIndex(i - kPageSize, m_context.gi_InputPage);
    const int index = m_context.records.indexOf(!row, port);
    PortRecord *record = m_context.records.at(index);
    if (!record)
        return;
    QLineEdit *edit = nameEdit(i);
    record->name = edit->text().left(kMaxNameLength);
    // Only the tooltip is set here; writing the text back into the edit would move the cursor
    // while the user types.
    edit->setToolTip(record->name);
    if (m_context.seams.SetPortListName)
        m_context.seams.SetPortListName(index);
}

// A position that the port counts never reached has no window. update() only schedules the
// painting, so several changes in a row end in one repaint.
void CrosspointView::repaint(CrosspointCell &cell) {
    if (cell.window)
        cell.window->update();
}

// ---- painting -----------------------------------------------------------------------------------

void CrosspointView::paintCell(int controlId, QPainter &painter) {
    const CrosspointCell *cell = FindCrosspointCell(controlId);
    if (!cell)
        return;
    const auto draw = [&](const QRect &area, int resourceId) {
        if (m_context.look.icon)
            m_context.look.icon(resourceId).paint(&painter, area);
    };
    if (cell->isGridCell) {
        // The lit picture depends on the audio flag at the time of painting, so a change of that
        // flag shows only once the cells are repainted.
        const int lit = m_context.state.gb_AudioControl ? kCellLitAudio : kCellLitVideo;
        draw(QRect(0, 0, kCellWidth, kCellHeight), cell->lit ? lit : kCellUnlit);
        return;
    }
    draw(QRect(0, 0, kCellWidth, kCellHeight), kHeaderBackground);
    const bool row = cell->headerKind == kRowHeaderKind;
    // The signal bar lies on the side facing the grid: the right 4 pixels of a row header (50 to
    // 54), the bottom 4 of a column header (18 to 22).
    if (row)
        draw(QRect(50, 0, 4, kCellHeight), cell->lit ? kRowBarLit : kRowBarUnlit);
    else
        draw(QRect(0, 18, kCellWidth, 4), cell->lit ? kColumnBarLit : kColumnBarUnlit);
    // Ports count from 0 inside and from 1 on the screen. The leading blanks count in the width
    // that is centred on x = 18, which moves the digits to the right: a text 20 pixels wide starts
    // at 8.
    const QString number = QStringLiteral("   %1").arg((row ? cell->output : cell->input) + 1);
    const QFontMetrics metrics(painter.font());
    painter.setPen(kHeaderText);
    painter.drawText(18 - metrics.horizontalAdvance(number) / 2, metrics.ascent(), number);
}

void CrosspointView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(font());
    const int cx = m_context.look.cxChar;
    const int cy = m_context.look.cyChar;
    // drawText takes the baseline, so the ascent is added to the wanted top. Fractions are cut
    // off: with cx 6 the input caption starts at x = 69, and with cy 13 the top of the output
    // caption is 19 - 2 = 17.
    painter.drawText(int(cx * 11.5), metrics.ascent(), m_context.text(u"String_InputName"));
    painter.drawText(1, int(cy * 1.5) - 2 + metrics.ascent(), m_context.text(u"String_OutputName"));
}

// A click on the bare view moves the focus to the parent, which ends typing in a name edit.
void CrosspointView::mouseReleaseEvent(QMouseEvent *) {
    if (parentWidget())
        parentWidget()->setFocus();
}

// ---- CrosspointCellButton -----------------------------------------------------------------------

CrosspointCellButton::CrosspointCellButton(CrosspointView &view, int controlId)
    : QAbstractButton(&view), m_view(view), m_controlId(controlId) {
    // No text: the view paints the cell, and a text would give each of the page's cells a text
    // and an accessibility record of its own to keep from the start.
    setFocusPolicy(Qt::NoFocus);
}

void CrosspointCellButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setFont(font());
    m_view.paintCell(m_controlId, painter);
}

// The click acts on the press, not the release. The base class is not called here or in
// mouseReleaseEvent, so the button's own pressed state and clicked signal play no part.
void CrosspointCellButton::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton)
        m_view.ClickCell(m_controlId);
}

// The button itself never takes focus, so without this a name edit would keep it after a click on
// a cell.
void CrosspointCellButton::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton && m_view.parentWidget())
        m_view.parentWidget()->setFocus();
}
