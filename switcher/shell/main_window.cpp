#include "switcher/shell/main_window.h"

#include "switcher/files/language_table.h"
#include "switcher/shell/main_tab_control.h"
#include "switcher/shell/shell_page.h"
#include "switcher/shell/shell_program.h"
#include "switcher/toolkit/gui_utils.h"
#include "switcher/toolkit/page_scroll_area.h"
#include "switcher/toolkit/window_classes.h"

#include "platform/caption_fit.h"
#include "platform/first_drawn.h"
#include "platform/screen_fit.h"
#include "platform/ui_clock.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QThread>
#include <QWindow>

#include <algorithm>

namespace {

template <typename Steps> auto FindStep(Steps &steps, int descriptor) {
    return std::find_if(steps.begin(), steps.end(), [descriptor](const PageBuildStep &step) {
        return step.descriptor == descriptor;
    });
}

} // namespace

void LanguageCombo::showPopup() {
    emit aboutToDropDown();
    if (!m_listMade) {
        // The list is a window of its own: it takes the combo box's font as a font change would
        // have given it.
        m_listMade = true;
        view()->window()->setFont(font());
        view()->doItemsLayout();
    }
    QComboBox::showPopup();
}

void LanguageCombo::changeEvent(QEvent *event) {
    if (event->type() == QEvent::FontChange && !m_listMade) {
        QWidget::changeEvent(event);
        return;
    }
    QComboBox::changeEvent(event);
}

MainWindow::MainWindow(ShellProgram &program,
                       GuiResources &gui,
                       const WindowClassTable &classes,
                       LanguageTable &language)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_program(program), m_gui(gui),
      m_classes(classes), m_language(language), m_client(new QWidget(this)) {
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setWindowTitle(captionTitle());
    setWindowIcon(QIcon(DrawIconResource(kProgramIconId)));
    m_program.descriptors.at(0).window = this;
    m_program.buildWaitingPage = [this](int descriptor) { return BuildWaitingPage(descriptor); };
    BuildContents();
    // Registered before any work of the program that follows the first paint, so it runs first.
    Forms::AfterFirstDrawn(this, [this] { BuildPagesAfterFirstPaint(); });
}

MainWindow::~MainWindow() {
    m_program.buildWaitingPage = nullptr;
    m_waitingPages.clear();
    // Pages may reach back into the program while they go; they go first, with m_retiredPages,
    // before the window's own parts.
    DestroyPages();
}

// ---- creation (WM_CREATE) ---------------------------------------------------------------------

void MainWindow::BuildContents() {
    m_charMetrics = MeasureFont(m_gui.smallFont);
    m_tabs = new MainTabControl(
        m_program, m_language, m_gui.metrics, m_gui.brushes[kPageBrush], m_gui.smallFont, m_client);
    m_tabs->lower();
    m_pageArea = new PageScrollArea(m_client);
    m_pageArea->setPageTop(m_tabs->pageTop());
    connect(m_tabs, &MainTabControl::pageChanged, this, &MainWindow::OnPageChanged);
    connect(m_tabs, &MainTabControl::windowPageShowing, this, [this](QWidget *window) {
        PlaceBeside(window, window->size());
    });

    m_languageCombo = new LanguageCombo(m_client);
    m_languageCombo->setProperty("controlId", kLanguageComboId);
    m_languageCombo->setFixedWidth(kLanguageComboWidth);
    m_languageCombo->setFont(m_gui.smallFont);
    connect(m_languageCombo, &LanguageCombo::aboutToDropDown, this, &MainWindow::FillLanguageList);
    connect(m_languageCombo, &QComboBox::activated, this, [this](int index) {
        OnLanguageSelected(index);
        // The list does not keep the keyboard: an arrow key would choose the next language.
        GiveKeyboardToCurrentPage();
    });
    FillLanguageList();

    CreateAccelerators();
    CreateTimers();
    RebuildPages();
}

