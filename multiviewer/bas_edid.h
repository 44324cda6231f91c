#pragma once
// Module basEDID: the one EDID image the EDID manager works on, the EDID file format of the
// multiviewer, the hexadecimal dump of the image and the decode of the few facts the manager
// shows (is it an EDID, its revision, the native mode of the first detailed timing, the
// monitor name).
//
// The decode reads the base block of a VESA Enhanced EDID (structure version 1) where the
// standard puts its fields; it tests no checksum and looks at no extension block.
//
// EDID file: raw bytes without header, exactly 128 bytes (base block only) or 256 bytes (base
// block and one extension block); every other length is refused.  A file is always written with
// the whole 256-byte image.  Only the user-interface thread calls these functions.
#include <QString>
#include <QtGlobal>

#include <array>

namespace basEDID {

inline constexpr qint32 kImageSize = 256;
inline constexpr qint32 kBlockSize = 128;

// Results of ReadFile.
inline constexpr qint32 kReadFull = 0;      // a 256-byte file was read
inline constexpr qint32 kReadShort = 1;     // a 128-byte file was read, bytes 128..255 set to 0
inline constexpr qint32 kReadBadLength = 2; // no file, or a length other than 128 or 256
inline constexpr qint32 kReadFailed = 3;    // the file could not be opened or read

// Results of Parse.
inline constexpr qint32 kParseRecognised = 0;
inline constexpr qint32 kParseNotRecognised = 1;

/// Module state: the image and the values of the last decode.
struct State {
    std::array<quint8, kImageSize> gEDIDData{}; // base block, then the first extension or zeros
    qint32 gEDIDRevision = 0;                   // byte 19 of the last image that passed the version test
    QString gEDIDNativeMode;                    // "1920x1080/60"; empty without a preferred timing
    QString gEDIDMonitorName;                   // text of the monitor-name descriptor, or empty
    qint32 gEDIDPixelClock = 0;                 // of the last decoded detailed timing, in 10 kHz
    qint32 gEDIDHActive = 0;
    qint32 gEDIDHBlank = 0;
    qint32 gEDIDVActive = 0;
    qint32 gEDIDVBlank = 0;
    qint32 gEDIDHTotal = 0;      // H active + H blanking
    qint32 gEDIDRefresh = 0;     // vertical refresh in Hz, rounded half to even
    qint32 gEDIDBlockOffset = 0; // offset of the 18-byte block being decoded
};
State &state();
/// An all-zero image and no decoded values, as at program start.
void ResetState();

/// Loads an EDID file into the image; one of the kRead results.  The image changes only when
/// the whole file was read (results 0 and 1); after result 3 FileAPI's gLastError holds the
/// error code.
qint32 ReadFile(const QString &path);

/// The image from a file's bytes, as ReadFile takes them: kReadFull, kReadShort or kReadBadLength
/// (the image unchanged).
qint32 TakeFileBytes(const QByteArray &bytes);

/// Creates or replaces the file with the 256 bytes of the image, atomically: a failure leaves an
/// older file as it was.  Returns 0 or the Win32 error code (also in FileAPI's gLastError).
qint32 WriteFile(const QString &path);

/// The image as 16 lines of 16 upper-case hexadecimal byte values separated by one blank, each
/// line ended by CR LF (784 characters).
QString HexDump();

/// Decodes the image; kParseRecognised when it is an EDID of structure version 1 (revision,
/// native mode and monitor name then hold the results), else kParseNotRecognised.
qint32 Parse();

/// Decodes the detailed timing descriptor at the offset into the timing values and the refresh.
void ParseDetailedTiming(qint32 offset);

/// Takes the monitor name from the 18-byte block at the offset when it is a monitor-name
/// display descriptor.
void ParseDescriptor(qint32 offset);

/// count image bytes from start, each one character of the ANSI code page (Windows-1251).
QString BytesToText(qint32 start, qint32 count);

/// The image byte at gEDIDBlockOffset + index; 0 for a position outside the image.
qint32 DescriptorByte(qint32 index);

} // namespace basEDID
