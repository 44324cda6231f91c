/*
 * Ties the port-button panel and the port information window to the port records and the
 * selection; texts, sending and placement come from the derived context. Both views are guarded
 * pointers tested before use, so a call may come while a view does not exist. A route runs from
 * the selection's marks through SendPanelRoute to the program's sendPanelRoute.
 */
#include "matrix/port_panel_context.h"

#include "matrix/port_button_panel.h"
#include "matrix/port_info_window.h"

#include "platform/dialogs.h"

#include <algorithm>

PortPanelContext::~PortPanelContext() = default;

void PortPanelContext::portRenamed(int) {}

QWidget *PortPanelContext::messageOwner() const {
    return portInfo ? portInfo->window() : nullptr;
}

PortLabelWords PortPanelContext::words() const {
    return {panelText(QStringLiteral("String_Output"), QStringLiteral("Output")),
            panelText(QStringLiteral("String_Input"), QStringLiteral("Input"))};
}

QString PortPanelContext::caption(const PortRecord &r) const {
    return style.caption(words(), r.isInput, r.portIndex);
}

// Compares with the style's caption, which a program may replace, and is true for an empty table.
bool PortPanelContext::PortNamesAreDefault() const {
    const PortLabelWords w = words();
    const std::vector<PortRecord> &all = records.all();
    return std::all_of(all.begin(), all.end(), [this, &w](const PortRecord &r) {
        return r.name == style.caption(w, r.isInput, r.portIndex);
    });
}

void PortPanelContext::RepaintPortButton(int index) {
    if (panel)
        panel->RepaintPortButton(index);
}

void PortPanelContext::ShowPortInfo(int index) {
    if (portInfo)
        portInfo->RefreshPortInfo(index, true);
    else
        portInfoOnceMade = index;
}

void PortPanelContext::SendPanelRoute() {
    // Tested first because SelectPortButton ends the selection and clears the picks, which a
    // refused route must keep.
    if (!selection.RouteFits(style.maxRouteBytes)) {
        const QString title = panelText(QStringLiteral("String_AppName"), QStringLiteral("Switch"));
        Forms::MsgBox(
            panelText(QStringLiteral("Hint_RouteTooLong"),
                      QStringLiteral("The chosen ports do not fit into one route command; choose fewer.")),
            Forms::MsgButtons::Ok,
            Forms::MsgIcon::Exclamation,
            title,
            1,
            messageOwner());
        return;
    }
    if (const std::optional<QByteArray> route = selection.SelectPortButton())
        sendPanelRoute(*route);
}

void PortPanelContext::ShowLayoutMode(int mode) {
    gi_LayoutMode = mode;
    // The buttons move before the window is laid out, since its extent includes the panel.
    if (mode != LayoutMode::kCrosspoint && panel) {
        panel->LayoutPortButtons(mode != LayoutMode::kIcons);
        panel->MovePortButtons();
        panel->update();
    }
    if (portInfo)
        portInfo->LayoutPortInfoWindow();
}
