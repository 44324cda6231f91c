/*
 * Keeps three things in step: the tabs on the strip, the page number each tab stands for, and the
 * page windows that are shown. Filling turns the program's tab rules into a map from tab index to
 * page number. A click or a programmatic selection then runs through the strip's change signal,
 * where the program may refuse it, and on to showing the page and announcing it. Tab indexes and
 * page numbers differ as soon as a page has no tab, so the map must be rebuilt together with the
 * strip.
 */
#include "switcher/shell/main_tab_control.h"

#include "switcher/files/language_table.h"
#include "switcher/shell/shell_program.h"
#include "switcher/toolkit/gui_resources.h"

#include <QPainter>

MainTabBar::MainTabBar(const QColor &pageColour, QWidget *parent)
    : QTabBar(parent), m_pageColour(pageColour) {
    setDrawBase(false);
    setExpanding(false);
    setUsesScrollButtons(true);
}

void MainTabBar::paintEvent(QPaintEvent *) {
    QPainter p(this);
    for (int i = 0; i < count(); ++i) {
        QRect item = tabRect(i);
        if (i == currentIndex()) {
            p.fillRect(item, m_pageColour);
        } else {
            // The fill and the outline both run two pixels past the tab's bottom edge.
            item.adjust(0, 0, 0, 2);
            FillGradientRect(
                p, item, QColor(245, 245, 245), QColor(192, 192, 192), 255, GradientMode::Vertical);
        }
        p.setPen(QColor(160, 160, 160));
        // A one-pixel pen draws one pixel beyond the rectangle's width and height, so a 100 by 20
        // item is outlined as 99 by 19.
        p.drawRect(item.adjusted(0, 0, -1, -1));
        p.setPen(Qt::black);
        p.drawText(item.adjusted(4, 3, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, tabText(i));
    }
}

MainTabControl::MainTabControl(ShellProgram &program,
                               const LanguageTable &language,
                               const SystemMetrics &metrics,
                               const QColor &pageColour,
                               const QFont &font,
                               QWidget *parent)
    : QWidget(parent), m_program(program), m_language(language), m_bar(new MainTabBar(pageColour, this)),
      m_pageColour(pageColour) {
    setProperty("controlId", kControlId);
    m_bar->setFont(font);
    connect(m_bar, &QTabBar::currentChanged, this, &MainTabControl::onCurrentChanged);
    FillMainTabItems(false);
    // With no tabs there is no tab rectangle to measure, so the bar's size hint stands in.
    const int stripHeight = m_bar->count() > 0 ? m_bar->tabRect(0).height() : m_bar->sizeHint().height();
    m_pageTop = stripHeight + metrics.cyBorder + metrics.cyDlgFrame;
    // Pages without a tab at present get their position too, as a later fill may give them one.
    for (const TabPage &page : m_program.tabPages) {
        PageRect &r = m_program.descriptors.at(std::size_t(page.descriptor)).rect;
        r.left = 0;
        r.top = m_pageTop;
    }
}

void MainTabControl::FillMainTabItems(bool advancedMode) {
    // Removing and adding tabs moves the strip's current index and emits its signal; the flag
    // keeps onCurrentChanged from acting on a half-built map.
    m_filling = true;
    while (m_bar->count() > 0)
        m_bar->removeTab(0);
    m_map = TabsShown(m_program.tabPages, advancedMode);
    // With a map of {0, 2, 3} and current page 3, this ends as 2; if page 3 has lost its tab it
    // stays 0, the first tab.
    int selected = 0;
    for (int tab = 0; tab < int(m_map.size()); ++tab) {
        const TabPage &page = m_program.tabPages[std::size_t(m_map[std::size_t(tab)])];
        m_bar->addTab(m_program.descriptors.at(std::size_t(page.descriptor)).title(m_language));
        if (m_map[std::size_t(tab)] == m_currentPage)
            selected = tab;
    }
    if (!m_map.empty()) {
        m_bar->setCurrentIndex(selected);
        m_currentPage = m_map[std::size_t(selected)];
    }
    m_previousIndex = m_bar->currentIndex();
    m_filling = false;
    // A refill does not emit pageChanged, so the caller has to follow up on a changed page itself.
    ShowCurrentPage();
}

bool MainTabControl::selectPage(int page) {
    for (int tab = 0; tab < int(m_map.size()); ++tab) {
        if (m_map[std::size_t(tab)] != page)
            continue;
        m_bar->setCurrentIndex(tab);
        // The strip's signal has already run onCurrentChanged by now, so a refusal shows as an
        // unchanged current page.
        return m_currentPage == page;
    }
    return false;
}

void MainTabControl::onCurrentChanged(int index) {
    if (m_filling || index == m_previousIndex)
        return;
    // The strip has already switched when its signal arrives, so refusing means switching it back.
    if (m_program.hooks.refuseTabChange && m_program.hooks.refuseTabChange()) {
        m_filling = true;
        m_bar->setCurrentIndex(m_previousIndex);
        m_filling = false;
        return;
    }
    m_previousIndex = index;
    if (index < 0 || index >= int(m_map.size()))
        return;
    m_currentPage = m_map[std::size_t(index)];
    ShowCurrentPage();
    emit pageChanged(m_currentPage);
}

void MainTabControl::ShowCurrentPage() {
    const int pages = int(m_program.tabPages.size());
    const QWidget *current = m_currentPage >= 0 && m_currentPage < pages
                                 ? m_program.window(m_program.tabPages[std::size_t(m_currentPage)].descriptor)
                                 : nullptr;
    const bool windowPage = current != nullptr && current->isWindow();
    if (!windowPage)
        m_insidePage = m_currentPage;
    for (int page = 0; page < pages; ++page) {
        // The page shown is built now if it was waiting; the others are only hidden.
        const int descriptor = m_program.tabPages[std::size_t(page)].descriptor;
        QWidget *window =
            page == m_currentPage ? m_program.window(descriptor) : m_program.builtWindow(descriptor);
        if (window == nullptr)
            continue;
        if (page == m_currentPage) {
            // Emitted before the window shows, so that it can be placed first; one already open
            // keeps its place.
            if (window->isWindow() && !window->isVisible())
                emit windowPageShowing(window);
            window->showNormal();
            window->raise();
        } else if (windowPage && page == m_insidePage) {
            window->show();
        } else {
            window->hide();
        }
    }
}

bool MainTabControl::IsCurrentTabPage(const QWidget *window) const {
    if (window == nullptr || m_currentPage < 0 || m_currentPage >= int(m_program.tabPages.size()))
        return false;
    // Only asks for a built window, so the question never causes a waiting page to be built.
    return m_program.builtWindow(m_program.tabPages[std::size_t(m_currentPage)].descriptor) == window;
}

QStringList MainTabControl::tabTexts() const {
    QStringList texts;
    for (int i = 0; i < m_bar->count(); ++i)
        texts << m_bar->tabText(i);
    return texts;
}

void MainTabControl::resizeEvent(QResizeEvent *) {
    m_bar->setGeometry(0, 0, width(), m_bar->sizeHint().height());
}

void MainTabControl::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const int stripBottom = m_bar->height();
    p.fillRect(0, stripBottom, width(), height() - stripBottom, m_pageColour);
    p.setPen(QColor(160, 160, 160));
    p.drawRect(0, stripBottom, width() - 1, height() - stripBottom - 1);
}
