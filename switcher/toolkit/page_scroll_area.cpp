#include "switcher/toolkit/page_scroll_area.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QScrollBar>

#include <utility>

PageScrollArea::PageScrollArea(QWidget *parent)
    : QAbstractScrollArea(parent), m_host(new QWidget(viewport())) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);
    // A page without a background role of its own takes the one of what it sits on; a scroll
    // area's viewport has a text field's (white), which would cover the page's class colour.
    viewport()->setBackgroundRole(QPalette::Window);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    placeHost();
}

void PageScrollArea::setPageTop(int top) {
    m_pageTop = top;
    updateRanges();
}

void PageScrollArea::showPage(QWidget *page) {
    if (m_page == page) {
        updateRanges();
        return;
    }
    if (m_page)
        m_page->removeEventFilter(this);
    m_page = page;
    if (page != nullptr)
        page->installEventFilter(this);
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    updateRanges();
}

// What can be seen of a page is what its controls cover inside its own rectangle.
QSize PageScrollArea::PageExtent(const QWidget *page, int pageTop) {
    const QRect used = page->childrenRect() & page->rect();
    if (used.isEmpty())
        return QSize(0, 0);
    return QSize(page->x() + qMin(used.right() + 1 + kEndMargin, page->width()),
                 page->y() - pageTop + qMin(used.bottom() + 1 + kEndMargin, page->height()));
}

void PageScrollArea::updateRanges() {
    int right = 0;
    int bottom = 0;
    if (m_page && m_page->isVisible()) {
        const QSize extent = PageExtent(m_page, m_pageTop);
        right = extent.width();
        bottom = extent.height();
    }
    // A bar takes room from the other direction, which may then need its own bar as well.
    const int barWidth = verticalScrollBar()->sizeHint().width();
    const int barHeight = horizontalScrollBar()->sizeHint().height();
    int width = contentsRect().width();
    int height = contentsRect().height();
    const bool vertical = bottom > height;
    if (vertical)
        width -= barWidth;
    if (right > width) {
        height -= barHeight;
        if (!vertical && bottom > height)
            width -= barWidth;
    }
    horizontalScrollBar()->setPageStep(qMax(1, width));
    verticalScrollBar()->setPageStep(qMax(1, height));
    horizontalScrollBar()->setSingleStep(lineStep());
    verticalScrollBar()->setSingleStep(lineStep());
    horizontalScrollBar()->setRange(0, qMax(0, right - width));
    verticalScrollBar()->setRange(0, qMax(0, bottom - height));
    placeHost();
}

void PageScrollArea::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    updateRanges();
}

int PageScrollArea::lineStep() const {
    return qMax(1, QFontMetrics(m_page ? m_page->font() : font()).lineSpacing());
}

void PageScrollArea::keyPressEvent(QKeyEvent *event) {
    if (!scrollByKey(event))
        event->ignore();
}

// A control that uses these keys itself (a text box, a list) has taken them before they get here.
bool PageScrollArea::scrollByKey(const QKeyEvent *event) {
    static constexpr std::pair<int, QAbstractSlider::SliderAction> kKeyActions[] = {
        {Qt::Key_PageUp, QAbstractSlider::SliderPageStepSub},
        {Qt::Key_PageDown, QAbstractSlider::SliderPageStepAdd},
        {Qt::Key_Home, QAbstractSlider::SliderToMinimum},
        {Qt::Key_End, QAbstractSlider::SliderToMaximum},
    };
    QScrollBar *bar = verticalScrollBar();
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || bar->maximum() <= bar->minimum())
        return false;
    for (const auto &[key, action] : kKeyActions) {
        if (event->key() == key) {
            bar->triggerAction(action);
            return true;
        }
    }
    return false;
}

void PageScrollArea::scrollContentsBy(int, int) {
    placeHost();
}

bool PageScrollArea::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_page) {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::Show:
        case QEvent::ChildAdded:
        case QEvent::ChildRemoved:
        case QEvent::LayoutRequest:
            updateRanges();
            break;
        default:
            break;
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

// The host covers exactly the viewport: the parts of the pages outside it are not drawn.
void PageScrollArea::placeHost() {
    const int x = horizontalScrollBar()->value();
    const int y = verticalScrollBar()->value();
    const QSize room = viewport()->size();
    m_host->setGeometry(-x, -m_pageTop - y, room.width() + x, m_pageTop + room.height() + y);
}
