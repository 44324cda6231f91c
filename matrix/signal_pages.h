#pragma once
// Puts the Signal Settings page into the matrix program in place of its placeholder, with the
// power-on read it starts and logs.  The power-on read outlives the page: the reply dispatcher
// marks answered ports and reports power-ons to it, and the shell records its result before the
// settings are saved at the end.  The returned object lives as long as the program.
#include "matrix/power_on_read.h"

#include <QPointer>

#include <memory>

class MatrixApp;
class SignalPage;

class SignalPages {
  public:
    explicit SignalPages(MatrixApp &app);

    PowerOnRead &powerOn() { return m_powerOn; }
    /// The page, built now if it was waiting for its tab.
    SignalPage *page() const;

  private:
    MatrixApp &m_app;
    PowerOnRead m_powerOn;
    QPointer<SignalPage> m_page;
};

std::unique_ptr<SignalPages> InstallSignalPage(MatrixApp &app);
