#pragma once
// The rows of the Signal Settings page as the program keeps them, whether the page is built or not:
// which page of eight rows each block is on, the marks of the outputs' mute and freeze options, the
// port reads, and what a row's repaint does beyond drawing (a direct-HDMI output's timing read, the
// outputs' types and formats on the Switch page and the wall, the inputs' audio-select flags, the
// chip test's no-signal end).  The reply dispatcher reaches the rows at all times; they draw on the
// page while it exists.  The page waits for its tab and, made then, draws what the rows hold.
//
// The rows follow the device as the page they stand for would: from the reply after a page build
// (follow()) or from the page's own making, until the next page build (Unplug()); in between, what
// the replies bring reaches the port tables only, as it did when no page was there.
//
// User-interface thread only.
#include "matrix/signal_row_painters.h"

#include "switcher/shell/shell_page.h"

#include <QPointer>

#include <cstdint>
#include <vector>

class MatrixApp;
class PowerOnRead;
class SignalPage;

class SignalRows : public ShellPage {
  public:
    SignalRows(MatrixApp &app, PowerOnRead &powerOn);
    ~SignalRows() override;
    SignalRows(const SignalRows &) = delete;
    SignalRows &operator=(const SignalRows &) = delete;

    /// The page was made and draws on the rows from now on.  The first page made after a page build
    /// does the rows' repaint too (the rows follow the device from then on); a page made later, its
    /// tab opened, only draws, and the advanced mode its build applies next only draws too.
    void pageMade(SignalPage &page);
    /// Replies have come: the rows follow the device now if the page waits for its tab (it would
    /// have been built before the reply).
    void follow();
    /// The rows follow the device, made now as a page build would make the waiting page; false while
    /// there is no page to stand for (during a page build).
    bool live();

    // In the page's place while it waits (ShellProgram::pageState).
    void ApplyAdvancedMode(bool advanced) override;
    void RefreshTexts() override;
    /// A page build: the page goes (if built) and the rows wait for the next reply or page.
    void Unplug() override;

    /// The rows' set-up: the format lists closed, the pages of rows back to the first when asked,
    /// both blocks repainted.
    void InitRows(bool resetPages);
    void ShowSignalPageControls();
    void ShowSignalRows(bool isInput);
    /// Moves a block a page of rows on (step 1) or back (step -1), wrapping around.
    void turnPage(bool isInput, int step);
    /// Blanks the port's row and reads the port; false when nothing could be queued.
    bool ReadPortSignal(int port, bool isInput);
    void ReadAllInputs();
    void ReadAllOutputs();
    /// Every row loses its selections and texts (the power-on read).
    void BlankAllRows();

    // Row painters: each does nothing for a port that is not on the current page of its block.
    void ShowInputInterfaceRow(int input);
    void ShowInputSignalText(int input);
    void ShowInputFormatRow(int input);
    void ShowInputEdidMode(int input, bool blank);
    void ShowInputSelectCheck(int input);
    void ShowOutputInterfaceRow(int output);
    void ShowOutputHdcpRow(int output);
    void ShowOutputSignalText(int output);
    void ShowOutputFormatRow(int output, bool refill);
    void ShowOutputOptionChecks(int output, bool shown);
    void MarkOutputRow(int output, bool on);
    /// Marks a mute (first) or freeze option the user set on an output; false for an output the
    /// marks do not hold.
    bool SetOutputOption(int output, bool first, bool on);

    int inputPage() const { return m_inputPage; }
    int outputPage() const { return m_outputPage; }
    int rowOf(int port, bool isInput) const;
    int portOf(int row, bool isInput) const;
    /// The words the rows show, in the language now.
    RowWords words() const;

  private:
    void make();
    void installHooks();
    bool skippedByOptionBits(int port, bool isInput) const;

    MatrixApp &m_app;
    PowerOnRead &m_powerOn;
    QPointer<SignalPage> m_page;
    bool m_following = false;     ///< made since the last page build
    bool m_drawOnly = false;      ///< a page made after the rows draws them: no repaint's work
    bool m_quietAdvanced = false; ///< the advanced mode applied to a page just made only draws
    int m_inputPage = 0;
    int m_outputPage = 0;
    std::vector<std::uint8_t> m_optionMarkA; ///< per output: muted
    std::vector<std::uint8_t> m_optionMarkB; ///< per output: frozen
};
