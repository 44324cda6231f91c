/*
 * Builds a row of four line edits and converts between their texts and one 32-bit number. The
 * fields hold the only copy of the address, so value() and text() read them afresh on each call.
 * The event filter sees a dot before the field does, while onEdited runs after the field has taken
 * a digit.
 */
#include "platform/ip_address_edit.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

IpAddressEdit::IpAddressEdit(QWidget *parent) : QWidget(parent) {
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            layout->addWidget(new QLabel(QStringLiteral("."), this));
        auto *field = new QLineEdit(this);
        field->setValidator(new QIntValidator(0, 255, field));
        field->setMaxLength(3);
        field->setAlignment(Qt::AlignCenter);
        field->installEventFilter(this);
        // textEdited, unlike textChanged, stays silent on setText, so setValue doesn't move the
        // focus.
        connect(field, &QLineEdit::textEdited, this, [this, i] { onEdited(i); });
        layout->addWidget(field);
        m_fields[std::size_t(i)] = field;
    }
    setFocusProxy(m_fields[0]);
}

std::uint32_t IpAddressEdit::value() const {
    std::uint32_t address = 0;
    // An empty field converts to 0, and the cap keeps each part within its byte.
    for (const QLineEdit *field : m_fields)
        address = address << 8 | std::uint32_t(std::min(field->text().toUInt(), 255u));
    return address;
}

// For 0x0A010203 the shifts 24, 16, 8 and 0 give 10, 1, 2 and 3.
void IpAddressEdit::setValue(std::uint32_t address) {
    for (int i = 0; i < 4; ++i)
        m_fields[std::size_t(i)]->setText(QString::number((address >> (24 - 8 * i)) & 0xFF));
}

QString IpAddressEdit::text() const {
    QStringList parts;
    for (const QLineEdit *field : m_fields)
        parts << QString::number(std::min(field->text().toUInt(), 255u));
    return parts.join(QLatin1Char('.'));
}

void IpAddressEdit::onEdited(int index) {
    if (m_fields[std::size_t(index)]->text().size() == 3 && index < 3)
        m_fields[std::size_t(index + 1)]->setFocus();
}

bool IpAddressEdit::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Period) {
        for (int i = 0; i < 3; ++i)
            if (watched == m_fields[std::size_t(i)]) {
                m_fields[std::size_t(i + 1)]->setFocus();
                m_fields[std::size_t(i + 1)]->selectAll();
                // Consumes the key press, so the dot never reaches the field being left.
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}
