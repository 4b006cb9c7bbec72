#pragma once

namespace platform {

// SIGINT and SIGTERM ask the host to end cleanly instead of killing it. Installs the handlers
// once; the flag is cleared by ClearTermination.
void CatchTermination();
bool TerminationRequested();
void ClearTermination();

}  // namespace platform
