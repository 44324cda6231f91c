#pragma once
// A firmware file as the device takes it: blocks of 128 bytes in command 0xFE, each with a six-byte
// header (target board, card, block count, block number), each answered by an echo of its header;
// and the progress the echoes make.  Plain code, any thread.
#include "switcher/link/expected_reply.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

namespace Firmware {

inline constexpr std::uint8_t kCmdFirmwareBlock = 0xFE;
inline constexpr int kBlockSize = 128;
inline constexpr int kHeaderSize = 6;
/// The block count travels in 16 bits.
inline constexpr int kMaxBlocks = 0xFFFF;
inline constexpr int kEchoTimeoutMs = 2000;
inline constexpr int kCardAll = 255;

/// Target boards of the "Program" list.
enum Target { MainBoard = 0, KeyBoard = 1, OutputBoard = 2, InputBoard = 3 };

/// Blocks of a file: size / 128 rounded up.
qint64 BlockCount(qint64 fileSize);
/// Whether the block count of a file fits its 16 bits.
bool FitsBlockCount(qint64 fileSize);

/// The card byte: for output and input boards 2 × card when card is below half the ports of that
/// side, else 255 (all cards); 0 for the main and key boards.
std::uint8_t CardByte(int target, int card, int outputs, int inputs);

struct BlockHeader {
    std::uint8_t target = 0;
    std::uint8_t card = 0;
    int total = 0;  ///< blocks in all, at most kMaxBlocks
    int number = 0; ///< from 0
};

/// The frame of one block (header and 1 to 128 bytes).
QByteArray BlockFrame(const BlockHeader &header, const QByteArray &bytes);
/// What a block awaits: the echo of its header ("{{", 0xFE, 6, the six header bytes), a frame of
/// 13 bytes; 2000 ms, one attempt, the rest of the transfer dropped when it does not come.
/// headerSize: a program whose blocks carry a longer header awaits the echo of that header.
ExpectedReply BlockReply(const QByteArray &frame, int headerSize = kHeaderSize);

/// The progress of a transfer: each echo counts 128 bytes of the file, in percent.
class Progress {
  public:
    void start(qint64 fileSize);
    /// One echo; returns the percent to show (the integer part, at most 100).
    int step();
    int percent() const { return m_percent; }

  private:
    qint64 m_size = 0;
    float m_progress = 0;
    int m_percent = 0;
};

/// What a page keeps of a transfer: the busy flag, from the first queued block to the last echo (or
/// the transfer dropped), the blocks queued and echoed, and the progress.
struct UploadRun {
    bool &busy;
    int &queued;
    int &echoed;
    Progress &progress;
};

/// One echoed block: the progress steps, and the echo of the last block queued ends the
/// transfer.  Returns the percent to show.
int EchoBlock(UploadRun run);

/// What "Program" needs of its page: whether the serial link is open, the page's box (its text and
/// whether it tells an error), the language's texts, the progress bar, and how one block goes out
/// (its number, the count of all, its bytes; false when the link refuses it).
struct ProgramSteps {
    std::function<bool()> serialOpen;
    std::function<void(const QString &text, bool error)> box;
    std::function<QString(const char *key)> text;
    std::function<void(int percent)> showProgress;
    std::function<bool(int number, int total, const QByteArray &bytes)> sendBlock;
};

/// "Program": refuses while the serial link is closed, while a transfer runs, or without a file;
/// otherwise reads the file and queues every block of it.  The busy flag is cleared again, and the
/// file closed, when the file cannot be opened, holds more blocks than the count can say ("Invalid
/// Firmware!"), is empty, or a block cannot be queued.
void ProgramFirmware(const QString &path, UploadRun run, const ProgramSteps &steps);

} // namespace Firmware
