// The extender's settings reader: any bytes as the settings file "QLXx-3000HB.ini".
#include "common/bas_tongue.h"
#include "extender/bas_main.h"
#include "extender/io.h"
#include "platform/app_folders.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir home;
    static const bool ready = [] {
        AppFolders::setUserFolder(home.path());
        basMAIN::InitProgram();
        basTONGUE::state().gTongueCodes = QStringList{QString(), "EN", "DE"};
        return home.isValid();
    }();
    if (!ready)
        std::abort();

    QFile file(basMAIN::SettingsPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();

    basMAIN::LoadUserSettings();
    const basMAIN::State& s = basMAIN::state();
    const qint32 port = IO::state().gComPort;
    if (s.gMainX < 0 || s.gMainX > basMAIN::kMaxWindowPosition || s.gMainY < 0 ||
        s.gMainY > basMAIN::kMaxWindowPosition || port < 1 || port > basMAIN::kMaxComPort ||
        (s.gTongue != "RU" && s.gTongue != "EN" && s.gTongue != "DE"))
        std::abort();
    return 0;
}
