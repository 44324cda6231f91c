#pragma once
// What every window built of control groups does around the layout engine: describing a control,
// giving its groups their parent, gaps, font and command handler, and finding a control again.
//
// User-interface thread only.
#include "switcher/toolkit/control_layout.h"

#include <QFont>

#include <initializer_list>
#include <span>

/// One control of a page's description.
ControlTemplate MakeControl(int32_t id,
                            int32_t anchor,
                            int32_t relation,
                            ControlRect rect,
                            uint32_t style,
                            ControlTextSource text = {});

struct GroupSetting {
    QWidget *parent = nullptr;
    int32_t horizontalGap = 0;
    int32_t verticalGap = 0;
    QFont font;
    std::function<void(int32_t id, int32_t code)> commandSink;
};

/// Gives every group its class (in order), parent, gaps, font and command handler.
void SetUpControlGroups(std::span<ControlGroup> groups,
                        std::initializer_list<const char *> classNames,
                        const GroupSetting &setting);

/// The window of the first control with that id, or null.
QWidget *FindControlWindow(std::span<const ControlGroup> groups, int32_t id);
/// The rectangle of the first control with that id, or null.
ControlRect *FindControlRect(std::span<ControlGroup> groups, int32_t id);
/// The right and bottom edges of the solved controls (0, 0 without any).
QSize SolvedExtent(std::span<const ControlGroup> groups);
