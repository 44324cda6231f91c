// Fuzzes the models file reader: any bytes as "Veltaro_Multi_multi.ini".
#include "fuzz/mv_fuzz_support.h"

#include "multiviewer/main_globals.h"
#include "multiviewer/main_models.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    MAIN::ResetGlobals();
    // The list holds three entries, a blank at index 0 and then EN and RU, which is the 3 that
    // LocalNames.size() is checked against below.
    MvFuzz::listTwoLanguages();
    MAIN::LoadModelsFrom(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));

    // What every reader of the table relies on.
    const auto &models = MAIN::g().gModels;
    // Even an empty input must leave "Unknown" at index 0; testing isEmpty() first keeps at(0) off
    // an empty list.
    if (models.isEmpty() || models.at(0).Name != u"Unknown")
        std::abort();
    for (const MAIN::DeviceModel &m : models) {
        // The microphone lists are one longer than MicsNumber, so two microphones need three
        // entries.
        if (m.outputCount() < 1 || m.outputCount() > 8 || m.inputCount() > 9 ||
            m.InputCodes.size() != m.DefaultInputNames.size() || m.LocalNames.size() != 3 ||
            m.MicVolume.size() != m.MicsNumber + 1 || m.MicOn.size() != m.MicsNumber + 1 || m.Id < 0 ||
            m.Id > 10 || m.PIPUserModes > 12 || m.Presets > 128)
            std::abort();
    }
    return 0;
}
