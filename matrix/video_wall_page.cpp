/*
 * Shows the video wall as a settings panel on the left and a canvas on the right, both reading one
 * VideoWall model reached through WallPageProgram. Changes made elsewhere arrive through hooks
 * that the constructor sets and Unplug() clears; the page then rereads the model with
 * ShowWallSize() for the size bars and ShowPanelInfo() for the screen under the cursor. The canvas
 * reports zoom, cursor, menu and hover through callbacks. Moving a size bar changes only the
 * labels and the range of available panels, not the wall.
 */
#include "matrix/video_wall_page.h"

#include "matrix/matrix_app.h"
#include "matrix/video_wall_layout.h"
#include "matrix/video_wall_seams.h"
#include "matrix/wall_page_program.h"
#include "switcher/wall/wall_canvas.h"

#include "switcher/device/port_tables.h"
#include "switcher/toolkit/control_groups.h"
#include "switcher/toolkit/control_page.h"
#include "switcher/wall/wall_splicing.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSlider>
#include <QWheelEvent>

#include <algorithm>

using namespace WallPanelLayout;

namespace {
constexpr int kHoverMs = 400;
constexpr int kMatrixSizeItems = 255;
constexpr int kScenarioSlots = 10;
const QColor kGroupFramePen(186, 186, 186);
} // namespace

VideoWallPage::VideoWallPage(WallPageProgram &program, QWidget *parent) : QWidget(parent), m_wall(program) {
    // The page has to be able to take the focus, since it receives key presses and passes them on
    // to the canvas.
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(600, 400);
    m_advanced = program.advancedMode();
    buildControls();
    // The widgets are looked up by id in m_groups, so the slider connections and all later uses of
    // bar(), edit() and combo() must follow CreateControlGroups().
    SolveControlLayout(m_groups);
    CreateControlGroups(m_groups);
    for (const int id : {RowsBar, ColumnsBar, AvailableBar}) {
        if (QSlider *b = bar(id))
            connect(b, &QSlider::valueChanged, this, [this, id] { onTrackBar(id); });
    }

    VideoWall &wall = m_wall.wall();
    // The screens may have been named while the page waited for its tab, before a language change.
    wall.RefreshWallScreenNames(text("String_Screen", "Screen"));
    m_canvas = new WallCanvas(wall, m_wall.freeScreenLabelColour(), this);
    // Leaves a strip above the cells, 46 pixels for a font 16 pixels high. The origin is set
    // before the cells are laid out, and the canvas is sized last, from the resulting rectangle.
    wall.setOrigin(QPoint(4, MeasureFont(font()).cyChar + 6 + 24));
    wall.LayoutWallCells();
    placeCanvas();
    m_canvas->zoomed = [this] { placeCanvas(); };
    m_canvas->cursorMoved = [this] { ShowPanelInfo(); };
    m_canvas->contextRequested = [this](int index, QPoint global) { showContextMenu(index, global); };
    m_canvas->hovering = [this](QPoint at) { hover(at); };
    m_canvas->orphanFound = [this] {
        information(QStringLiteral("Please Report to Tovo!"), QStringLiteral("ERROR!"));
    };

    // The tip's fields and values are plain labels in a grid, each as wide as its text.
    m_tip = new QFrame(this, Qt::ToolTip);
    m_tip->setFrameShape(QFrame::Box);
    m_tip->setBackgroundRole(QPalette::ToolTipBase);
    m_tip->setForegroundRole(QPalette::ToolTipText);
    m_tip->setAutoFillBackground(true);
    auto *grid = new QGridLayout(m_tip);
    grid->setContentsMargins(4, 3, 4, 3);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(1);
    m_tip->hide();
    // Every hover report restarts this timer, so the tip appears only once the pointer has rested
    // for the full interval.
    m_hoverTimer.setSingleShot(true);
    m_hoverTimer.setInterval(kHoverMs);
    connect(&m_hoverTimer, &QTimer::timeout, this, [this] { showTip(); });
    m_tipTimer.setSingleShot(true);
    m_tipTimer.setInterval(kTipMs);
    connect(&m_tipTimer, &QTimer::timeout, this, [this] { hideTip(); });

    // These lambdas hold this page, so they must be cleared before it goes; Unplug() does so.
    WallPageHooks &h = program.hooks();
    h.FillScenarioCombos = [this](int count) { FillScenarioCombos(count); };
    h.RebuildWallMenus = [this] { RebuildWallMenus(); };
    m_wall.wallReplaced = [this] { wallChanged(); };

    // The order matters: InitWallPage() puts the size bars at 1, and ShowWallSize() then sets them
    // to the size of the wall that exists.
    InitWallPage();
    ShowWallSize();
}

