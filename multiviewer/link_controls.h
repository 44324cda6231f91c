#pragma once
// What the device link shows on the main window: the traffic line labX (a one-line box at the
// bottom of the window: the commands sent, the lines received, the link's error texts) and the
// link light pictCOMM with its text txtCOMM.  The link writes them; the window shows what the
// signals hand it.  User-interface thread only.
#include <QObject>
#include <QString>

class LinkControls : public QObject {
    Q_OBJECT
  public:
    /// The pictures the link light can take (picLEDGreenBase, picLEDGrayBase, picLEDRedBase);
    /// None until the state is first shown.
    enum class Lamp { None, Green, Gray, Red };

    /// How much of the traffic line stays in front of an echoed line.
    static constexpr qsizetype kKeptCharacters = 100;

    QString labX() const { return m_labX; }
    /// Replaces the traffic line.
    void setLabX(const QString &text);
    /// The traffic line becomes its last 100 characters, " · " and the line.
    void echoLine(const QString &line);

    Lamp pictCOMM() const { return m_lamp; }
    QString txtCOMM() const { return m_lampText; }
    void showLamp(Lamp lamp, const QString &text);

  signals:
    void labXChanged(const QString &text);
    void lampChanged(LinkControls::Lamp lamp, const QString &text);

  private:
    QString m_labX;
    Lamp m_lamp = Lamp::None;
    QString m_lampText;
};