void MainWindow::CreateAccelerators() {
    for (const Accelerator &accelerator : m_program.accelerators) {
        auto *shortcut = new QShortcut(accelerator.keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        const int command = accelerator.command;
        connect(shortcut, &QShortcut::activated, this, [this, command] { OnCommand(command); });
    }
}

void MainWindow::CreateTimers() {
    const auto add = [this](int id, int periodMs) {
        std::unique_ptr<UiTimer> &timer = m_timers[id];
        timer = m_program.clock->makeTimer(periodMs, [this, id] { OnTimer(id); });
        return timer.get();
    };
    add(IDT_BUSY_GATE, kBusyGateMs);
    for (const ShellTimer &timer : m_program.timers) {
        UiTimer *made = add(timer.id, timer.periodMs);
        if (timer.startWithWindow)
            made->start();
    }
}

// ---- pages (UM_REBUILD_PAGES) -----------------------------------------------------------------

void MainWindow::RebuildPages() {
    if (m_rebuilding)
        return;
    m_rebuilding = true;
    DestroyPages();
    // The old set goes before the new one is made, so the two are never held together: a rebuild
    // runs from the event loop (a reply, a timer), where no code of an old page is running unless
    // it waits in a box of its own; then the old set stays until the boxes and lists open now
    // have closed.
    m_retiredPages.reap();
    m_gui.smallFont = CreateSmallFont();
    m_languageCombo->setFont(m_gui.smallFont);
    m_tabs->tabBar()->setFont(m_gui.smallFont);
    if (m_program.hooks.allocPortTables)
        m_program.hooks.allocPortTables();
    // The pages the program builds on demand wait again, even once replies have made them all: an
    // old page kept for its box would be held beside them.  The next reply (BuildWaitingPages) or
    // a tab builds them then.
    CreatePages();
    ApplyAdvancedModeToPages();
    if (m_program.hooks.pagesBuilt)
        m_program.hooks.pagesBuilt();
    FitPageTexts();
    m_tabs->ShowCurrentPage();
    FollowCurrentPage();
    // The old page that had the keyboard is gone: the new one takes it (at start, once the window
    // shows).
    GiveKeyboardToCurrentPage();
    m_languageCombo->raise();
    PaintCaption();
    m_rebuilding = false;
}

// A rebuild can run inside a page's own box (a timer fires in the box's loop): the page must outlive
// that box.  Each old page lets go of its hooks now, before its successor plugs in, is hidden and
// taken out of the window tree, and is deleted as soon as nothing of it can be running
// (RetiredPages).
void MainWindow::DestroyPages() {
    const RetiredPages::Boxes boxesOpen = RetiredPages::openBoxes();
    m_waitingPages.clear();
    for (int descriptor : m_program.destroyOrder) {
        PageDescriptor &page = m_program.descriptors.at(std::size_t(descriptor));
        QPointer<QWidget> old = page.window;
        page.window = nullptr;
        if (old.isNull()) {
            if (ShellPage *state = m_program.pageState(descriptor))
                state->Unplug();
            continue;
        }
        if (ShellPage *shellPage = AsShellPage(old))
            shellPage->Unplug();
        old->removeEventFilter(this);
        old->hide();
        if (old->parentWidget() != nullptr)
            old->setParent(nullptr);
        m_retiredPages.retire(old, boxesOpen);
    }
}

// A page the program builds on demand waits unless it is the tab page shown now; a window inside a
// page waits with it, and on its own when the program builds it on demand.
void MainWindow::CreatePages() {
    m_waitingPages.clear();
    const int current = m_tabs->currentPage();
    const int shown = current >= 0 && current < int(m_program.tabPages.size())
                          ? m_program.tabPages[std::size_t(current)].descriptor
                          : -1;
    const auto listed = [](const std::vector<int> &pages, int descriptor) {
        return std::find(pages.begin(), pages.end(), descriptor) != pages.end();
    };
    for (const PageBuildStep &step : m_program.buildOrder) {
        const bool waits =
            step.parentDescriptor >= 0
                ? isPageWaiting(step.parentDescriptor) || listed(m_program.builtOnDemand, step.descriptor)
                : step.descriptor != shown &&
                      (listed(m_program.builtOnDemand, step.descriptor) ||
                       (!m_drawn && listed(m_program.builtAfterFirstPaint, step.descriptor)));
        if (waits)
            m_waitingPages.push_back(step);
        else
            CreatePage(step);
    }
    if (m_program.followerShowsInAdvancedMode && gb_AdvancedMode)
        ShowFollowerForMode();
}

QWidget *MainWindow::CreatePage(const PageBuildStep &step) {
    QWidget *parent =
        step.parentDescriptor < 0 ? m_pageArea->pageHost() : m_program.builtWindow(step.parentDescriptor);
    if (parent == nullptr)
        return nullptr;
    QWidget *page = m_classes.CreatePageWindow(m_program.descriptors, step.descriptor, parent, m_language);
    if (page == nullptr)
        return nullptr;
    // Pages of the main window wait for their tab; a window inside a page shows with it, unless the
    // program builds it on demand: then the program shows it when it wants it.
    const auto &onDemand = m_program.builtOnDemand;
    const bool shownByProgram =
        std::find(onDemand.begin(), onDemand.end(), step.descriptor) != onDemand.end();
    page->setVisible(step.parentDescriptor >= 0 && !page->isWindow() && !shownByProgram);
    if (page->isWindow())
        page->installEventFilter(this);
    return page;
}

// A waiting page is made as the page build would have made it, with the windows inside it; they
// are told about advanced mode and fitted to their texts, and stay hidden until a tab shows them.
QWidget *MainWindow::BuildWaitingPage(int descriptor) {
    const auto at = FindStep(m_waitingPages, descriptor);
    if (at == m_waitingPages.end())
        return m_program.builtWindow(descriptor);
    if (at->parentDescriptor >= 0 && isPageWaiting(at->parentDescriptor)) {
        BuildWaitingPage(at->parentDescriptor);
        return m_program.builtWindow(descriptor);
    }
    std::vector<PageBuildStep> steps{*at};
    m_waitingPages.erase(at);
    for (auto it = m_waitingPages.begin(); it != m_waitingPages.end();) {
        const bool inside = it->parentDescriptor == descriptor;
        if (inside)
            steps.push_back(*it);
        it = inside ? m_waitingPages.erase(it) : it + 1;
    }
    const auto &advanced = m_program.advancedModeOrder;
    for (const PageBuildStep &step : steps) {
        QWidget *page = CreatePage(step);
        if (page != nullptr &&
            std::find(advanced.begin(), advanced.end(), step.descriptor) != advanced.end()) {
            if (ShellPage *shellPage = AsShellPage(page))
                shellPage->ApplyAdvancedMode(gb_AdvancedMode);
        }
    }
    QWidget *page = m_program.builtWindow(descriptor);
    if (page != nullptr)
        Forms::FitCaptions(page);
    return page;
}

void MainWindow::BuildPagesAfterFirstPaint() {
    m_drawn = true;
    // This runs from the loop the window runs in, where no box's loop is running.
    m_retiredPages.setWindowLoopLevel(QThread::currentThread()->loopLevel());
    for (int descriptor : m_program.builtAfterFirstPaint) {
        if (isPageWaiting(descriptor))
            BuildWaitingPage(descriptor);
    }
}

void MainWindow::BuildWaitingPages() {
    const std::vector<int> &filled = m_program.filledFromState;
    const auto repliesNeed = [&filled](const PageBuildStep &step) {
        const auto notFilled = [&filled](int page) {
            return std::find(filled.begin(), filled.end(), page) == filled.end();
        };
        return notFilled(step.descriptor) && (step.parentDescriptor < 0 || notFilled(step.parentDescriptor));
    };
    const auto next = [this, &repliesNeed] {
        return std::find_if(m_waitingPages.begin(), m_waitingPages.end(), repliesNeed);
    };
    // Pages a rebuild retired go first where they may (as their own reaping would): the set built
    // now is not held beside them.
    if (next() != m_waitingPages.end() && m_retiredPages.waiting() > 0)
        m_retiredPages.reap();
    for (auto step = next(); step != m_waitingPages.end(); step = next())
        BuildWaitingPage(step->descriptor);
}

bool MainWindow::isPageWaiting(int descriptor) const {
    return FindStep(m_waitingPages, descriptor) != m_waitingPages.end();
}

void MainWindow::ApplyAdvancedModeToPages() {
    m_pagesAdvanced = gb_AdvancedMode;
    for (int descriptor : m_program.advancedModeOrder) {
        if (ShellPage *page = AsShellPage(m_program.builtWindow(descriptor)))
            page->ApplyAdvancedMode(gb_AdvancedMode);
        else if (ShellPage *state = m_program.pageState(descriptor))
            state->ApplyAdvancedMode(gb_AdvancedMode);
    }
}

// ---- busy gate, messages, commands, timers -----------------------------------------------------

bool MainWindow::BusyGate() {
    if (m_busyGate)
        return false;
    m_busyGate = true;
    SetTimer(IDT_BUSY_GATE);
    return true;
}

void MainWindow::ShowMessageBox(Forms::MsgIcon icon, const QString &text, const QString &caption) {
    Forms::MsgBox(text, Forms::MsgButtons::Ok, icon, caption, 1, this);
}

void MainWindow::OnCommand(int id) {
    for (const ShellCommand &command : m_program.commands) {
        if (command.id == id && command.run) {
            command.run(*this);
            return;
        }
    }
}

void MainWindow::OnTimer(int id) {
    if (id == IDT_BUSY_GATE) {
        m_busyGate = false;
        KillTimer(id);
        return;
    }
    for (const ShellTimer &timer : m_program.timers) {
        if (timer.id == id && timer.expired) {
            timer.expired(*this);
            return;
        }
    }
}

void MainWindow::SetTimer(int id) {
    if (const auto found = m_timers.find(id); found != m_timers.end())
        found->second->start();
}

void MainWindow::KillTimer(int id) {
    if (const auto found = m_timers.find(id); found != m_timers.end())
        found->second->stop();
}

bool MainWindow::isTimerRunning(int id) const {
    const auto found = m_timers.find(id);
    return found != m_timers.end() && found->second->isActive();
}

// ---- advanced mode, tabs, language -------------------------------------------------------------

void MainWindow::ToggleAdvancedMode() {
    gb_AdvancedMode = !gb_AdvancedMode;
    FillMainTabItems(); // the pages take the mode's layout with its tabs
    FitPageTexts();
    update();
    if (m_program.followerShowsInAdvancedMode)
        ShowFollowerForMode();
}

void MainWindow::ShowFollowerForMode() {
    QWidget *follower = gb_AdvancedMode ? m_program.window(m_program.followerDescriptor)
                                        : m_program.builtWindow(m_program.followerDescriptor);
    if (follower == nullptr)
        return;
    if (gb_AdvancedMode) {
        MoveFollower();
        follower->show();
    } else {
        follower->hide();
    }
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::Close || !watched->isWidgetType())
        return QWidget::eventFilter(watched, event);
    // The user closed the follower: advanced mode ends, the pages keep their layout.
    if (m_program.followerShowsInAdvancedMode &&
        watched == m_program.builtWindow(m_program.followerDescriptor))
        gb_AdvancedMode = false;
    // A closed window page leaves no empty page under its tab: the page shown before comes back.
    if (m_tabs->IsCurrentTabPage(static_cast<QWidget *>(watched)) &&
        !m_tabs->selectPage(m_tabs->insidePage()) && !m_tabs->tabMap().empty())
        m_tabs->selectPage(m_tabs->tabMap().front());
    return QWidget::eventFilter(watched, event);
}