VideoWallPage::~VideoWallPage() {
    Unplug();
}

// May be called ahead of the destructor, which calls it again. The flag makes the second call do
// nothing, so hooks that another page has filled in the meantime stay in place.
void VideoWallPage::Unplug() {
    if (m_unplugged)
        return;
    m_unplugged = true;
    m_hoverTimer.stop();
    m_tipTimer.stop();
    WallPageHooks &h = m_wall.hooks();
    h.FillScenarioCombos = {};
    h.RebuildWallMenus = {};
    m_wall.wallReplaced = {};
}

// The page comes back hidden, and showing it is up to the caller. A parent, if given, owns it.
VideoWallPage *CreateWallWindow(WallPageProgram &program, QWidget *parent) {
    auto *page = new VideoWallPage(program, parent);
    page->hide();
    return page;
}

VideoWallPage *CreateWallWindow(MatrixApp &app, QWidget *parent) {
    return CreateWallWindow(*app.videoWall, parent);
}

// ---- texts and set-up -----------------------------------------------------------------------------

QString VideoWallPage::text(const char *key, const char *english) const {
    return m_wall.text(key, english);
}

bool VideoWallPage::splicer() const {
    return m_wall.splicer();
}

void VideoWallPage::RefreshTexts() {
    m_wall.wall().RefreshWallScreenNames(text("String_Screen", "Screen"));
    // The screen names above are renewed in any case; the controls are set up again only if the
    // groups report that their texts were set.
    if (!SetControlGroupTexts(m_groups))
        return;
    // Starts the page afresh, which also returns the bezel group to pixels and empties the device
    // size choices. ShowWallSize() then restores the bars.
    InitWallPage();
    ShowWallSize();
}

// The mode is stored as well as applied, because RebuildWallMenus() and paintEvent() need it
// later.
void VideoWallPage::ApplyAdvancedMode(bool advanced) {
    m_advanced = advanced;
    ShowWallModelControls(advanced);
}

void VideoWallPage::InitWallPage() {
    FillScenarioCombos(m_wall.layoutCount());
    for (const int id : {InputsCombo, OutputsCombo}) {
        QComboBox *c = combo(id);
        c->clear();
        for (int k = 1; k <= kMatrixSizeItems; ++k)
            c->addItem(QString::number(k));
        // A combo box selects its first item by itself when it is filled, so the choice is cleared
        // afterwards to show that no size has been picked.
        c->setCurrentIndex(-1);
    }
    for (const int id : {Spare, PageTitle, PanelIndex, SaveCombo, LoadCombo})
        show(id, false);
    ShowPanelInfo();
    InitWallTrackBars();
    ShowBezelPanel(splicer() ? BezelPixels : BezelHidden);
    ShowWallModelControls(m_advanced);
}

void VideoWallPage::InitWallTrackBars() {
    for (const SizeBar &s : kSizeBars) {
        QSlider *b = bar(s.bar);
        // Without the blocker each setValue() would run onTrackBar() while the other bars still
        // had their old values.
        const QSignalBlocker quiet(b);
        b->setRange(1, m_wall.wall().maxSide());
        b->setPageStep(1);
        b->setValue(1);
    }
    // A second pass, because onTrackBar() multiplies rows by columns and needs both bars to be
    // set. It also replaces the provisional range of the available bar.
    for (const SizeBar &b : kSizeBars)
        onTrackBar(b.bar);
}

void VideoWallPage::FillScenarioCombos(int count) {
    // A count outside 1 to 10 means all ten slots: 4 gives four entries, 0 and 12 both give ten.
    if (count < 1 || count > kScenarioSlots)
        count = kScenarioSlots;
    for (const int id : {SaveCombo, LoadCombo}) {
        QComboBox *c = combo(id);
        c->clear();
        for (int k = 0; k < count; ++k)
            c->addItem(m_wall.layoutName(k));
        c->setCurrentIndex(0);
    }
}

