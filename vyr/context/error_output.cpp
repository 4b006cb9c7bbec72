#include <string>

#include "vyr/context/context.h"
#include "vyr/util/log.h"

namespace vyr {

namespace {
// The messages end with a newline of their own; the log adds one.
std::string WithoutNewline(std::string message) {
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) {
        message.pop_back();
    }
    return message;
}
}  // namespace

void CVYR::OutputErrMsg(std::string message) {
    // A file can cause the same refusal for every one of its nodes: each message is logged once,
    // and both the set of seen messages and the report are bounded.
    if (m_ErrSeen.count(message) != 0) {
        return;
    }
    if (m_ErrSeen.size() >= kMaxDistinctErrors) {
        ++m_ErrDropped;
        return;
    }
    VYR_LOG_ERR("%s", WithoutNewline(message).c_str());
    if (m_ErrList.size() < kMaxReportedErrors) {
        m_ErrList.push_back(message);
    } else {
        ++m_ErrDropped;
    }
    m_ErrSeen.insert(std::move(message));
}

void CVYR::ReportErrors() const {
    VYR_LOG("\n============== VYR INFORMATION ================\n");
    if (m_ErrList.empty()) {
        VYR_LOG("VYR: No Error.\n");
    } else {
        for (const std::string& message : m_ErrList) {
            VYR_LOG("%s", message.c_str());
        }
        if (m_ErrDropped > 0) {
            VYR_LOG("VYR: %zu more messages not listed.\n", m_ErrDropped);
        }
    }
    VYR_LOG("\n===============================================\n");
}

void VYR_OutputErrMsg(std::string message) {
    if (gpVYR != nullptr) {
        gpVYR->OutputErrMsg(std::move(message));
    } else {
        VYR_LOG_ERR("%s", WithoutNewline(std::move(message)).c_str());
    }
}

}  // namespace vyr
