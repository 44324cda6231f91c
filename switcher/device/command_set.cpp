/*
 * Turns each request for a device action into frames and hands them to the plugged-in queue. A
 * sender lets a builder of the Commands namespace make the frame, then passes it through queue or
 * queueAll; the result tells whether the frame was accepted for sending, not whether the device
 * obeyed. Device state and port tables are only read here, at the moment of the call, so a frame
 * already queued does not follow a later change of them. Port format and port type need more than
 * one step: the value may be translated for the output's board, and a write may be followed by a
 * read back.
 */
#include "switcher/device/command_set.h"

#include "switcher/device/matrix_state.h"
#include "switcher/device/port_commands.h"
#include "switcher/device/port_tables.h"

#include <algorithm>

using namespace Commands;

namespace {

// Board models that cannot report the value a type write changed, so no read back follows it.
constexpr std::array kInputsWithoutTypeReadBack{3, 5, 6, 7, 8};
// Compared with the board model of the output record. A port without a record counts as model 0,
// which is in neither list, so its read back is still sent.
constexpr std::array kOutputsWithoutFormatReadBack{3, 7, 8, 10, 11, 12, 14, 15};

template <std::size_t N> bool IsOneOf(int value, const std::array<int, N> &values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

} // namespace

// The order of the tests matters: a command its builder refused stops at isValid, and an unset
// queue stops before the call, because calling an empty std::function throws
// std::bad_function_call. The queue's own answer is passed on unchanged.
bool CommandSet::queue(const DeviceCommand &command) const {
    return command.isValid() && m_queue && m_queue(command);
}

// Frames queued before the first refused one stay queued, so false can mean that part of a
// sequence goes out. An empty list gives true, so where a builder refuses by returning an empty
// list, the sender has to test the argument itself, as SendEdidWrite does.
bool CommandSet::queueAll(const DeviceCommands &commands) const {
    return std::all_of(commands.begin(), commands.end(), [this](const DeviceCommand &c) { return queue(c); });
}

// largeMatrix must be the connected device's own value by now (see sizeKnown in MatrixState): it
// decides whether the output travels as a number or as a bit mask.
bool CommandSet::SendRoute(int output, int input) {
    return queue(Route(output, input, m_state.largeMatrix, m_state.gb_AudioControl));
}

// The bytes go on as they are, so they must already begin with the form byte that MultiRoutePairs
// puts in front of its pairs.
bool CommandSet::SendMultiRoute(const QByteArray &pairs) {
    return queue(MultiRoute(pairs));
}

bool CommandSet::SendLcmText(const QByteArray &data) {
    return queue(LcmText(data));
}

bool CommandSet::SendChainSetting(bool read, std::uint8_t a, std::uint8_t b) {
    return queue(ChainSetting(read, a, b));
}

// The Commands:: prefix is needed wherever sender and builder share a name: inside a member
// function the plain name finds the member first and hides the builder that the using directive
// brings in.
bool CommandSet::RequestBoardVersion(std::uint8_t boardType, std::uint8_t index) {
    return queue(Commands::RequestBoardVersion(boardType, index));
}

bool CommandSet::RequestModuleSettings() {
    return queue(Commands::RequestModuleSettings());
}

bool CommandSet::SendModuleAtCommand(const QByteArray &text) {
    return queue(ModuleAtCommand(text));
}

bool CommandSet::RequestPortOptionBits() {
    return queue(BuildPortOptionBitsRequest());
}

bool CommandSet::RequestInputSelectMask() {
    return queue(BuildInputSelectMaskRequest());
}

bool CommandSet::SendPortOptionMask(const std::array<std::uint8_t, 10> &mask) {
    return queue(PortOptionMask(mask));
}

bool CommandSet::SendCmdBE(std::uint8_t value) {
    return queue(CmdBE(value));
}

bool CommandSet::SendCmdD7(int kind, std::uint8_t value) {
    return queue(CmdD7(kind, value));
}

bool CommandSet::QueryPortOption(std::uint8_t port) {
    return queue(Commands::QueryPortOption(port));
}

bool CommandSet::SetPortOption5(std::uint8_t port, std::uint8_t on) {
    return queue(Commands::SetPortOption5(port, on));
}

bool CommandSet::SetPortOption3(std::uint8_t port, std::uint8_t on) {
    return queue(Commands::SetPortOption3(port, on));
}

bool CommandSet::SendInputBind(int on) {
    return queue(InputBind(on));
}

bool CommandSet::SendReportUpward(int on) {
    return queue(ReportUpward(on));
}

bool CommandSet::SendIrControl(int on) {
    return queue(IrControl(on));
}

bool CommandSet::SendNPlusOneBind(int on) {
    return queue(NPlusOneBind(on));
}

bool CommandSet::SendPortFormat(
    std::uint8_t port, bool read, bool input, bool alternate, std::uint8_t value) {
    // The port is looked up as an output number even for an input, which changes nothing there,
    // since only plain output writes are translated. On an output with board type 6 and model 6,
    // value 4 goes out as 5; without an output record the value goes out as given.
    if (const OutputPortRecord *out = m_tables.output(port))
        value = TranslatePortFormatValue(value, read, input, alternate, out->boardType, out->boardModel);
    return queue(PortFormat(port, read, input, alternate, value));
}

bool CommandSet::SendCmdC4(std::uint8_t port, bool read, std::uint8_t value) {
    return queue(CmdC4(port, read, value));
}

bool CommandSet::SendCmdB5(std::uint8_t port, bool read, bool input, std::uint8_t value) {
    return queue(CmdB5(port, read, input, value));
}

bool CommandSet::SendEdidMode(bool read, std::uint8_t port, std::uint8_t value) {
    return queue(EdidMode(read, port, value));
}

bool CommandSet::SendPortType(
    std::uint8_t port, bool read, bool input, bool alternate, int value, bool readBack) {
    const bool sent = queue(PortType(port, read, input, alternate, value));
    // A refused write is not read back. The nested read below passes read as true and readBack as
    // false, so it ends here and cannot start another.
    if (!sent || read || !readBack)
        return sent;
    // Only an input with the alternate flag has its type read back; the other combinations read
    // the format.
    if (input && alternate) {
        const InputPortRecord *in = m_tables.input(port);
        if (!IsOneOf(in ? in->boardModel : 0, kInputsWithoutTypeReadBack))
            SendPortType(port, true, input, alternate, 0, false);
    } else {
        // The format read back is decided by the board of the output with the same number.
        const OutputPortRecord *out = m_tables.output(port);
        if (!IsOneOf(out ? out->boardModel : 0, kOutputsWithoutFormatReadBack))
            SendPortFormat(port, true, input, alternate, 0);
    }
    return sent;
}

bool CommandSet::SendTerminalType(std::uint8_t port, bool read, std::uint8_t value) {
    return queue(TerminalType(port, read, value));
}

// Beyond the test for 0, awaited has no effect: its value does not go into the frame.
bool CommandSet::QueryOutputStatus(std::uint8_t port, int awaited, bool input, bool alternate) {
    if (awaited == 0)
        return false;
    // Either model flag selects the longer request and the longer answer that goes with it.
    const bool smallModel = m_state.gb_Matrix4x4 || m_state.gbWallModel8x8;
    return queue(Commands::QueryOutputStatus(port, input, alternate, smallModel));
}

// A value of -1 does not travel as a number: the builder turns it into a query with a zero data
// byte. The same holds for SendOutputPicture.
bool CommandSet::SendInputPicture(std::uint8_t port, bool read, bool input, int parameter, int value) {
    return queue(InputPicture(port, read, input, parameter, value));
}

bool CommandSet::SendOutputPicture(std::uint8_t port, bool read, bool input, int parameter, int value) {
    return queue(OutputPicture(port, read, input, parameter, value));
}

bool CommandSet::SendOutputPictureStep(
    std::uint8_t port, bool read, bool input, int parameter, int direction) {
    return queue(OutputPictureStep(port, read, input, parameter, direction));
}

bool CommandSet::SendEdidRead(std::uint8_t output) {
    return queueAll(EdidRead(output));
}

// The size test must stay in front: for a wrong size EdidWrite returns an empty list, which
// queueAll would report as success. With the right size but no input selected, nothing is queued
// and the result is true.
bool CommandSet::SendEdidWrite(const QByteArray &edid, const QList<std::uint8_t> &selectedInputs) {
    return edid.size() == kEdidSize && queueAll(EdidWrite(edid, selectedInputs));
}

bool CommandSet::SendCecCommandA(int /*ignored*/, std::uint8_t b, std::uint8_t port) {
    return queue(CecCommandA(b, port));
}

// Switching on from the output side takes two frames; if the first is refused, the second is not
// tried.
bool CommandSet::SendCecCommandB(bool inputSide, bool on, std::uint8_t b, std::uint8_t port) {
    return queueAll(CecCommandB(inputSide, on, b, port));
}

bool CommandSet::SendCecCommandC(bool up, std::uint8_t b, std::uint8_t port) {
    return queue(CecCommandC(up, b, port));
}

bool CommandSet::SendCecAutoPower(bool on) {
    return queue(CecAutoPower(on));
}

bool CommandSet::SendOsdBkTransparent(std::uint8_t port, std::uint8_t on) {
    return queue(OsdBkTransparent(port, on));
}

bool CommandSet::SendOsdPosition(std::uint8_t port, bool absolute, int place, int x, int y) {
    return queue(OsdPosition(port, absolute, place, x, y));
}

bool CommandSet::SendOsdFont(std::uint8_t port, std::uint8_t font, std::uint8_t size) {
    return queue(OsdFont(port, font, size));
}

bool CommandSet::SendOsdColour(std::uint8_t port, std::uint8_t selector, std::uint32_t colour) {
    return queue(OsdColour(port, selector, colour));
}

// The read form uses only header.port; data and the other header fields are ignored.
bool CommandSet::SendOsdConfig(const OsdConfigHeader &header, bool read, const QByteArray &data) {
    return read ? queue(OsdConfigRead(header.port)) : queueAll(OsdConfig(header, data));
}

bool CommandSet::SendOsdLine(
    std::uint8_t port, int mode, std::uint8_t b2, std::uint8_t b3, const QByteArray &text) {
    // The busy count is sampled when the line is built, so a line already queued keeps its form
    // when the count later reaches 0.
    return queue(OsdLine(port, mode, b2, b3, text, m_state.gi_OsdBusyTicks != 0));
}

bool CommandSet::SendOsdAlpha(std::uint8_t port, std::uint8_t alpha) {
    return queue(OsdAlpha(port, alpha));
}

bool CommandSet::SendOsdDisplay(std::uint8_t port, bool inputSide, std::uint8_t on) {
    return queue(OsdDisplay(port, inputSide, on));
}

bool CommandSet::SendOsdModeStore(std::uint8_t target, bool recall, std::uint8_t mode) {
    return queue(OsdModeStore(target, recall, mode));
}

bool CommandSet::SendOsdSize(std::uint8_t port, std::uint8_t width, std::uint8_t height) {
    return queue(OsdSize(port, width, height));
}

bool CommandSet::SendOsdGlyph(bool read,
                              std::uint8_t port,
                              std::uint8_t glyph,
                              const std::array<std::uint8_t, kOsdGlyphBytes> &bytes) {
    return queue(OsdGlyph(read, port, glyph, bytes));
}

bool CommandSet::RequestOsdSettings(std::uint8_t port) {
    return queueAll(Commands::RequestOsdSettings(port));
}

bool CommandSet::SendSplice(
    std::uint8_t output, std::uint8_t rows, std::uint8_t columns, std::uint8_t row, std::uint8_t column) {
    return queue(Splice(output, rows, columns, row, column));
}

bool CommandSet::SendSpliceExt(std::uint8_t output, const std::array<std::uint8_t, 10> &values, int length) {
    return queue(SpliceExt(output, values, length));
}

bool CommandSet::SendBezel(
    std::uint8_t output, std::uint8_t left, std::uint8_t right, std::uint8_t top, std::uint8_t bottom) {
    return queue(Bezel(output, left, right, top, bottom));
}

bool CommandSet::SendSyncLock(std::uint8_t output, bool flag, std::uint8_t value) {
    return queue(SyncLock(output, flag, value));
}

// The length is not tested here; a refusal by the builder comes back as an invalid command, which
// queue turns into false.
bool CommandSet::SendWallConfig(const QByteArray &data) {
    return queue(WallConfig(data));
}

bool CommandSet::SaveScenarioOnDevice(std::uint8_t n) {
    return queue(Commands::SaveScenarioOnDevice(n));
}

bool CommandSet::LoadScenarioOnDevice(std::uint8_t n) {
    return queue(Commands::LoadScenarioOnDevice(n));
}

bool CommandSet::RequestScenarioList() {
    return queue(Commands::RequestScenarioList());
}

bool CommandSet::SendMirror(std::uint8_t port, bool read, bool input, bool alternate, std::uint8_t value) {
    return queue(Mirror(port, read, input, alternate, value));
}

bool CommandSet::SendTestPattern(
    std::uint8_t port, bool read, bool input, bool alternate, std::uint8_t value) {
    return queue(TestPattern(port, read, input, alternate, value));
}
