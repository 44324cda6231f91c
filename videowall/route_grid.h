#pragma once
// The Switch page's route grid: three sections side by side, "Video outputs" (a row per output of
// all units), "Loop out" and "Audio output" (a row per unit), each row offering the unit's inputs
// "HD A" and "HD B".  The cell of the input in use is red, the other grey; a clicked video-output
// cell blinks until the device answers, and turns grey when no answer comes.
//
// RouteGrid holds the cells' records and their rules (plain code); RouteCell is one cell's window.
// User-interface thread only.
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class RouteCell;
class UiClock;
class UiTimer;

/// One grid cell.
struct SwitchButton {
    enum Kind { VideoOutput = 0, AudioOutput = 1, LoopOut = 2, RowNumber = 3, Heading = 8, Corner = -1 };
    enum State { Selected = 0, NotSelected = 1, WaitingRed = 2, WaitingGrey = 3 };
    int row = -1;    ///< output (video outputs) or unit (loop out, audio output); -1 in a heading row
    int column = -1; ///< -1 the label column, 0 "HD A", 1 "HD B"
    int index = 0;
    bool blinking = false;
    int kind = Corner;
    int state = NotSelected;
    QPointer<RouteCell> button;
};

class RouteGrid {
  public:
    enum Group { VideoOutputs = 0, LoopOuts = 1, AudioOutputs = 2 };

    /// The records of a grid for outputs and units (at least 1).
    RouteGrid(int outputs, int units);

    int outputs() const { return m_outputs; }
    int units() const { return m_units; }
    std::vector<SwitchButton> &records() { return m_records; }
    const std::vector<SwitchButton> &records() const { return m_records; }

    /// First record of a section's heading row.
    int sectionStart(int group) const;
    /// First record of a data row; -1 beyond the section.
    int rowStart(int group, int row) const;

    /// The device reported that column feeds row of group: that cell is selected, the other cell
    /// of the row, when it was selected, is not.  False (nothing changes) for a column above 1 or
    /// a row beyond its section.  The changed records are repainted.
    bool InvalidateSwitchButton(int row, int column, int group);
    /// Every selected cell becomes not selected.
    void ResetSwitchButtons();

  private:
    void repaint(int index);

    int m_outputs;
    int m_units;
    std::vector<SwitchButton> m_records;
};

/// One cell's window: draws its record, takes clicks and runs its blink and give-up timers.
class RouteCell : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kWidth = 54;
    static constexpr int kHeight = 22;
    static constexpr int kBlinkMs = 300;
    static constexpr int kGiveUpMs = 2100;

    /// clicked: a click on a video-output, loop-out or audio-output cell (the page checks the busy
    /// gate and sends); the timers run on clock (the program's ShellProgram::clock).
    RouteCell(SwitchButton &record,
              std::function<void(SwitchButton &)> clicked,
              UiClock &clock,
              QWidget *parent);
    ~RouteCell() override;

    const SwitchButton &record() const { return m_record; }

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

  private:
    void startTimers();
    void onBlink();
    void onGiveUp();

    SwitchButton &m_record;
    std::function<void(SwitchButton &)> m_clicked;
    UiClock &m_clock;
    std::unique_ptr<UiTimer> m_blink;
    std::unique_ptr<UiTimer> m_giveUp; ///< stops itself when it fires
};
