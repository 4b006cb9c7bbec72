/*
 * Points the standard error descriptor at the null device and keeps a duplicate of the old target,
 * which the destructor puts back.
 */
#include "platform/desktop/services/quiet_stderr.h"

#include <fcntl.h>
#include <unistd.h>

namespace platform {

QuietStandardError::QuietStandardError() : m_Saved(::dup(STDERR_FILENO)) {
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (m_Saved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
}

QuietStandardError::~QuietStandardError() {
    if (m_Saved < 0) return;
    ::dup2(m_Saved, STDERR_FILENO);
    ::close(m_Saved);
}

}  // namespace platform
