/*
 * Keeps a table of sound files, counted by file name, and moves their contents between the pool
 * section and disk. Load copies the stored sounds to new files in the temp folder, and
 * RegisterFile then hands such a path to descriptions with the same name. Save reads the files
 * back from their paths. A path equal to its name marks a file the pool did not create, which
 * Reset and Truncate leave on disk. SetTempFolder must come before Load, whose paths start with
 * that folder.
 */
#include "vyr/context/sound_pool.h"

#include <cctype>
#include <cstdio>
#include <limits>
#include <optional>
#include <utility>

#include "vyr/context/id_allocator.h"
#include "vyr/context/record_tags.h"
#include "vyr/context/texture_temp_file.h"
#include "vyr/io/file.h"
#include "vyr/io/records.h"
#include "vyr/util/file_name.h"
#include "vyr/util/log.h"

namespace vyr {

namespace {

// Limit passed to ReadWholeFile when saving: 2^28 = 268435456 bytes, which fits the 32-bit length
// stored before the data.
constexpr uint64_t kMaxSoundFileBytes = uint64_t{1} << 28;
constexpr size_t kMinEntryBytes = sizeof(uint16_t) + sizeof(uint32_t);

// A stored name's extension goes into a path: only its letters and digits are kept.
std::string SafeExtension(const std::string& fileName) {
    std::string extension;
    for (const char c : VYR_GetFileExt(fileName)) {
        // isalnum is undefined for most negative values, so the char is cast first.
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) extension += c;
    }
    return extension;
}

// Creates a file that must not exist yet and writes the bytes; false, leaving no file, when
// that fails.
bool WriteNewFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // The x mode makes fopen fail on an existing file, so nothing is overwritten.
    io::UniqueFile file(std::fopen(path.c_str(), "wbx"));
    if (file == nullptr) return false;
    io::Writer writer(file.get());
    writer.Write(bytes.data(), bytes.size());
    if (writer.Ok() && io::FinishWriting(file)) return true;
    file.reset();
    std::remove(path.c_str());
    return false;
}

}  // namespace

SoundPool::SoundPool() : m_Random(std::random_device{}()) {}

void SoundPool::SetTempFolder(std::string folder, int32_t instanceIdx) {
    m_TempFolder = std::move(folder);
    m_InstanceIdx = instanceIdx;
}

bool SoundPool::RegisterFile(SOUND_DESC& desc) {
    for (SOUND_FILE& file : m_Files) {
        if (file.FileName == desc.FileName) {
            ++file.RefCount;
            desc.Path = file.Path;
            return true;
        }
    }
    desc.Path = desc.FileName;
    m_Files.push_back({desc.FileName, desc.FileName, 1});
    return true;
}

bool SoundPool::RemoveFile(const SOUND_DESC& desc) {
    for (SOUND_FILE& file : m_Files) {
        if (file.FileName == desc.FileName) {
            // At zero the entry stays: Save skips it, its temporary copy remains on disk, and a
            // later RegisterFile can raise the count again.
            if (file.RefCount > 0) --file.RefCount;
            return true;
        }
    }
    return false;
}

void SoundPool::Reset(const char* deleteFailedMessage) {
    m_Objects.clear();
    for (const SOUND_FILE& file : m_Files) {
        if (file.Path.empty() || file.Path == file.FileName) continue;
        if (std::remove(file.Path.c_str()) != 0) VYR_LOG("%s", deleteFailedMessage);
    }
    m_Files.clear();
    m_SoundTempSerial = 0;
}

// Drops the entries from index count on: 3 of 5 removes indexes 3 and 4. A count at or past the
// end changes nothing.
void SoundPool::Truncate(size_t count) {
    for (size_t index = count; index < m_Files.size(); ++index) {
        const SOUND_FILE& file = m_Files[index];
        if (file.Path.empty() || file.Path == file.FileName) continue;
        if (std::remove(file.Path.c_str()) != 0) {
            VYR_LOG(
                "VYR ErrMsg: CVYR->LoadSceneGraphFile() => Delete sound temporary file failed.");
        }
    }
    if (count < m_Files.size()) m_Files.resize(count);
}

