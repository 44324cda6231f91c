#include "testkit/user_file_rights.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The capabilities by which the administrator writes and searches where the bits say no.
constexpr unsigned kOverridingBits = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

// The raw calls change the calling thread alone, where a library's would change every thread.
bool capabilities(__user_cap_data_struct (&data)[_LINUX_CAPABILITY_U32S_3]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, data) == 0;
}

bool setCapabilities(__user_cap_data_struct (&data)[_LINUX_CAPABILITY_U32S_3]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capset, &header, data) == 0;
}

} // namespace

UserFileRights::UserFileRights() {
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (!capabilities(data))
        return;
    m_dropped = data[0].effective & kOverridingBits;
    data[0].effective &= ~kOverridingBits;
    m_binding = m_dropped == 0 || setCapabilities(data);
    if (!m_binding)
        m_dropped = 0;
}

UserFileRights::~UserFileRights() {
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (m_dropped == 0 || !capabilities(data))
        return;
    data[0].effective |= m_dropped;
    setCapabilities(data);
}
