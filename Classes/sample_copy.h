#pragma once

#include <string>

// Copies the packaged file `name` into `folder` (ending in "/") under the same name. The copy is
// written beside the target and renamed over it only once it is complete, so a failure (no such
// packaged file, a folder that cannot be written, a full disk) leaves no broken file; it shows
// the message box "Saving default scene failed!" and returns false.
bool CopyPackagedFile(const std::string& name, const std::string& folder);