void MainWindow::FillMainTabItems() {
    const int before = m_tabs->currentPage();
    m_tabs->FillMainTabItems(gb_AdvancedMode);
    // Pages that kept the other mode's layout (closing the console ends advanced mode and leaves
    // them as they are) take this mode's with its tabs: the advanced tabs and layouts go together.
    if (m_pagesAdvanced != gb_AdvancedMode) {
        if (m_program.hooks.advancedModeChanged)
            m_program.hooks.advancedModeChanged(gb_AdvancedMode);
        ApplyAdvancedModeToPages();
    }
    m_languageCombo->setVisible(m_tabs->currentPage() == m_program.languagePage);
    FollowCurrentPage();
    // A page that lost its tab took the keyboard with it when it hid.
    if (m_tabs->currentPage() != before)
        GiveKeyboardToCurrentPage();
}

void MainWindow::FollowCurrentPage() {
    const int current = m_tabs->currentPage();
    QWidget *shown = current >= 0 && current < int(m_program.tabPages.size())
                         ? m_program.builtWindow(m_program.tabPages[std::size_t(current)].descriptor)
                         : nullptr;
    // While a window page is current, the page shown before stays under its tab.
    const bool inside = shown != nullptr && !shown->isWindow();
    const int under = m_tabs->insidePage();
    QWidget *kept = !inside && under >= 0 && under < int(m_program.tabPages.size())
                        ? m_program.builtWindow(m_program.tabPages[std::size_t(under)].descriptor)
                        : nullptr;
    m_pageArea->showPage(inside ? shown : kept);
}

