// The extender's reply parser: received characters, cut into receive events of a size the first
// byte chooses, are built into lines and filed in the parameter table.
#include "extender/io.h"

#include "platform/ansi_codepage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    static bool tableBuilt = [] {
        IO::BuildParameterTable();
        return true;
    }();
    (void)tableBuilt;

    const size_t chunk = size_t(data[0] % 32) + 1;
    const QString text = Ansi::decode(QByteArrayView(data + 1, qsizetype(size - 1)));
    for (qsizetype at = 0; at < text.size(); at += qsizetype(chunk))
        IO::ReceiveText(text.mid(at, qsizetype(chunk)));

    const IO::State &s = IO::state();
    if (s.gRecvBuffer.size() > IO::kMaxPendingCharacters || s.gRecvBuffer.contains(u'\r') ||
        s.gParamReceived.size() != IO::kParameterRows + 1)
        std::abort();
    return 0;
}
