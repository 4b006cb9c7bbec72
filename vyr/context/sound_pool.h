#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "vyr/io/reader.h"
#include "vyr/io/writer.h"

namespace vyr {

class CVYRNode;

// One sound file of the context's sound pool, loaded into the audio engine once however many
// sounds use it.
struct SOUND_FILE {
    std::string FileName;  // as the sounds name it
    std::string Path;      // what the audio engine plays: the temporary copy, or the name itself
    int32_t RefCount = 0;  // registered sounds using it; never negative
};

// A sound of an animation key or of the scene's background.
struct SOUND_DESC {
    static constexpr uint32_t kNoEffect = 0xFFFFFFFF;

    std::string FileName;
    std::string Path;               // filled when the sound is registered with the pool
    uint32_t EffectID = kNoEffect;  // the audio engine's effect while it plays
    uint8_t bPlayed = 0;            // a one-shot sound already played during this animation
    int32_t Direction = 0;  // play direction that fires it: 0 forward, 1 backward, else both
    uint8_t bLoop = 0;
    uint8_t bLooping = 0;  // a looping effect started by the animation runs
    uint8_t Reserved[16] = {};

    friend bool operator==(const SOUND_DESC& a, const SOUND_DESC& b) {
        return a.FileName == b.FileName && a.Path == b.Path && a.bPlayed == b.bPlayed &&
               a.Direction == b.Direction && a.bLoop == b.bLoop;
    }
};

// The node that registered a sound.
struct SOUND_OBJ {
    CVYRNode* pNode = nullptr;
};

// The context's sound pool with its list of registered sounds, and the temporary copies of the
// sound files that scene files carry. GL thread, like the audio engine's calls.
class SoundPool {
public:
    SoundPool();

    // Where the temporary copies go (a prefix ending with a separator) and the context's
    // instance index, part of their names.
    void SetTempFolder(std::string folder, int32_t instanceIdx);

    std::vector<SOUND_FILE>& Files() { return m_Files; }
    const std::vector<SOUND_FILE>& Files() const { return m_Files; }
    std::vector<SOUND_OBJ>& Objects() { return m_Objects; }

    // RegisterSoundFile: the first entry of that name gains a reference and gives desc its
    // path; a new name becomes an entry playing the name itself. Always true.
    bool RegisterFile(SOUND_DESC& desc);
    // RemoveSoundFile: the first entry of desc's name loses a reference (never below 0) and
    // stays. False when none has the name.
    bool RemoveFile(const SOUND_DESC& desc);

    // Deletes the temporary copies (logging failure as the message given), empties the pool and
    // the list of registered sounds and sets the copy counter to 0.
    void Reset(const char* deleteFailedMessage);
    // Deletes the temporary copies of the files from index count on and drops them (a merge
    // that failed gives back what it added); the list of registered sounds stays.
    void Truncate(size_t count);

    // Reads the sound section's payload (record tag 42): unless merging the pool is reset
    // first; each stored file is written out as a temporary copy that its entry plays. A cut or
    // damaged section ends with false. A copy that cannot be written is logged and its entry
    // plays nothing.
    bool Load(io::Reader& reader, bool merge, const std::function<void()>& onEntryRead = {});
    // Writes the record {42, length} with every file in use (RefCount above 0) whose content
    // can be read; one that cannot is logged and left out. False when a write failed.
    bool Save(io::Writer& writer) const;

    // The name of the next temporary copy of a file of that name; takes a counter value.
    std::string MakeTempPath(const std::string& fileName);

    int32_t m_SoundTempSerial = 2007;  // copies made since the last reset

private:
    std::vector<SOUND_FILE> m_Files;
    std::vector<SOUND_OBJ> m_Objects;
    std::string m_TempFolder;
    int32_t m_InstanceIdx = 0;
    std::minstd_rand m_Random;  // non-negative 31-bit values
};

}  // namespace vyr