bool MainWindow::selectPage(int page) {
    return m_tabs->selectPage(page);
}

int MainWindow::currentPage() const {
    return m_tabs->currentPage();
}

bool MainWindow::IsCurrentTabPage(const QWidget *window) const {
    return m_tabs->IsCurrentTabPage(window);
}

void MainWindow::OnPageChanged(int page) {
    if (m_program.hooks.tabPageShown)
        m_program.hooks.tabPageShown(page);
    const bool languagePage = page == m_program.languagePage;
    m_languageCombo->setVisible(languagePage);
    // The page of the tab may have been built for it now, wider than the window.
    FitWindowToPages();
    if (languagePage && !m_userResized) {
        const PageRect &r = m_program.descriptors.at(0).rect;
        resize(r.width, r.height);
    }
    FollowCurrentPage();
    GiveKeyboardToCurrentPage();
}

// The keyboard belongs to the page shown, never to the tab strip or the language list: the arrow
// keys work on the page (and reach this window through it when the page leaves them), they do not
// switch tabs or languages.  A page that is a window of its own takes it as it activates.
void MainWindow::GiveKeyboardToCurrentPage() {
    const int current = m_tabs->currentPage();
    if (current < 0 || current >= int(m_program.tabPages.size()))
        return;
    QWidget *page = m_program.builtWindow(m_program.tabPages[std::size_t(current)].descriptor);
    if (page != nullptr && !page->isWindow() && !page->isHidden())
        page->setFocus(Qt::OtherFocusReason);
}

