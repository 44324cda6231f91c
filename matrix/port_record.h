#pragma once
// One record per input and output of the connected matrix, shared by the crosspoint view, the
// port-button panel, the port information window and the Advanced Switching page: the port's name,
// the input an output takes, copies of the signal and board state the buttons draw from, and the
// marks of the port-button selection.  Outputs come first (record i is output i), then the inputs
// (record outputs + i is input i), the order of the names table.
//
// The crosspoint view makes the records when it is created (Create) and a page rebuild makes them
// again.  User-interface thread only.
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

struct PortRecord {
    std::uint8_t isInput = 0;
    std::uint8_t signalValid = 0;  ///< copy of the port's signalValid in the port state tables
    std::int32_t routedInput = -1; ///< outputs: the input the device last reported, -1 none
    std::int32_t portIndex = 0;    ///< 0-based number within its side
    std::int32_t inputBoardType = 10;
    std::int32_t outputBoardType = 9;
    QString name;
    // The button's rectangle in the port-button panel.
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    // Marks of the port-button selection.
    std::uint8_t chosen = 0;      ///< the port that started the current selection
    std::uint8_t checked = 0;     ///< a port of the other side picked for the next route
    std::uint8_t linked = 0;      ///< connected to the chosen port
    std::uint8_t hover = 0;       ///< the mouse is over the port's button
    std::uint8_t hoverLinked = 0; ///< the hovered port, or connected to it
    // The Advanced Switching page's input list of an output (ascending input indexes).
    std::vector<std::int32_t> loopInputs;
    std::uint8_t loopActive = 0;
};

/// The words a default port label is made of ("Output", "Input" in the current language).
struct PortLabelWords {
    QString output;
    QString input;
};

/// "%s %d" with the side's word and the number + 1.
QString DefaultPortLabel(const PortLabelWords &words, bool isInput, int n);

class PortRecords {
  public:
    /// The name a new record starts with: the names table's when it is loaded, else the default label.
    using InitialName = std::function<QString(bool isInput, int n)>;

    /// Fresh records for the counts (negative counts count as 0); every earlier mark is gone.
    void Create(int outputs, int inputs, const InitialName &initialName);
    void clear();

    int outputCount() const { return m_outputs; }
    int inputCount() const { return m_inputs; }
    int size() const { return int(m_records.size()); }

    /// Record index of output n or input n; -1 for a port that does not exist.
    int indexOf(bool isInput, int n) const;
    /// The record at an index, or null outside the table.
    PortRecord *at(int index);
    const PortRecord *at(int index) const;
    PortRecord *output(int n) { return at(indexOf(false, n)); }
    PortRecord *input(int n) { return at(indexOf(true, n)); }
    const PortRecord *output(int n) const { return at(indexOf(false, n)); }
    const PortRecord *input(int n) const { return at(indexOf(true, n)); }

    std::vector<PortRecord> &all() { return m_records; }
    const std::vector<PortRecord> &all() const { return m_records; }

    /// GetPortName: the name of output n (side 0) or input n (side 1); empty for a port that does
    /// not exist.
    QString GetPortName(int side, int n) const;
    /// GetPortDisplayName: the name; "-" when it is the side's fixed label ("HDMI 1" ..., "HD A" ...)
    /// and force is false.  Empty for a port that does not exist.
    QString GetPortDisplayName(int n, bool isInput, bool force) const;
    /// Every port carries its default label.
    bool AllPortNamesDefault(const PortLabelWords &words) const;

  private:
    int m_outputs = 0;
    int m_inputs = 0;
    std::vector<PortRecord> m_records;
};
