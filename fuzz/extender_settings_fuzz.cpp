// The extender's settings reader: any bytes as the settings file "QLXx-3000HB.ini", parsed in
// memory as the program parses the file's bytes.
#include "common/bas_tongue.h"
#include "extender/bas_main.h"
#include "extender/io.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool ready = [] {
        basMAIN::InitProgram();
        basTONGUE::state().gTongueCodes = QStringList{QString(), "EN", "DE"};
        return true;
    }();
    (void)ready;

    basMAIN::LoadUserSettingsFrom(
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    const basMAIN::State &s = basMAIN::state();
    const qint32 port = IO::state().gComPort;
    if (s.gMainX < 0 || s.gMainX > basMAIN::kMaxWindowPosition || s.gMainY < 0 ||
        s.gMainY > basMAIN::kMaxWindowPosition || port < 1 || port > basMAIN::kMaxComPort ||
        (s.gTongue != "RU" && s.gTongue != "EN" && s.gTongue != "DE"))
        std::abort();
    return 0;
}