void MainWindow::FillLanguageList() {
    if (!m_program.hooks.languageList)
        return;
    const auto [names, selected] = m_program.hooks.languageList();
    m_languageCombo->clear();
    m_languageCombo->addItems(names);
    m_languageCombo->setCurrentIndex(selected);
}

void MainWindow::OnLanguageSelected(int index) {
    if (index < 0 || !m_program.hooks.loadLanguage)
        return;
    if (m_program.hooks.loadLanguage(m_languageCombo->itemText(index)) != 1)
        return;
    FillMainTabItems();
    for (int descriptor : m_program.textRefreshOrder) {
        if (ShellPage *page = AsShellPage(m_program.builtWindow(descriptor)))
            page->RefreshTexts();
        else if (ShellPage *state = m_program.pageState(descriptor))
            state->RefreshTexts();
    }
    TitleWindowPages();
    PaintCaption();
    if (m_program.hooks.languageLoaded)
        m_program.hooks.languageLoaded();
    FitPageTexts();
    // The window beside this one may have grown for the new texts: it is placed anew, on the screen.
    if (gb_AdvancedMode)
        MoveFollower();
}

void MainWindow::TitleWindowPages() {
    for (std::size_t d = 1; d < m_program.descriptors.size(); ++d) {
        const PageDescriptor &descriptor = m_program.descriptors[d];
        if (QWidget *window = descriptor.window; window != nullptr && window->isWindow())
            window->setWindowTitle(descriptor.title(m_language));
    }
}