std::string SoundPool::MakeTempPath(const std::string& fileName) {
    const std::optional<int32_t> taken =
        VYR_TakeID(m_SoundTempSerial, IDKind::SoundCopy, "CVYR->LoadSoundPool()");
    if (!taken) return {};  // the copy is not written
    const auto first = static_cast<uint32_t>(m_Random());
    const auto serial = static_cast<uint32_t>(*taken);
    const auto second = static_cast<uint32_t>(m_Random());
    char name[64];
    std::snprintf(name, sizeof name, "~vyr_ss%08X%08X%08X%d.", first, serial, second,
                  m_InstanceIdx);
    // The folder is joined without a separator, so it must end in one. Random values 1A2B and
    // FFFF, serial 7, instance 0 and extension wav give ~vyr_ss00001A2B000000070000FFFF0.wav.
    return m_TempFolder + name + SafeExtension(fileName);
}

bool SoundPool::Load(io::Reader& reader, bool merge, const std::function<void()>& onEntryRead) {
    if (!merge) Reset("VYR ErrMsg: CVYR->LoadSoundPool() => Delete sound temporary file failed.\n");
    uint32_t count = 0;
    if (!reader.ReadCount(count, kMinEntryBytes)) {
        VYR_LOG_ERR("VYR ErrMsg: CVYR->LoadSoundPool() => The sound section is damaged!");
        return false;
    }
    std::vector<uint8_t> data;
    for (uint32_t i = 0; i < count; ++i) {
        SOUND_FILE file;
        uint32_t length = 0;
        if (!reader.ReadPrefixedText<uint16_t>(file.FileName) || !reader.ReadCount(length, 1) ||
            !reader.ReadBytes(data, length)) {
            // Entries read before the failure stay in the pool.
            VYR_LOG_ERR("VYR ErrMsg: CVYR->LoadSoundPool() => The sound section is cut short!");
            return false;
        }
        file.Path = MakeTempPath(file.FileName);
        if (file.Path.empty() || !WriteNewFile(file.Path, data)) {
            VYR_LOG_ERR("VYR ErrMsg: CVYR->LoadSoundPool() => Can't write the sound %s!",
                        file.FileName.c_str());
            // The entry is kept with an empty path, which Reset and Truncate skip, and the load
            // goes on.
            file.Path.clear();
        }
        m_Files.push_back(std::move(file));
        if (onEntryRead) onEntryRead();
    }
    return true;
}

bool SoundPool::Save(io::Writer& writer) const {
    io::RecordWriter<PoolTag> records(writer);
    const auto section = records.Begin(PoolTag::Sounds);
    // The count is written as 0 first because entries may be skipped: with 5 files, one unused and
    // one unreadable, 3 is patched in at the end.
    const uint64_t countAt = writer.Position();
    writer.Write(uint32_t{0});
    int32_t count = 0;
    std::vector<uint8_t> data;
    for (const SOUND_FILE& file : m_Files) {
        if (file.RefCount <= 0) continue;
        // Both checks precede the entry's first write, so a skipped sound leaves no partial bytes.
        // A name over 65535 bytes would not fit its 16-bit length.
        if (file.FileName.size() > std::numeric_limits<uint16_t>::max() ||
            !ReadWholeFile(file.Path, data, kMaxSoundFileBytes)) {
            VYR_LOG_ERR("VYR ErrMsg: CVYR->SaveSoundPool() => Can't store the sound %s!",
                        file.FileName.c_str());
            continue;
        }
        writer.Write(static_cast<uint16_t>(file.FileName.size()));
        writer.WriteText(file.FileName);
        writer.Write(static_cast<uint32_t>(data.size()));
        writer.Write(data.data(), data.size());
        ++count;
    }
    writer.PatchInt32(countAt, count);
    records.End(section);
    return writer.Ok();
}

}  // namespace vyr
