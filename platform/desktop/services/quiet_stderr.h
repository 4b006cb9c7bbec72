#pragma once

namespace platform {

// Standard error goes nowhere while this lives. The sound libraries under SDL print their own
// complaints about a missing device there; the caller logs the one line that matters. Only for
// start-up, while no other thread writes.
class QuietStandardError {
public:
    QuietStandardError();
    ~QuietStandardError();
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int m_Saved;
};

}  // namespace platform