void VideoWallPage::ShowWallModelControls(bool shown) {
    const bool visible = m_wall.deviceSettingsShown(shown);
    for (const int id : {DeviceTitle, InputsLabel, OutputsLabel, InputsCombo, OutputsCombo, DeviceSet})
        show(id, visible);
    // Each call drops the earlier choice, even if the controls stay visible.
    combo(InputsCombo)->setCurrentIndex(-1);
    combo(OutputsCombo)->setCurrentIndex(-1);
    // The frame around this group is painted by the page, not by a widget, so it needs a repaint
    // to appear or vanish.
    update();
}

void VideoWallPage::RebuildWallMenus() {
    if (m_menu)
        m_menu->close();
    ShowPanelInfo();
    // Keeps the unit the user had chosen. Only a group that was hidden starts at pixels, and it is
    // hidden whenever splicer() is false.
    ShowBezelPanel(splicer() ? (m_bezelMode == BezelHidden ? BezelPixels : m_bezelMode) : BezelHidden);
    ShowWallModelControls(m_advanced);
}

void VideoWallPage::ShowBezelPanel(int mode) {
    m_bezelMode = mode;
    const bool shown = mode != BezelHidden;
    for (const int id : {BezelTitle, TypeLabel, ModeA, ModeB, BezelSet})
        show(id, shown);
    // The ids of the four labels and edits in each set must be consecutive, in the order in which
    // ShowPanelInfo() fills them: left, right, top, bottom, and outer width, inner width, outer
    // height, inner height.
    for (int k = 0; k < 4; ++k) {
        show(LeftLabel + k, mode == BezelPixels);
        show(LeftEdit + k, mode == BezelPixels);
        show(OuterWidthLabel + k, mode == BezelMillimetres);
        show(OuterWidthEdit + k, mode == BezelMillimetres);
    }
    if (auto *a = qobject_cast<QAbstractButton *>(control(ModeA)))
        a->setChecked(mode == BezelPixels);
    if (auto *b = qobject_cast<QAbstractButton *>(control(ModeB)))
        b->setChecked(mode == BezelMillimetres);
    // Comes after m_bezelMode is set: where the groups lie depends on whether the bezel group is
    // shown.
    placeGroups();
}

void VideoWallPage::ShowPanelInfo() {
    const VideoWall &wall = m_wall.wall();
    const PanelRecord *cursor = CursorPanel(wall);
    // With no cursor panel, or an unspliced one, the fields below are emptied and disabled, so
    // bezels can be edited only for a spliced screen.
    const bool spliced = cursor && cursor->spliced;
    const QString title = text("String_PanelIndex", "Panel Index");
    if (QWidget *w = control(PanelIndex))
        SetControlText(w, spliced ? QStringLiteral("%1: %2").arg(title).arg(cursor->index + 1) : title);
    std::array<int, 4> largest{};
    if (spliced) {
        // Every screen whose leader field names the cursor's leader counts: a screen outside any
        // group carries leader 0 too.
        for (const PanelRecord &p : wall.panels()) {
            if (p.anchorIndex != cursor->anchorIndex)
                continue;
            // The group is shown with its widest bezel on each side: left bezels of 3, 0, 5 and 0
            // show as 5.
            largest = {std::max(largest[0], p.bezelLeft),
                       std::max(largest[1], p.bezelRight),
                       std::max(largest[2], p.bezelTop),
                       std::max(largest[3], p.bezelBottom)};
        }
    }
    // Unlike the pixel values, the millimetres come from the cursor's panel alone.
    const std::array<int, 4> mm = spliced ? std::array<int, 4>{cursor->outerWidthMm,
                                                               cursor->innerWidthMm,
                                                               cursor->outerHeightMm,
                                                               cursor->innerHeightMm}
                                          : std::array<int, 4>{};
    for (int k = 0; k < 4; ++k) {
        edit(LeftEdit + k)->setText(spliced ? QString::number(largest[std::size_t(k)]) : QString());
        // A measure of 0 millimetres shows as an empty field, whereas a pixel bezel of 0 on a
        // spliced screen shows as "0".
        edit(OuterWidthEdit + k)
            ->setText(mm[std::size_t(k)] ? QString::number(mm[std::size_t(k)]) : QString());
        edit(LeftEdit + k)->setEnabled(spliced);
        edit(OuterWidthEdit + k)->setEnabled(spliced);
    }
    control(BezelSet)->setEnabled(spliced);
}

