// The multiviewer's reply parser: received bytes, cut into receive events of a size the first byte
// chooses, are built into lines and filed in the reply slots, the model and the simulator's table.
// With bit 5 of the first byte set, each line is handed to the device simulator as a command
// instead, whose answers go through the same parser.
#include "fuzz/mv_fuzz_support.h"
#include "multiviewer/io.h"
#include "multiviewer/main_globals.h"
#include "multiviewer/main_models.h"

#include "platform/ansi_codepage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kOutputs = 4;
constexpr int kInputs = 4;

void selectTestModel() {
    MAIN::ResetGlobals();
    MAIN::DeviceModel m;
    MAIN::DefaultModel(m, 0);
    m.Outputs = QList<MAIN::ModelOutput>(kOutputs + 1);
    MAIN::ResetOutputs(m);
    m.DefaultInputNames = QStringList{"", "A", "B", "C", "D"};
    m.InputCodes = QStringList{"", "HDMI1", "HDMI2", "HDMI3", ""};
    m.MicsNumber = 2;
    m.MicVolume = QList<int>{0, 25, 25};
    m.MicOn = QList<int>{0, 0, 0};
    m.OutputRotations = QStringList{"", "0", "90"};
    m.VideoWallSupport = 1;
    MAIN::g().gModels.append(m);
    MAIN::g().gCurModel = 1;
}

// The globals and the IO state an input starts from: the test model and a fresh state.
void startInput() {
    selectTestModel(); // all the globals anew (MvFuzz::forgetInput), then the test model
    IO::ResetState();
}

void checkInvariants() {
    const IO::State &s = IO::state();
    if (s.gRecvBuffer.size() > IO::kMaxPendingCharacters || s.gRecvBuffer.contains(u'\r'))
        std::abort();
    if (s.gSimKeys.size() != IO::kSimTableEntries + 1 || s.gSimValues.size() != IO::kSimTableEntries + 1)
        std::abort(); // the table never grows
    if (s.gReplyNetPort < 0 || s.gReplyNetPort > 65535)
        std::abort();
    for (const QString *slot : {&s.gReplyResolution, &s.gReplyMultiview, &s.gReplyWindow, &s.gReplyInVideo})
        if (slot->startsWith(u' '))
            std::abort(); // a blank first means "skipped" to the readers: the parser never stores one
    const MAIN::DeviceModel &m = MAIN::CurrentModel();
    for (int output = 1; output <= kOutputs; ++output) {
        for (int window = 1; window <= 4; ++window)
            if (m.Outputs[output].WindowInput[window] < 0 || m.Outputs[output].WindowInput[window] > kInputs)
                std::abort();
        if (m.Outputs[output].WallGroup < 0 || m.Outputs[output].WallGroup > 4)
            std::abort();
    }
    for (int mic = 1; mic <= 2; ++mic)
        if (m.MicVolume[mic] < 0 || m.MicVolume[mic] > 50)
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // Each input starts from the test model and a fresh state: the first one made here, the others
    // left by the input before.
    static const bool ready = (startInput(), true);
    (void)ready;
    if (size == 0)
        return 0;

    const bool simulate = (data[0] & 0x20) != 0;
    const qsizetype chunk = qsizetype(data[0] % 32) + 1;
    const QString text = Ansi::decode(QByteArrayView(data + 1, qsizetype(size - 1)));
    if (simulate) {
        for (const QString &line : text.split(u'\r'))
            IO::SimHandleCommand(line);
    } else {
        for (qsizetype at = 0; at < text.size(); at += chunk)
            IO::ParseReceived(text.mid(at, chunk));
    }
    checkInvariants();
    // The next input starts from nothing, so that this one frees all it allocated (see
    // MvFuzz::forgetInput) but for the same fresh state it found.
    startInput();
    return 0;
}
