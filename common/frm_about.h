#pragma once
// frmABOUT: the About box of both programs.  The caller fills the hand-over texts and shows the
// box modally:
//
//     IniFilesAPI::state().gIniValue = caption;  IniFilesAPI::state().gIniKey = body;
//     AboutBox::state() = {heading, middle, eulaPath, eulaUnopened};
//     frmABOUT box;  box.ShowModal();
//
// The box counts 30 seconds down on its OK button and closes by itself at the tick after 0; a
// click on its texts or on the form, and every new activation, starts the count again.  The
// licence button is shown when a licence path is given and opens the file with the system's
// viewer when it exists.
#include "common/about_texts.h"
#include "platform/form.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace AboutBox {

/// The box's hand-over texts besides gIniValue (caption) and gIniKey (body text).
struct State {
    QString gAboutTop;     ///< upper heading (product, version, legal notice)
    QString gAboutMiddle;  ///< middle heading
    QString gEulaPath;     ///< licence agreement file; empty: no licence button
    QString gEulaUnopened; ///< what the box says when the licence file cannot be opened
};
State &state();
void ResetState();

/// Fills the hand-over texts the way both programs' About buttons do: the program's version
/// heading, the caption, the program's own licence file of the language (English only for "EN",
/// exactly: "<program>_EULA.txt", else "<program>_EULA_RU.txt" in the program folder), and the
/// middle heading and body decoded with the program's key from its stored text set.
void PrepareTexts(const char *decodeKey,
                  const QString &caption,
                  bool english,
                  const AboutTexts::StoredSet &texts,
                  const QString &program);

} // namespace AboutBox

class frmABOUT : public Forms::Form {
    Q_OBJECT
  public:
    explicit frmABOUT(QWidget *owner = nullptr);

    QLabel *imgLOGO = nullptr;
    QLabel *labTOP = nullptr;
    QLabel *labMID = nullptr;
    QPlainTextEdit *txtOTHER = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdEULA = nullptr;
    QTimer *Timer1 = nullptr;

    /// Seconds left before the box closes.
    qint32 OkCountdown = 0;

    void ShowCountdown();
    void Timer1_Timer();
    void cmdOK_Click();
    void cmdEULA_Click();
    /// A click on the form, labTOP, labMID or txtOTHER.
    void TextClicked();

  protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

  private:
    void createControls();
    void connectSignals();
};
