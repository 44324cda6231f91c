// Datagrams heard on the network module's port: the reply parser, the gate that decides which
// replies are taken, and the found-device row a search reply becomes.  A row's web address may hold
// nothing but "http://" and a dotted address; a row added twice is listed once.
#include "switcher/network/found_device_list.h"
#include "switcher/network/ipv4_text.h"
#include "switcher/network/module_link.h"
#include "switcher/network/module_protocol.h"

#include <cstdint>
#include <cstdlib>

using namespace ModuleProtocol;

namespace {

void CheckRow(const FoundDeviceRow &row) {
    FoundDeviceList list;
    if (list.AddDeviceListRows(row) != 0 || list.AddDeviceListRows(row) != 0 || list.count() != 1)
        std::abort();
    if (ParseMacText(row.mac) != ParseMacText(QString(row.mac).remove(QLatin1Char(' '))))
        std::abort();
    const std::optional<QString> web = BuildDeviceWebAddress(row);
    if (web && (!web->startsWith(QLatin1String("http://")) || !ParseIpv4Text(web->mid(7))))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray datagram(reinterpret_cast<const char *>(data), qsizetype(size));
    const Reply reply = ParseReply(datagram);
    switch (reply.kind) {
    case Reply::Kind::Status:
        // A status counts only while a request of its operation awaits it.
        if (size != 4 || AdmitModuleReply(reply, std::nullopt, false, false) ||
            !AdmitModuleReply(reply, CommandTarget{reply.status.operation, {}}, true, false))
            std::abort();
        break;
    case Reply::Kind::Search:
        if (size != 36 || !SearchChecksumHolds(datagram) || reply.search.name.size() > 16)
            std::abort();
        CheckRow(SearchReplyRow(reply.search));
        break;
    case Reply::Kind::Settings:
        if (reply.settings.module.toByteArray() != datagram.left(ModuleRecord::kSize))
            std::abort();
        break;
    case Reply::Kind::Dropped:
        if (AdmitModuleReply(reply, CommandTarget{ReadConfig, {}}, true, true))
            std::abort();
        break;
    }
    // Any text as a row's address: only a valid dotted address makes a web address.
    CheckRow({QString(), QString::fromLatin1(datagram), QString::fromLatin1(datagram), QString()});
    return 0;
}
