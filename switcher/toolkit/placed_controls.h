#pragma once
// Control templates placed at fixed rectangles of their page, for pages laid out as a grid (rows
// and columns the page computes) rather than anchored to one another.
#include "switcher/toolkit/control_layout.h"

#include <vector>

class PlacedControls {
  public:
    /// A control at left, top of its page, width × height.
    void add(int id, int left, int top, int width, int height, uint32_t style, ControlTextSource text = {});
    /// The group takes these controls, of one class, under parent.
    void into(ControlGroup &group, const QString &className, QWidget *parent) const;

  private:
    std::vector<ControlTemplate> m_templates;
};
