#pragma once
// The stand-in of a page not built yet: an empty page of the page
// colour with its title, which the shell creates, shows, hides and destroys like the real page.
// It keeps the commands it was sent so that the shell's part of a conversation can be followed.
#include "switcher/shell/shell_page.h"

#include <QList>
#include <QPair>
#include <QWidget>

class QLabel;

class PlaceholderPage : public QWidget, public ShellPage {
    Q_OBJECT
  public:
    PlaceholderPage(QWidget *parent, Qt::WindowFlags flags = {});

    void ApplyAdvancedMode(bool advanced) override { m_advanced = advanced; }
    void RefreshTexts() override;
    void Command(int id, int parameter) override;

    bool advancedMode() const { return m_advanced; }
    /// The commands received, as (id, parameter), oldest first.
    const QList<QPair<int, int>> &commands() const { return m_commands; }

  protected:
    void changeEvent(QEvent *event) override;

  private:
    QLabel *m_title;
    bool m_advanced = false;
    QList<QPair<int, int>> m_commands;
};
