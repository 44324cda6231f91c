#pragma once
// Puts the Signal Settings page into the matrix program in place of its placeholder, with its rows
// and the power-on read it starts and logs.  The rows and the power-on read outlive the page: the
// reply dispatcher reaches the rows and marks answered ports and reports power-ons to the power-on
// read, and the shell records its result before the settings are saved at the end.  The page waits
// for its tab.  The returned object lives as long as the program.
#include "matrix/power_on_read.h"
#include "matrix/signal_rows.h"

#include <QPointer>

#include <memory>

class MatrixApp;
class SignalPage;

class SignalPages {
  public:
    explicit SignalPages(MatrixApp &app);

    PowerOnRead &powerOn() { return m_powerOn; }
    SignalRows &rows() { return m_rows; }
    /// The page, built now if it was waiting for its tab.
    SignalPage *page() const;

  private:
    MatrixApp &m_app;
    PowerOnRead m_powerOn;
    SignalRows m_rows;
    QPointer<SignalPage> m_page;
};

std::unique_ptr<SignalPages> InstallSignalPage(MatrixApp &app);
