// Decoded sounds kept for reuse, so a sound started on a key costs no file access after its first time.
#pragma once

#include <SDL2/SDL_mixer.h>

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

namespace gm::mixer {

// A decoded sound, shared by the cache and every channel or slot that holds it: it is freed when the
// last of them lets go, so dropping it from the cache never cuts off a sound that is playing.
using Chunk = std::shared_ptr<Mix_Chunk>;

// Kept by the name the game asked for, least recently used dropped first once the decoded samples
// pass kMaxBytes. A name that gave no sound is kept too (as empty), so a missing file is not looked
// for again on every key. Used on the game's thread only.
class ChunkCache {
public:
    static constexpr std::size_t kMaxBytes = 64u << 20;  // about six minutes of 44.1 kHz stereo
    static constexpr std::size_t kMaxEntries = 4096;

    ~ChunkCache() { forget(); }

    // The decoded sound of a file (a stored name, mapped to the real path on first use); empty when
    // the file is missing, not a sound, or holds no samples.
    Chunk get(const std::string& path);
    // The names that begin with `folder` go (every name for an empty one): their next get reads the file again.
    void forget(const std::string& folder = {});
    std::size_t bytes() const { return bytes_; }
    std::size_t size() const { return index_.size(); }

private:
    struct Entry {
        std::string path;
        Chunk chunk;
    };
    std::list<Entry> order_;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    std::size_t bytes_ = 0;
};

}  // namespace gm::mixer
