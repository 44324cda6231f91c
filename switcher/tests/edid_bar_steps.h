#pragma once
// The values an EDID transfer's progress bar takes, as the user sees them: a whole transfer starts
// the bar from 0 and climbs one step a block.
#include "switcher/pages/edid_transfer.h"

#include <QList>
#include <QProgressBar>

class EdidBarSteps {
  public:
    /// Records the values the bar takes from now on.
    explicit EdidBarSteps(QProgressBar *bar)
        : m_watch(QObject::connect(
              bar, &QProgressBar::valueChanged, bar, [this](int value) { m_values << value; })) {}
    ~EdidBarSteps() { QObject::disconnect(m_watch); }
    EdidBarSteps(const EdidBarSteps &) = delete;
    EdidBarSteps &operator=(const EdidBarSteps &) = delete;

    const QList<int> &values() const { return m_values; }

    /// The steps of one whole transfer.
    static QList<int> WholeTransfer() {
        QList<int> steps{0};
        for (int block = 1; block <= EdidTransfer::kBlocks; ++block)
            steps << block;
        return steps;
    }

  private:
    QList<int> m_values;
    QMetaObject::Connection m_watch;
};