void MainWindow::FitPageTexts() {
    for (std::size_t d = 1; d < m_program.descriptors.size(); ++d) {
        if (QWidget *page = m_program.descriptors[d].window)
            Forms::FitCaptions(page);
    }
    m_pageArea->updateRanges();
    FitWindowToPages();
}

QSize MainWindow::chromeSize() const {
    constexpr int kProbe = 1000;
    const QRect client = CalcFrameBorders(QRect(0, 0, kProbe, kProbe));
    return QSize(kProbe - client.width(),
                 (m_tabs != nullptr ? m_tabs->pageTop() : 0) + kProbe - client.height());
}

void MainWindow::FitWindowToPages() {
    if (!m_program.windowFitsPages || m_tabs == nullptr)
        return;
    // The window is as tall as the pages built with it: it looks the same whenever the pages built
    // on demand were built, and those scroll.  It is as wide as every page built so far, so that
    // the page a tab shows does not scroll sideways where the screen has room.
    const auto listed = [](const std::vector<int> &pages, int descriptor) {
        return std::find(pages.begin(), pages.end(), descriptor) != pages.end();
    };
    QSize pages(0, 0);
    QSize later(0, 0);
    for (const TabPage &tab : m_program.tabPages) {
        const QWidget *page = m_program.builtWindow(tab.descriptor);
        if (page == nullptr || page->isWindow() || (tab.shown && !tab.shown(gb_AdvancedMode)))
            continue;
        // The page sized to the client area reaches as far as its contents: its minimum size.
        const QSize extent = listed(m_program.clientSizedDescriptors, tab.descriptor)
                                 ? page->minimumSize()
                                 : PageScrollArea::PageExtent(page, m_tabs->pageTop());
        if (listed(m_program.builtOnDemand, tab.descriptor) ||
            listed(m_program.builtAfterFirstPaint, tab.descriptor))
            later = later.expandedTo(extent);
        else
            pages = pages.expandedTo(extent);
    }
    const QSize chrome = chromeSize();
    QSize size(std::max(pages.width(), later.width()) + chrome.width(), pages.height() + chrome.height());
    size = size.expandedTo(QSize(kMinimumWidth, kMinimumHeight)).expandedTo(m_leastSize);
    const QScreen *shown = screen();
    const QRect available = shown != nullptr ? shown->availableGeometry() : QRect(QPoint(0, 0), size);
    // Pages taller than the area scroll: the window keeps room beside them for the vertical bar,
    // which would otherwise cover their right edge and make them scroll sideways as well.
    const int pageArea = std::min(size.height(), available.height()) - chrome.height();
    if (std::max(pages.height(), later.height()) > pageArea)
        size.rwidth() += m_pageArea->verticalScrollBar()->sizeHint().width();
    size = size.boundedTo(available.size());
    // A window not shown yet stands centred; a shown one keeps its place as far as the area allows.
    QRect placed(QPoint(0, 0), size);
    if (isVisible())
        placed.moveTopLeft(geometry().topLeft());
    else
        placed.moveCenter(available.center());
    placed.moveLeft(std::clamp(placed.left(), available.left(), available.right() + 1 - size.width()));
    placed.moveTop(std::clamp(placed.top(), available.top(), available.bottom() + 1 - size.height()));
    PageRect &r = m_program.descriptors.at(0).rect;
    r = {placed.left(), placed.top(), placed.width(), placed.height()};
    if (isVisible() && !m_userResized && !isMaximized() && !isFullScreen())
        setGeometry(placed);
}

// ---- frame and caption -------------------------------------------------------------------------

QString MainWindow::captionTitle() const {
    return m_program.hooks.captionTitle ? m_program.hooks.captionTitle()
                                        : m_language.text(m_program.appNameKey);
}

