#pragma once
// The texts of a switcher program's window left in English while it speaks a language written in
// another script: a word of Latin letters that is no name every language writes the same way (a
// connector, a protocol, a board's firmware name, the product's and the devices' names).
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTabBar>

/// The words of Latin letters the programs show in every language.
inline const QSet<QString> &NamesWrittenInEveryLanguage() {
    static const QSet<QString> names = [] {
        // Connectors, signals and their parts, the mirror directions; links and protocols; the
        // boards' firmware names, the product's and the devices' names, the language list.
        const QStringList words =
            QStringLiteral("HDMI DVI VGA YPbPr CVBS SDI HDBaseT HDCP EDID HD MAIN CH OSD CEC KDMCU KD MCU HV "
                           "COM com RS UART LAN IP MAC TCP UDP HTTP HTTPD UPNP ModbusTCP DHCP RFC DTR DSR "
                           "RTS CTS XON XOFF HEX ID "
                           "MainBoard KeyBoard OutPutBoard InPutBoard ExceptV Veltaro VideoWall VWC Chain "
                           "Compact Modular Matrix "
                           "English")
                .split(QLatin1Char(' '));
        return QSet<QString>(words.begin(), words.end());
    }();
    return names;
}

/// The texts the window shows a user in its title, labels, buttons, group boxes, tabs, list
/// headers and list entries (not what the user or the device typed into its text boxes) that hold
/// a word of two Latin letters or more other than those names, each once.
inline QStringList UntranslatedTexts(const QWidget *window) {
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    QStringList found;
    const auto look = [&found](const QString &text) {
        for (const QRegularExpressionMatch &m : word.globalMatch(text))
            if (!NamesWrittenInEveryLanguage().contains(m.captured()) && !found.contains(text)) {
                found << text;
                return;
            }
    };
    look(window->windowTitle());
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window))
            continue;
        if (const auto *label = qobject_cast<const QLabel *>(w))
            look(label->text());
        else if (const auto *button = qobject_cast<const QAbstractButton *>(w))
            look(button->text());
        else if (const auto *box = qobject_cast<const QGroupBox *>(w))
            look(box->title());
        else if (const auto *tabs = qobject_cast<const QTabBar *>(w))
            for (int k = 0; k < tabs->count(); ++k)
                look(tabs->tabText(k));
        else if (const auto *header = qobject_cast<const QHeaderView *>(w); header && header->model())
            for (int k = 0; k < header->count(); ++k)
                look(header->model()->headerData(k, header->orientation()).toString());
        else if (const auto *list = qobject_cast<const QComboBox *>(w))
            for (int k = 0; k < list->count(); ++k)
                look(list->itemText(k));
    }
    return found;
}
