#include "matrix/placeholder_page.h"

#include <QEvent>
#include <QLabel>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPlaceholder, "veltaro.matrix.pages")

PlaceholderPage::PlaceholderPage(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_title(new QLabel(this)) {
    m_title->move(20, 20);
    QFont font = m_title->font();
    font.setPixelSize(16);
    m_title->setFont(font);
}

void PlaceholderPage::RefreshTexts() {
    m_title->setText(windowTitle());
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