void VideoWallPage::ShowWallSize() {
    const VideoWall &wall = m_wall.wall();
    // Without panels there is no size to show, and the bars keep what they have.
    if (wall.panelCount() == 0)
        return;
    const struct {
        int id;
        int value;
    } values[] = {{RowsBar, wall.rows()}, {ColumnsBar, wall.columns()}};
    // Each onTrackBar() call resets the available bar to the most the new size allows, so the
    // wall's own number is put back only after this loop.
    for (const auto &v : values) {
        const QSignalBlocker quiet(bar(v.id));
        bar(v.id)->setValue(v.value);
        onTrackBar(v.id);
    }
    QSlider *available = bar(AvailableBar);
    {
        const QSignalBlocker quiet(available);
        // The upper end is held at 1 or more, even if the matrix reports no outputs.
        available->setRange(1, std::max(1, std::min(wall.panelCount(), m_wall.outputCount())));
        available->setValue(wall.available());
    }
    // The blocked signal did not update the label, so this call does.
    onTrackBar(AvailableBar);
    m_canvas->update();
}

// Ties each bar to its label, text key and English fallback. InitWallTrackBars() and onTrackBar()
// both go through this table, so a bar added here is covered by both.
const std::array<VideoWallPage::SizeBar, 3> VideoWallPage::kSizeBars = {{
    {RowsBar, RowsLabel, "String_ScreenNUM_Line", "Rows"},
    {ColumnsBar, ColumnsLabel, "String_ScreenNUM_Column", "Columns"},
    {AvailableBar, AvailableLabel, "String_ScreenNUM_Using", "Available"},
}};

void VideoWallPage::onTrackBar(int id) {
    for (const SizeBar &b : kSizeBars) {
        if (b.bar == id)
            SetControlText(control(b.label),
                           QStringLiteral("%1 %2").arg(text(b.key, b.english)).arg(bar(id)->value()));
    }
    // Ends the recursion: a change of rows or columns calls this method once more for the
    // available bar, which only renews its label.
    if (id == AvailableBar)
        return;
    // A new size offers every panel it can show; nothing is built until "Set".
    const int most =
        std::max(1, std::min(bar(RowsBar)->value() * bar(ColumnsBar)->value(), m_wall.outputCount()));
    QSlider *available = bar(AvailableBar);
    {
        // For 3 rows and 4 columns on a matrix with 8 outputs the bar offers min(12, 8) = 8 panels
        // and moves straight to 8. The blocker leaves the label to the call below.
        const QSignalBlocker quiet(available);
        available->setRange(1, most);
        available->setValue(most);
    }
    onTrackBar(AvailableBar);
}

void VideoWallPage::wallChanged() {
    // The tip and the menu were opened for panels that have just been replaced.
    hideTip();
    if (m_menu)
        m_menu->close();
    ShowWallSize();
    ShowPanelInfo();
    placeCanvas();
    m_canvas->update();
}

// The canvas reaches as far as the wall's cells, within the page: the page scrolls to the wall's
// end and no further.
void VideoWallPage::placeCanvas() {
    constexpr int kMargin = 4; // the wall's outline
    const QRect cells = m_wall.wall().wallRect();
    // right() and bottom() name the last pixel inside, hence the + 1: cells ending at x = 399 need
    // 404 pixels with the margin. The space is the page's width less 282, and the inner max keeps
    // that limit from going below 0, which std::clamp needs.
    m_canvas->setGeometry(kCanvasLeft,
                          0,
                          std::clamp(cells.right() + 1 + kMargin, 0, std::max(0, width() - kCanvasLeft)),
                          std::clamp(cells.bottom() + 1 + kMargin, 0, height()));
    m_canvas->updateGeometry(); // the page's scroll area takes its extent again
}

// ---- painting, keys, wheel ------------------------------------------------------------------------

void VideoWallPage::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setPen(QPen(kGroupFramePen, 1));
    painter.setBrush(Qt::NoBrush);
    const bool bezelShown = m_bezelMode != BezelHidden;
    const bool deviceShown = m_wall.deviceSettingsShown(m_advanced);
    for (int group = 0; group < 4; ++group) {
        if ((group == 1 && !bezelShown) || (group == 3 && !deviceShown))
            continue;
        // The frames of the lower groups move with the bezel group, so its state is passed for
        // every frame.
        painter.drawRect(GroupFrame(group, bezelShown));
    }
}

