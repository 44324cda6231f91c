/*
 * Keeps a table from lower-case class name to descriptor index, background and widget maker, and
 * builds page windows from it. RegisterWindowClasses has to run first, because it fixes each
 * descriptor's className from the title in the language passed to it. CreatePageWindow looks up
 * that stored name, so a later change of language alters only the window title.
 */
#include "switcher/toolkit/window_classes.h"

#include "switcher/files/language_table.h"

#include "platform/dialogs.h"

#include <QLoggingCategory>
#include <QPalette>
#include <QWidget>

Q_LOGGING_CATEGORY(lcWindowClasses, "veltaro.switcher.classes")

bool WindowClassTable::RegisterOneClass(const QString &name,
                                        int descriptor,
                                        const QColor &background,
                                        WindowFactory create,
                                        const QString &boxCaption) {
    const QString key = name.toLower();
    if (name.isEmpty() || name.size() > kMaxClassName || m_classes.contains(key)) {
        qCWarning(lcWindowClasses) << "class refused:" << name.left(40);
        Forms::MsgBox(kClassRegistrationError, Forms::MsgButtons::Ok, Forms::MsgIcon::Critical, boxCaption);
        return false;
    }
    m_classes.insert(key, Entry{descriptor, background, std::move(create)});
    return true;
}

bool WindowClassTable::RegisterWindowClasses(std::vector<PageDescriptor> &descriptors,
                                             const std::vector<WindowClass> &classes,
                                             const std::vector<QColor> &brushes,
                                             const LanguageTable &language,
                                             const QString &boxCaption) {
    for (std::size_t i = 0; i < classes.size(); ++i) {
        const WindowClass &cls = classes[i];
        PageDescriptor &descriptor = descriptors.at(std::size_t(cls.descriptor));
        // Cut to 259 characters, which leaves room for a terminator. A title of 300 is still
        // longer than kMaxClassName after the cut, so RegisterOneClass refuses it.
        descriptor.className = descriptor.title(language).left(kClassNameBuffer - 1);
        const QColor background = brushes.at(std::size_t(cls.brush));
        if (!RegisterOneClass(descriptor.className, cls.descriptor, background, cls.create, boxCaption) &&
            i == 0)
            return false;
    }
    return true;
}

bool WindowClassTable::isRegistered(const QString &name) const {
    return m_classes.contains(name.toLower());
}

QWidget *WindowClassTable::CreatePageWindow(std::vector<PageDescriptor> &descriptors,
                                            int index,
                                            QWidget *parent,
                                            const LanguageTable &language) const {
    PageDescriptor &descriptor = descriptors.at(std::size_t(index));
    const auto entry = m_classes.constFind(descriptor.className.toLower());
    // Two pages with the same title carry the same className, but only the first one registered
    // owns the entry; comparing the index keeps the second from being built with the first one's
    // maker. An empty maker is turned away as well, since calling an empty std::function throws.
    if (entry == m_classes.constEnd() || entry->descriptor != index || !entry->create) {
        qCWarning(lcWindowClasses) << "no class of its own for" << descriptor.className;
        return nullptr;
    }
    QWidget *window = entry->create(parent);
    if (window == nullptr)
        return nullptr;
    const PageRect &r = descriptor.rect;
    window->setGeometry(r.left, r.top, r.width, r.height);
    window->setWindowTitle(descriptor.title(language));
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, entry->background);
    window->setPalette(palette);
    // Qt fills a child widget with its palette's Window colour only when this is set; otherwise
    // the parent would show through.
    window->setAutoFillBackground(true);
    descriptor.window = window;
    return window;
}
