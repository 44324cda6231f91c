// frmPIPSETUP: the PIP window's place and size: the arrows with their auto-repeat, the preset sizes,
// and the Preview drawn over the screen box and dragged with the mouse.
#include "multiviewer/frm_pip_setup.h"

#include "common/qvo_add.h"

#include "platform/picture_box.h"

#include <QFrame>
#include <QTimer>

#include <array>
#include <cstdlib>

namespace {

constexpr int kFirstRepeatMs = 500;
constexpr int kNextRepeatMs = 100;
constexpr int kGrip = 200;       // twips of the bottom and right edges that resize the Preview
constexpr int kInnerMargin = 60; // the inner frame's distance from the Preview's edges
constexpr int kLimit = 101;

int scaled(int length, int percent) {
    return Qvo_add::ToLong(double(length) * percent / 100.0);
}

} // namespace

// A press steps once at once, again after 500 ms, then every 100 ms until the button is released.
void frmPIPSETUP::StartAutoRepeat(int mode) {
    RepeatMode = mode;
    Timer_autorepeat_Timer();
    Timer_autorepeat->setInterval(kFirstRepeatMs);
    Timer_autorepeat->start();
}

void frmPIPSETUP::Timer_autorepeat_Timer() {
    // Modes 1..8: height, width, vertical position, horizontal position; odd up, even down.
    const std::array<int *, 4> values{&Layout.SizeH, &Layout.SizeW, &Layout.PosY, &Layout.PosX};
    if (RepeatMode >= 1 && RepeatMode <= 8)
        *values.at((RepeatMode - 1) / 2) += RepeatMode % 2 == 1 ? 1 : -1;
    ClampRect();
    ShowValues();
    UpdateListItem();
    DrawPreview();
    Timer_autorepeat->setInterval(kNextRepeatMs);
}

void frmPIPSETUP::cmdSIZE_Click(int Index) {
    const std::array<int, 3> sizes{15, 30, 50};
    if (Index < 0 || Index > 2)
        return;
    const int s = sizes.at(Index);
    Layout.SizeW = s;
    Layout.SizeH = s;
    // The window moves rather than shrinks.
    if (Layout.PosX + s > kLimit)
        Layout.PosX = kLimit - s;
    if (Layout.PosY + s > kLimit)
        Layout.PosY = kLimit - s;
    afterChange();
}

/// With Busy set: the rectangle clamped, the values, the list line and the Preview shown.
void frmPIPSETUP::afterChange() {
    const bool wasBusy = std::exchange(Busy, true);
    ClampRect();
    ShowValues();
    UpdateListItem();
    DrawPreview();
    Busy = wasBusy;
}

void frmPIPSETUP::DrawPreview() {
    const int boxLeft = Forms::Left(box);
    const int boxTop = Forms::Top(box);
    const int boxWidth = Forms::Width(box);
    const int boxHeight = Forms::Height(box);
    Forms::Move(Preview,
                boxLeft + scaled(boxWidth, Layout.PosX - 1),
                boxTop + scaled(boxHeight, Layout.PosY - 1),
                scaled(boxWidth, Layout.SizeW),
                scaled(boxHeight, Layout.SizeH));
    QPalette palette = Preview->palette();
    palette.setColor(QPalette::Window,
                     (Layout.Active ? box_ACTIVE : box_NOTACTIVE)->palette().color(QPalette::Window));
    Preview->setPalette(palette);
    Preview->raise();
    const int width = Forms::Width(Preview);
    const int height = Forms::Height(Preview);
    if (width >= kGrip && height >= kGrip) {
        Forms::Move(boxPreview,
                    kInnerMargin,
                    kInnerMargin,
                    Qvo_add::Clamp(80, 10000, width - 2 * kInnerMargin),
                    Qvo_add::Clamp(80, 10000, height - 2 * kInnerMargin));
        boxPreview->show();
    }
}

void frmPIPSETUP::Preview_MouseDown(int x, int y) {
    GrabX = x;
    GrabY = y;
    DragMode = 1;
    const int width = Forms::Width(Preview);
    const int height = Forms::Height(Preview);
    if (Forms::Left(Preview) <= Forms::Left(box) + Forms::Width(box) - kGrip &&
        Forms::Top(Preview) <= Forms::Top(box) + Forms::Height(box) - kGrip) {
        if (std::abs(height - y) < kGrip) {
            DragMode = 3;
            StartHeight = height;
        } else if (std::abs(width - x) < kGrip) {
            DragMode = 2;
            StartWidth = width;
        }
        boxPreview->hide();
    }
}

void frmPIPSETUP::Preview_MouseMove(Qt::MouseButtons Buttons, int x, int y) {
    if (!(Buttons & Qt::LeftButton) || Busy)
        return;
    const int dx = x - GrabX;
    const int dy = y - GrabY;
    if (DragMode == 1) {
        Forms::Move(Preview, Forms::Left(Preview) + dx, Forms::Top(Preview) + dy);
    } else if (DragMode == 3 && StartHeight + dy > kGrip) {
        Forms::setHeight(Preview, StartHeight + dy);
    } else if (DragMode == 2 && StartWidth + dx > kGrip) {
        Forms::setWidth(Preview, StartWidth + dx);
    }
}

void frmPIPSETUP::Preview_MouseUp() {
    using PIPUserLayout::ToPercent;
    if (DragMode == 1) {
        Layout.PosX = ToPercent(Forms::Left(Preview) - Forms::Left(box), Forms::Width(box), 1);
        Layout.PosY = ToPercent(Forms::Top(Preview) - Forms::Top(box), Forms::Height(box), 1);
    } else if (DragMode == 3) {
        Layout.SizeH = ToPercent(Forms::Height(Preview), Forms::Height(box), 0);
    } else if (DragMode == 2) {
        Layout.SizeW = ToPercent(Forms::Width(Preview), Forms::Width(box), 0);
    }
    DragMode = 0;
    afterChange();
}