void VideoWallPage::resizeEvent(QResizeEvent *) {
    // The canvas is limited by the page's size, so it has to be measured again.
    placeCanvas();
}

// The canvas is asked directly, not sent the event: a key it does not use would come back here
// from it and go round for ever.
void VideoWallPage::keyPressEvent(QKeyEvent *event) {
    if (!m_canvas->pressKey(event->key()))
        QWidget::keyPressEvent(event);
}

void VideoWallPage::wheelEvent(QWheelEvent *event) {
    QCoreApplication::sendEvent(m_canvas, event);
}

// ---- hover tip ------------------------------------------------------------------------------------

void VideoWallPage::hover(QPoint at) {
    // A report from the same spot leaves a visible tip alone; a real move takes it down until the
    // pointer rests again.
    if (m_tip->isVisible() && at != m_hoverAt)
        hideTip();
    m_hoverAt = at;
    m_hoverTimer.start();
}

void VideoWallPage::showTip() {
    const VideoWall &wall = m_wall.wall();
    const int cell = wall.HitTestWallCell(m_hoverAt.x(), m_hoverAt.y());
    // Cells count from 1 and 0 means no cell, so the panel index is one less. With 10 available
    // panels, cell 10 gets a tip and cell 11 does not.
    if (m_tip->isVisible() || m_canvas->dragging() || cell == 0 || cell - 1 >= wall.available())
        return;
    const PanelRecord &panel = wall.panels()[std::size_t(cell - 1)];
    m_tipText = m_wall.tipFor(panel);
    auto *grid = static_cast<QGridLayout *>(m_tip->layout());
    // The old labels are deleted at once and not later, so that the size taken below counts only
    // the new ones. The loop runs over a list of its own, which deleting does not disturb.
    for (QLabel *old : m_tip->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        grid->removeWidget(old);
        delete old;
    }
    int row = 0;
    for (const QString &line : m_tipText.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        // A line holds a field and its value with a tab between them. Without a tab, value(1) is
        // an empty string and the second column stays blank.
        const QStringList cells = line.split(QLatin1Char('\t'));
        for (int column = 0; column < 2; ++column) {
            auto *label = new QLabel(column == 0 ? cells.value(0) : cells.value(1).trimmed(), m_tip);
            label->setTextFormat(Qt::PlainText);
            label->setForegroundRole(QPalette::ToolTipText);
            grid->addWidget(label, row, column);
        }
        ++row;
    }
    // Brings the layout up to date now, so adjustSize() fits the tip to the new labels before it
    // is placed.
    grid->activate();
    m_tip->adjustSize();
    // The tip is a window of its own and needs screen coordinates; the offset keeps it clear of
    // the pointer.
    m_tip->move(m_canvas->mapToGlobal(m_hoverAt) + QPoint(10, 20));
    m_tip->show();
    m_tipTimer.start();
}

void VideoWallPage::hideTip() {
    // Stopped here too, so that a timer left from this tip cannot cut the next one short.
    m_tipTimer.stop();
    m_tip->hide();
}

// ---- controls -------------------------------------------------------------------------------------

QWidget *VideoWallPage::control(int id) const {
    return FindControlWindow(m_groups, id);
}

// Gives null if the id has no control or one of another type, as edit() and combo() do, so a
// caller must know which kind of control an id names.
QSlider *VideoWallPage::bar(int id) const {
    return qobject_cast<QSlider *>(control(id));
}

QLineEdit *VideoWallPage::edit(int id) const {
    return qobject_cast<QLineEdit *>(control(id));
}

QComboBox *VideoWallPage::combo(int id) const {
    return qobject_cast<QComboBox *>(control(id));
}

void VideoWallPage::show(int id, bool visible) {
    // An id without a widget is passed over, so callers can hide controls without first checking
    // that they were built.
    if (QWidget *w = control(id))
        w->setVisible(visible);
}

void VideoWallPage::information(const QString &text, const QString &caption) {
    Forms::MsgBox(text, Forms::MsgButtons::Ok, Forms::MsgIcon::Information, caption, 1, this);
}
