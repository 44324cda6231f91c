// EDID blocks (command 0xB8) from a device against the transfer bookkeeping and the view.  Input:
// records of [length][data]: the data of one 0xB8 frame handed to the reply dispatcher of an 8 × 8
// matrix; a length of 0xFF is a block the link gave up on instead, for the port and read/write
// flag of the next byte (bit 7: read).  An independent count checks every verdict: a read is good
// only when all 16 blocks arrived whole since its block 0 and their bytes sum to 0 modulo 256; a
// write only when all 16 were acknowledged whole.  The view never grows past 16 lines and a line.
#include "matrix/reply_dispatcher.h"

#include "switcher/device/command_set.h"
#include "switcher/device/matrix_state.h"
#include "switcher/device/port_tables.h"
#include "switcher/files/edid_file.h"
#include "switcher/link/frame_codec.h"
#include "switcher/pages/edid_transfer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

/// What a side has seen since its block 0 (or its last verdict).
struct Oracle {
    std::array<bool, 16> whole{};
    unsigned sum = 0;

    bool expect(int offset, const QByteArray &data, bool read) {
        const int block = (offset & 0xFF) / 16;
        if (block == 0) {
            whole.fill(false);
            sum = 0;
        }
        if (data.size() >= 16)
            whole[std::size_t(block)] = true;
        for (qsizetype i = 0; i < std::min<qsizetype>(16, data.size()); ++i)
            sum += std::uint8_t(data.at(i));
        bool all = true;
        for (bool w : whole)
            all = all && w;
        const bool good = all && (!read || sum % 256 == 0);
        if (block == 15) { // the verdict ends the transfer: the next one starts empty
            whole.fill(false);
            sum = 0;
        }
        return good;
    }
};

struct Program {
    MatrixState state;
    PortTables tables;
    CommandSet commands{state, tables};
    ReplyDispatcher dispatcher{state, tables, commands};
    EdidTransfer transfer;
    Oracle readOracle;
    Oracle writeOracle;
    QString view;

    Program() {
        tables.gi_InputNum = tables.gi_OutputNum = 8;
        tables.AllocPortTables();
        commands.setQueue([](const DeviceCommand &) { return true; });
        dispatcher.setWait([](int, std::function<void()> done) { done(); });
        EdidPageHooks &h = dispatcher.hooks.edidPage;
        h.ReportEdidReadResult = [this](int port, int offset, const QByteArray &data, bool) {
            readBlock(port, offset, data);
        };
        h.ReportEdidWriteResult = [this](int port, int offset, const QByteArray &data, bool) {
            writeBlock(port, offset, data);
        };
        h.ClearBusyFlags = [this] { transfer.readBusy = transfer.writeBusy = false; };
    }

    void readBlock(int port, int offset, const QByteArray &data) {
        check(port >= 0 && port < 8);
        const int block = EdidBlockOf(offset);
        check(block >= 0 && block < 16);
        view = AppendEdidViewLine(view, data, block == 0);
        check(view.size() <= kEdidViewKeptChars + 2 + 47);
        const bool good = readOracle.expect(offset, data, true);
        const EdidTransfer::Verdict verdict = transfer.readBlock(offset, data);
        check(transfer.readMask() <= EdidTransfer::kAllBlocks);
        if (block < 15) {
            check(verdict == EdidTransfer::Verdict::Running);
            return;
        }
        check((verdict == EdidTransfer::Verdict::Good) == good);
        if (good)
            check(EdidFile::ParseEdidText(view).size() == EdidFile::kEdidSize);
        transfer.finishRead();
    }

    void writeBlock(int port, int offset, const QByteArray &data) {
        check(port >= 0 && port < 8);
        const bool good = writeOracle.expect(offset, data, false);
        const EdidTransfer::Verdict verdict = transfer.writeBlock(offset, data);
        if (EdidBlockOf(offset) < 15) {
            check(verdict == EdidTransfer::Verdict::Running);
            return;
        }
        check((verdict == EdidTransfer::Verdict::Good) == good);
        transfer.finishWrite();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    Program program;
    std::size_t i = 0;
    while (i < size) {
        const std::uint8_t length = data[i++];
        if (length == 0xFF) {
            if (i >= size)
                break;
            const std::uint8_t which = data[i++];
            const int port = which & 0x07;
            if (which & 0x80)
                program.readBlock(port, EdidTransfer::kFailedOffset, {});
            else
                program.writeBlock(port, EdidTransfer::kFailedOffset, {});
            continue;
        }
        const std::size_t n = std::min<std::size_t>(length, size - i);
        const QByteArray bytes(reinterpret_cast<const char *>(data + i), qsizetype(n));
        i += n;
        program.dispatcher.DispatchReply(BuildFrame(0xB8, bytes));
    }
    return 0;
}