void MainWindow::PaintCaption() {
    setWindowTitle(captionTitle());
    update(0, 0, width(), CaptionFrame::kCaptionHeight);
}

void MainWindow::MoveToStoredRect() {
    const PageRect &r = m_program.descriptors.at(0).rect;
    setGeometry(r.left, r.top, r.width, r.height);
}

void MainWindow::CheckMainWindowSize(const QSize &size) {
    const PageRect &r = m_program.descriptors.at(0).rect;
    m_userResized = size.width() != r.width || size.height() != r.height;
}

void MainWindow::paintEvent(QPaintEvent *) {
    QPainter p(this);
    ::PaintCaption(p, size(), m_gui.frame, captionTitle(), m_gui.largeFont, m_captionButtons);
}

void MainWindow::resizeEvent(QResizeEvent *) {
    if (m_tabs == nullptr)
        return;
    if (m_userSizing)
        CheckMainWindowSize(size());
    const QRect client = CalcFrameBorders(rect());
    m_client->setGeometry(client);
    // ResizeMainTabControl: the tab control takes the client area, the language list sits on
    // the tab strip's right end.
    m_tabs->setGeometry(0, 0, client.width(), client.height());
    m_tabs->show();
    m_pageArea->setGeometry(
        0, m_tabs->pageTop(), client.width(), qMax(0, client.height() - m_tabs->pageTop()));
    for (const int descriptor : m_program.clientSizedDescriptors) {
        PageDescriptor &sized = m_program.descriptors.at(std::size_t(descriptor));
        // The page takes what the area shows of it: a scroll bar it needs takes its room, so that
        // the page does not reach under the bar and scroll sideways by the bar's width.
        QWidget *page = sized.window.data();
        const QSize least = page != nullptr ? page->minimumSize() : QSize(0, 0);
        sized.rect.width = m_pageArea->width();
        sized.rect.height = m_pageArea->height();
        if (least.height() > sized.rect.height)
            sized.rect.width -= m_pageArea->verticalScrollBar()->sizeHint().width();
        if (least.width() > sized.rect.width)
            sized.rect.height -= m_pageArea->horizontalScrollBar()->sizeHint().height();
        if (page != nullptr)
            page->setGeometry(sized.rect.left, sized.rect.top, sized.rect.width, sized.rect.height);
    }
    m_languageCombo->move(client.width() - kLanguageComboWidth, 0);
    m_languageCombo->raise();
    PaintCaption();
}

void MainWindow::moveEvent(QMoveEvent *) {
    if (gb_AdvancedMode)
        MoveFollower();
}

void MainWindow::MoveFollower() {
    QWidget *follower = m_program.builtWindow(m_program.followerDescriptor);
    if (follower == nullptr || !follower->isWindow())
        return;
    PlaceBeside(follower, follower->size());
    follower->update();
}

void MainWindow::PlaceBeside(QWidget *window, const QSize &size) {
    const QScreen *shown = screen();
    const QRect available = shown != nullptr ? shown->availableGeometry() : frameGeometry();
    // The window's frame lies inside the screen too, not only its client area: the window is
    // placed by its frame's corner.  A window manager that frames the window only when it first
    // shows then puts the frame, title bar and all, where it is asked to be.
    const QRect placed = BesideRect(frameGeometry(), size + Forms::FrameExtra(window), available);
    window->resize(size);
    window->move(placed.topLeft());
    if (QWindow *handle = window->windowHandle())
        handle->setFramePosition(placed.topLeft());
}

// ---- keyboard and wheel ------------------------------------------------------------------------

// A page that ignores a forwarded event hands it back to its parents: it is not forwarded twice.
void MainWindow::keyPressEvent(QKeyEvent *event) {
    if (!m_forwarding && m_program.hooks.forwardKey) {
        m_forwarding = true;
        const bool used = m_program.hooks.forwardKey(event);
        m_forwarding = false;
        if (used)
            return;
    }
    QWidget::keyPressEvent(event);
}

