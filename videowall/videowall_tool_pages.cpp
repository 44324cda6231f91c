#include "videowall/videowall_tool_pages.h"

#include "videowall/chain_mode_window.h"
#include "videowall/edid_page.h"
#include "videowall/videowall_app.h"
#include "videowall/videowall_pages.h"

#include "switcher/gui_resources.h"
#include "switcher/icon_table.h"

namespace {

/// The table index of the picture beside the chain-mode steps.
constexpr int kChainModeIcon = 28;

} // namespace

VideoWallToolPages::VideoWallToolPages(VideoWallApp &app) : m_app(app) {
    installEdidPage();
    installChainModeWindow();
}

VideoWallToolPages::~VideoWallToolPages() = default;

QString VideoWallToolPages::text(const QString &key) const {
    return m_app.store.language.text(key);
}

VideoWallEdidPage *VideoWallToolPages::edidPage() const {
    return qobject_cast<VideoWallEdidPage *>(m_app.window(VideoWallWindow::Edid));
}

void VideoWallToolPages::installEdidPage() {
    VideoWallApp *app = &m_app;
    EdidWindowSetup setup;
    setup.text = [this](const QString &key) { return text(key); };
    setup.language = &m_app.store.language;
    setup.inputCount = [app] { return app->state.gi_InputNum; };
    setup.outputCount = [app] { return app->state.gi_OutputNum; };
    setup.mainWindow = [app]() -> QWidget * { return app->mainWindow.get(); };
    // The fonts the GUI resources make; they are made here because the resources are loaded later.
    setup.font = CreateSmallFont();
    setup.viewFont = CreateConsoleSmallFont();
    m_edid = std::make_unique<EdidSession>(std::move(setup));
    m_app.setPageFactory(VideoWallWindow::Edid, [this, app](QWidget *parent) -> QWidget * {
        auto *page = new VideoWallEdidPage(*m_edid, app->state.gi_OutputNum, app->state.gi_InputNum, parent);
        const QRect r = page->geometry();
        app->program.descriptors[VideoWallWindow::Edid].rect = {r.x(), r.y(), r.width(), r.height()};
        return page;
    });
}

// Ctrl+Shift+F4 makes the window (or moves it back to its rectangle): centred on the screen.
void VideoWallToolPages::installChainModeWindow() {
    VideoWallApp *app = &m_app;
    m_app.setPageFactory(VideoWallWindow::ChainMode, [this, app](QWidget *parent) -> QWidget * {
        ChainModeSetup setup;
        setup.text = [this](const QString &key) { return text(key); };
        setup.links = &app->links;
        setup.lastPortChanged = [app](const QString &port) { app->store.settings.g_wcsCOMPort_Last = port; };
        setup.font = CreateSmallFont();
        setup.boldFont = setup.font;
        setup.boldFont.setBold(true);
        setup.picture = DrawIconResource(IconTable::kResourceIds[kChainModeIcon]);
        auto *window = new ChainModeWindow(std::move(setup), parent);
        const QRect r = window->geometry();
        app->program.descriptors[VideoWallWindow::ChainMode].rect = {r.x(), r.y(), r.width(), r.height()};
        return window;
    });
}
