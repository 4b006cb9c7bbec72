#include "Classes/sample_copy.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "platform/services/assets.h"
#include "platform/services/message_box.h"
#include "vyr/io/file.h"
#include "vyr/util/log.h"

bool CopyPackagedFile(const std::string& name, const std::string& folder) {
    const std::optional<std::vector<unsigned char>> bytes = platform::GetAssets().Read(name);
    vyr::io::ReplacingFile out;
    // An empty copy would only be deleted by the next folder scan: a missing sample is a failure.
    const bool copied = bytes && !bytes->empty() && out.Open(folder + name) &&
                        std::fwrite(bytes->data(), 1, bytes->size(), out.File()) == bytes->size() &&
                        out.Commit();
    if (!copied) {
        vyr::VYR_LOG("Saving %s to %s failed", name.c_str(), folder.c_str());
        platform::ShowMessageBox("Saving default scene failed!", "Orbelviewer");
    }
    return copied;
}