void MainWindow::wheelEvent(QWheelEvent *event) {
    if (!m_forwarding && m_program.hooks.forwardWheel) {
        m_forwarding = true;
        const bool used = m_program.hooks.forwardWheel(event);
        m_forwarding = false;
        if (used)
            return;
    }
    QWidget::wheelEvent(event);
}

// ---- the end (WM_CLOSE, WM_DESTROY) ------------------------------------------------------------

void MainWindow::closeEvent(QCloseEvent *event) {
    ShutDown();
    event->accept();
}

void MainWindow::ShutDown() {
    // The caption's close button, Alt+F4 and the end of the program all come here; the settings
    // are written once.
    if (m_shutDown)
        return;
    m_shutDown = true;
    if (m_program.hooks.beforeShutdown)
        m_program.hooks.beforeShutdown();
    if (m_program.hooks.saveConfig)
        m_program.hooks.saveConfig();
    if (m_program.hooks.quit)
        m_program.hooks.quit();
}

// ---- mouse on the frame ------------------------------------------------------------------------

void MainWindow::OnCaptionButton(CaptionButton button) {
    switch (button) {
    case CaptionButton::Close:
        close();
        break;
    case CaptionButton::Maximise:
        if (isMaximized())
            showNormal();
        else
            showMaximized();
        break;
    case CaptionButton::Minimise:
        showMinimized();
        break;
    case CaptionButton::None:
        break;
    }
}

Qt::Edges MainWindow::BorderEdgesAt(const QPoint &at) const {
    Qt::Edges edges;
    const int b = CaptionFrame::kBorder;
    if (at.x() < b)
        edges |= Qt::LeftEdge;
    if (at.x() >= width() - b)
        edges |= Qt::RightEdge;
    if (at.y() < b)
        edges |= Qt::TopEdge;
    if (at.y() >= height() - b)
        edges |= Qt::BottomEdge;
    return edges;
}

void MainWindow::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    const CaptionButton button = CaptionButtonAt(width(), at.x(), at.y());
    if (button != CaptionButton::None)
        return OnCaptionButton(button);
    const Qt::Edges edges = BorderEdgesAt(at);
    QWindow *handle = windowHandle();
    if (edges) {
        m_userSizing = true;
        if (handle != nullptr && handle->startSystemResize(edges))
            return;
    } else if (at.y() >= CaptionFrame::kCaptionHeight || (handle != nullptr && handle->startSystemMove())) {
        return;
    }
    m_dragging = true;
    m_dragEdges = edges;
    m_dragStart = event->globalPosition().toPoint();
    m_dragGeometry = geometry();
}

void MainWindow::mouseMoveEvent(QMouseEvent *event) {
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        return DragFrame(event->globalPosition().toPoint());
    if (event->buttons() == Qt::NoButton)
        m_userSizing = false;
    const QPoint at = event->position().toPoint();
    if (m_captionButtons.update(CaptionButtonAt(width(), at.x(), at.y())))
        update(0, 0, width(), CaptionFrame::kCaptionHeight);
}

void MainWindow::mouseReleaseEvent(QMouseEvent *event) {
    m_dragging = false;
    m_userSizing = false;
    QWidget::mouseReleaseEvent(event);
}

void MainWindow::DragFrame(const QPoint &globalPos) {
    const QPoint delta = globalPos - m_dragStart;
    QRect g = m_dragGeometry;
    if (!m_dragEdges) {
        move(g.topLeft() + delta);
        return;
    }
    if (m_dragEdges & Qt::LeftEdge)
        g.setLeft(std::min(g.left() + delta.x(), g.right() - kMinimumWidth + 1));
    if (m_dragEdges & Qt::RightEdge)
        g.setRight(g.right() + delta.x());
    if (m_dragEdges & Qt::TopEdge)
        g.setTop(std::min(g.top() + delta.y(), g.bottom() - kMinimumHeight + 1));
    if (m_dragEdges & Qt::BottomEdge)
        g.setBottom(g.bottom() + delta.y());
    setGeometry(g);
}
