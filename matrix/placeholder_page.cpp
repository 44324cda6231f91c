/*
 * Shows the window title as a label on an otherwise empty page; title changes reach the label
 * through changeEvent, and commands are just logged and stored.
 */
#include "matrix/placeholder_page.h"

#include "platform/designed_fonts.h"

#include <QEvent>
#include <QLabel>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPlaceholder, "veltaro.matrix.pages")

PlaceholderPage::PlaceholderPage(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_title(new QLabel(this)) {
    m_title->move(20, 20);
    m_title->setFont(Forms::DesignedPixelFont(QStringLiteral("Arial"), 16));
}

void PlaceholderPage::RefreshTexts() {
    m_title->setText(windowTitle());
    // No layout manages the label, so it must be resized here or a longer title would be cut.
    m_title->adjustSize();
}

void PlaceholderPage::Command(int id, int parameter) {
    qCDebug(lcPlaceholder) << windowTitle() << "command" << id << parameter;
    m_commands.append({id, parameter});
}

void PlaceholderPage::changeEvent(QEvent *event) {
    if (event->type() == QEvent::WindowTitleChange)
        RefreshTexts();
    QWidget::changeEvent(event);
}
