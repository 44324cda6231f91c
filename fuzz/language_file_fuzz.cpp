// Language files come from translators and users: any bytes must load without harm.  Each input
// is written as a language file of a temporary program folder, loaded, listed, and its messages
// and escapes used.
#include "common/bas_tongue.h"
#include "platform/app_folders.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    static const bool configured = [] {
        AppFolders::setProgramFolder(folder.path());
        AppFolders::setUserFolder(folder.path() + "/user");
        basTONGUE::Settings settings = basTONGUE::multiviewerSettings();
        settings.endProgram = [] {};
        basTONGUE::Configure(settings);
        return true;
    }();
    Q_UNUSED(configured)

    QFile file(folder.filePath("Veltaro Multiviewer_fz.lng"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();

    basTONGUE::ListLanguages();
    basTONGUE::LoadLanguage("FZ");
    for (qint32 n : {-1, 0, 1, 7, 100, 101})
        basTONGUE::SetMessage(n, "default");
    for (const basTONGUE::TongueItem& item : basTONGUE::state().gTongueItems)
        basTONGUE::EscapeBreaks(basTONGUE::UnescapeText(item.Caption));
    return 0;
}
