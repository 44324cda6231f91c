#include "testkit/fit_check.h"

#include "platform/caption_fit.h"
#include "platform/form.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace FitCheck {

namespace {

QString textOf(const QWidget* control)
{
    for (const char* property : {"text", "title", "currentText"}) {
        const QVariant value = control->property(property);
        if (value.isValid() && !value.toString().isEmpty())
            return value.toString();
    }
    return {};
}

QString describe(const QWidget* control)
{
    const QString text = textOf(control);
    return text.isEmpty() ? ControlName(control)
                          : QStringLiteral("%1 \"%2\"").arg(ControlName(control), QString(text).replace('\n', ' '));
}

// A control shown when the window shows (nothing between it and the window is hidden), with the
// part of its container that the window shows, in the container's coordinates.
struct Shown {
    QWidget* control;
    QRect area;
};

void collect(QWidget* container, const QRect& area, QList<Shown>& controls)
{
    for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() || child->isHidden() || Forms::IsInnerPart(child) || child->size().isEmpty())
            continue;
        controls.append({child, area});
        collect(child, area.translated(-child->pos()) & child->rect(), controls);
    }
}

// A bare container (a page larger than what shows of it) is judged by its controls.
bool isBareContainer(const QWidget* widget)
{
    return !Forms::MeasureText(widget).hasText && !widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty() &&
           !qobject_cast<const QFrame*>(widget);
}

bool excepted(std::span<const Exception> exceptions, const QString& window, const QWidget* control)
{
    const QString name = ControlName(control);
    return std::any_of(exceptions.begin(), exceptions.end(), [&](const Exception& e) {
        const QString form = QLatin1String(e.window);
        return (window == form || window.startsWith(form + QStringLiteral(" ["))) && name == QLatin1String(e.control);
    });
}

} // namespace

QString ControlName(const QWidget* control)
{
    if (const auto* form = qobject_cast<const Forms::Form*>(control->window())) {
        for (const Forms::Control& c : form->Controls()) {
            if (c.object() == control)
                return c.isArrayMember() ? QStringLiteral("%1(%2)").arg(c.Name()).arg(c.Index()) : c.Name();
        }
    }
    if (!control->objectName().isEmpty())
        return control->objectName();
    const QVariant id = control->property("controlId");
    if (id.isValid())
        return QStringLiteral("%1 %2").arg(QLatin1String(control->metaObject()->className())).arg(id.toInt());
    return QLatin1String(control->metaObject()->className());
}

QStringList Check(QWidget* window, const QString& windowName, std::span<const Exception> exceptions)
{
    QList<Shown> shown;
    collect(window, window->rect(), shown);
    shown.removeIf([&](const Shown& s) { return excepted(exceptions, windowName, s.control); });
    QList<QWidget*> controls;
    for (const Shown& s : shown)
        controls.append(s.control);

    QStringList defects;
    const auto report = [&](const QWidget* control, const QString& what) {
        defects.append(QStringLiteral("%1: %2: %3").arg(windowName, describe(control), what));
    };
    for (const auto& [control, area] : shown) {
        const Forms::TextFit fit = Forms::MeasureText(control);
        if (fit.hasText && fit.needed > fit.available)
            report(control, QStringLiteral("text needs %1 px, has %2 px").arg(fit.needed).arg(fit.available));
        if (fit.hasText && fit.neededHeight > fit.availableHeight)
            report(control,
                   QStringLiteral("text needs %1 px of height, has %2 px").arg(fit.neededHeight).arg(fit.availableHeight));
        const QWidget* container = control->parentWidget();
        if (!area.contains(control->geometry()) && !isBareContainer(control))
            report(control, QStringLiteral("lies outside %1: %2,%3 %4x%5 in %6,%7 %8x%9")
                                .arg(container == window ? QStringLiteral("the window") : ControlName(container))
                                .arg(control->x())
                                .arg(control->y())
                                .arg(control->width())
                                .arg(control->height())
                                .arg(area.x())
                                .arg(area.y())
                                .arg(area.width())
                                .arg(area.height()));
    }
    for (qsizetype i = 0; i < controls.size(); ++i) {
        const Forms::TextFit a = Forms::MeasureText(controls.at(i));
        if (!a.hasText)
            continue;
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            if (controls.at(j)->parentWidget() != controls.at(i)->parentWidget())
                continue;
            const Forms::TextFit b = Forms::MeasureText(controls.at(j));
            if (!b.hasText)
                continue;
            const QRect first = a.textRect.translated(controls.at(i)->pos());
            const QRect second = b.textRect.translated(controls.at(j)->pos());
            if (first.intersects(second))
                report(controls.at(i), QStringLiteral("text overlaps the text of %1").arg(describe(controls.at(j))));
        }
    }
    return defects;
}

QStringList CheckModal(const std::function<void()>& open, const std::function<QStringList(QWidget*)>& check)
{
    QStringList defects;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            poll.stop();
            defects = check(modal);
            modal->close();
        }
    });
    poll.start(10);
    open();
    return defects;
}

QString SavePicture(QWidget* window, const QString& folder, const QString& name)
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/pictures/") + folder;
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    window->grab().save(path);
    return path;
}

} // namespace FitCheck
