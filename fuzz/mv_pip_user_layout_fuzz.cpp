// Fuzzes the PIP editor's reading of the stored user layouts (settings file lines "flag,x y w h
// description"): each line of the input is taken as the editor takes it and written back.
#include "multiviewer/frm_pip_setup_entry.h"

#include <QString>
#include <QStringList>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QStringList lines =
        QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)).split(QLatin1Char('\n'));
    for (const QString &stored : lines) {
        const QString line = PIPUserLayout::ListLineFromStored(stored);
        PIPUserLayout::Entry entry = PIPUserLayout::ParseListLine(line);
        PIPUserLayout::ClampRect(entry);
        if (entry.PosX < 1 || entry.PosY < 1 || entry.SizeW < 1 || entry.SizeH < 1 ||
            entry.PosX + entry.SizeW > 101 || entry.PosY + entry.SizeH > 101)
            std::abort();
        const QString written = PIPUserLayout::StoredFromListLine(PIPUserLayout::ListLine(entry));
        if (!written.startsWith(QLatin1String("1,")) && !written.startsWith(QLatin1String("0,")))
            std::abort();
        PIPUserLayout::TryCommand(entry, 2);
    }
    return 0;
}
