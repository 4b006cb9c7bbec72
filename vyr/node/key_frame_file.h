#pragma once

#include <string>
#include <vector>

#include "vyr/io/reader.h"
#include "vyr/io/writer.h"
#include "vyr/node/key_frame_list.h"

namespace vyr {

class CVYRNode;
class SoundPool;

// The key-frame list record of the node record (tag 49): {49, size}, int32 n, n key records.
// Nothing is written for an empty list.
bool WriteKeyFrameListRecord(io::Writer& writer, const KeyFrameList& keys);
// Its payload: the keys are added to the list in time order. False when the payload is damaged;
// the list is then as it was.
bool ReadKeyFrameListRecord(io::Reader& reader, KeyFrameList& keys);
// The payload of the older record (tag 27): int32 k, then k 56-byte keys. They replace the list.
bool ReadOldKeyFrameListRecord(io::Reader& reader, KeyFrameList& keys);

// A key-frame list file: the header word, the key-frame list record, the end record. The target
// is replaced only when everything was written; false, with the message handed to the context's
// error output, otherwise.
bool SaveKeyFrameListFile(const std::string& path, const KeyFrameList& keys);
// The keys of a key-frame list file, in stored order, from the stream at its start; false, keys
// untouched, when it is damaged.
bool ReadKeyFrameListFile(io::Reader& reader, std::vector<CKeyFrame>& keys);
// Adds the file's keys to the list and registers their sounds for owner (sounds may be null).
// False, with the list as it was, for a file that cannot be opened, is not a regular file or is
// damaged.
bool LoadKeyFrameListFile(const std::string& path, KeyFrameList& keys, SoundPool* sounds,
                          CVYRNode* owner);

}  // namespace vyr
