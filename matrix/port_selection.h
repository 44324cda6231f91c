#pragma once
// The selection of the port-button panel: the user clicks a port, then one or more ports of the
// other side, and "Switch" sends the route.  Clicking an output first picks one input for it;
// clicking an input first picks any number of outputs for it.  The marks live in the port records
// (chosen, checked, linked, hover, hoverLinked); this class changes them and says which records
// must be repainted.  It touches no widget and sends nothing.
//
// User-interface thread only.
#include "matrix/port_record.h"

#include "switcher/device/port_commands.h"

#include <QByteArray>

#include <functional>
#include <optional>

class PortSelection {
  public:
    /// gi_SelectionMode.
    enum Mode : int { None = 0, OutputChosen = 1, InputChosen = 2 };

    /// The multi-route (0x94) forms of the selection's route.
    static constexpr std::uint8_t kOneToOne = Commands::kMultiRouteOne;   ///< [0, input, output]
    static constexpr std::uint8_t kOneToMask = Commands::kMultiRouteMask; ///< [2, input, mask bytes...]

    explicit PortSelection(PortRecords &records) : m_records(records) {}

    /// Called with each record index whose marks changed.
    void setRepaint(std::function<void(int index)> repaint) { m_repaint = std::move(repaint); }

    Mode mode() const { return m_mode; }

    /// UpdatePortButtonStates: a click on the button of the record at index.
    void UpdatePortButtonStates(int index);
    /// HoverPortButton: the mouse entered the button of the record at index.
    void HoverPortButton(int index);
    /// The mouse left the button: hover cleared, then ClearPortButtonMarks.
    void LeavePortButton(int index);
    /// Clears hoverLinked of every record that is not hovered.
    void ClearPortButtonMarks();
    /// Clears every mark and ends the selection ("Cancel").
    void ResetPortButtonStates();
    /// After a route report: the selection restarts from the chosen port, so that its linked marks
    /// follow the new routes.  The index of that port, or none without a chosen port.
    std::optional<int> RefreshPortSelection();
    /// SelectPortButton: the data of the multi-route command of the selection, or none when the
    /// selection names no route (no port picked on the other side).  The picked ports' checked marks
    /// are cleared; the selection ends either way, its chosen and linked marks stay.
    std::optional<QByteArray> SelectPortButton();
    /// Whether the route SelectPortButton would give now fits into maxBytes bytes with every port
    /// number in one byte.  No route at all fits.
    bool RouteFits(int maxBytes) const;

    /// The index of the first record with chosen, or -1.
    int chosenIndex() const;

  private:
    void startSelection(int index);
    void markLinked(const PortRecord &from, std::uint8_t PortRecord::*mark);
    void set(PortRecord &r, std::uint8_t PortRecord::*mark, std::uint8_t value);
    void repaint(const PortRecord &r);
    int indexOfRecord(const PortRecord &r) const;

    PortRecords &m_records;
    Mode m_mode = None;
    std::function<void(int)> m_repaint;
};
