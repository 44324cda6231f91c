#include "platform/screen_fit.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace Forms {

namespace {

constexpr const char *kScrollAreaName = "Forms.screenFit";

QScrollArea *scrollAreaOf(const QWidget *window) {
    return window->findChild<QScrollArea *>(QLatin1String(kScrollAreaName), Qt::FindDirectChildrenOnly);
}

bool isFixed(const QWidget *window) {
    return window->minimumSize() == window->maximumSize();
}

void setWindowSize(QWidget *window, const QSize &size) {
    if (isFixed(window))
        window->setFixedSize(size);
    else
        window->resize(size);
}

QSize frameOf(const QWidget *window) {
    return window->frameGeometry().size() - window->size();
}

// Moves the child controls of `from` onto `to`; each keeps its place and whether it shows.
void moveControls(QWidget *from, QWidget *to, const QWidget *except) {
    const QObjectList children = from->children();
    for (QObject *object : children) {
        auto *control = qobject_cast<QWidget *>(object);
        if (!control || control->isWindow() || control == except)
            continue;
        const bool hidden = control->isHidden() && control->testAttribute(Qt::WA_WState_ExplicitShowHide);
        control->setParent(to);
        control->setVisible(!hidden);
    }
}

QScrollArea *makeScrollArea(QWidget *window) {
    auto *client = new QWidget;
    client->setFixedSize(window->size());
    moveControls(window, client, nullptr);
    auto *area = new QScrollArea(window);
    area->setObjectName(QLatin1String(kScrollAreaName));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(client);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    area->show();
    return area;
}

// The window's size for a client of the designed size in the given room: each scroll bar that is
// needed takes its width from the room, and the window is no larger than the room.  The area shows
// just the bars needed.
QSize scrolledSize(QScrollArea *area, QSize designed, const QSize &room) {
    const int bar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
    bool vertical = designed.height() > room.height();
    if (vertical)
        designed.rwidth() += bar;
    const bool horizontal = designed.width() > room.width();
    if (horizontal) {
        designed.rheight() += bar;
        if (!vertical && designed.height() > room.height()) {
            vertical = true;
            designed.rwidth() += bar;
        }
    }
    area->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    return designed.boundedTo(room);
}

// A window placed (by the program or its user) beyond the available area is moved into it.
void keepInside(QWidget *window, const QRect &available, const QSize &frame) {
    if (!window->isVisible() && !window->testAttribute(Qt::WA_Moved))
        return;
    const QSize outer = window->size() + frame;
    const int x = std::clamp(
        window->x(), available.left(), std::max(available.left(), available.right() + 1 - outer.width()));
    const int y = std::clamp(
        window->y(), available.top(), std::max(available.top(), available.bottom() + 1 - outer.height()));
    if (QPoint(x, y) != window->pos())
        window->move(x, y);
}

class FitWhenShown : public QObject {
  public:
    explicit FitWhenShown(QWidget *window) : QObject(window) { window->installEventFilter(this); }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show && watched == parent())
            FitToScreen(static_cast<QWidget *>(watched));
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// What the window manager's frame adds to the window.  Before the window has been shown its frame
// is known only where the platform tells it for a window not yet shown; otherwise another window's
// frame stands for it, or else a title bar of the style's height and a border of a few pixels, more
// than most window managers draw.  A guess larger than the frame would size the window anew once
// it shows.
QSize FrameExtra(QWidget *window) {
    auto framed = [](const QWidget *w) { return w->isVisible() && !frameOf(w).isNull(); };
    if (framed(window))
        return frameOf(window);
    if (window->isWindow()) {
        window->winId(); // the platform's window, which may know its frame already
        if (const QWindow *handle = window->windowHandle()) {
            const QMargins margins = handle->frameMargins();
            if (!margins.isNull())
                return {margins.left() + margins.right(), margins.top() + margins.bottom()};
        }
    }
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto other = std::find_if(windows.begin(), windows.end(), framed);
    if (other != windows.end())
        return frameOf(*other);
    constexpr int kBorder = 4;
    return {2 * kBorder, window->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * kBorder};
}

QWidget *ClientArea(QWidget *window) {
    QScrollArea *area = scrollAreaOf(window);
    return area ? area->widget() : window;
}

QSize DesignedClientSize(const QWidget *window) {
    const QScrollArea *area = scrollAreaOf(window);
    return area ? area->widget()->size() : window->size();
}

void SetDesignedClientSize(QWidget *window, const QSize &size) {
    if (QScrollArea *area = scrollAreaOf(window)) {
        area->widget()->setFixedSize(size);
        FitToScreen(window);
        return;
    }
    setWindowSize(window, size);
    if (window->isVisible())
        FitToScreen(window);
}

void FitToScreen(QWidget *window) {
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QSize frame = FrameExtra(window);
    const QSize room = (available.size() - frame).expandedTo({1, 1});
    const QSize designed = DesignedClientSize(window);
    QScrollArea *area = scrollAreaOf(window);
    if (area || designed.width() > room.width() || designed.height() > room.height()) {
        if (!area)
            area = makeScrollArea(window);
        else
            moveControls(window, area->widget(), area);
        const QSize size = scrolledSize(area, designed, room);
        // The window's laid-out minimum size would hold it beyond the screen.
        if (!isFixed(window))
            window->setMinimumSize(window->minimumSize().boundedTo(size));
        setWindowSize(window, size);
    }
    keepInside(window, available, frame);
}

void FitToScreenWhenShown(QWidget *window) {
    new FitWhenShown(window);
}

void UndoScreenFit(QWidget *window) {
    QScrollArea *area = scrollAreaOf(window);
    if (!area)
        return;
    const QSize designed = area->widget()->size();
    delete window->layout();
    moveControls(area->widget(), window, nullptr);
    // The form may be unloaded from a click of one of its controls: the area goes once that ends.
    area->hide();
    area->setParent(nullptr);
    area->deleteLater();
    setWindowSize(window, designed);
}

} // namespace Forms
