// The decoded-sound cache: one decode per file until the game loads its units again.
#include "platform/mixer/chunks.h"

#include "platform/posix/files.h"

namespace gm::mixer {

namespace {

std::size_t size_of(const Chunk& c) { return c ? c->alen : 0; }

// No sound of the game comes near this; a file of its size would be minutes of sound.
constexpr std::size_t kMaxSoundFileBytes = 64u << 20;

// Read by us, so that only a regular file of a bounded size ever reaches the decoder: a pipe would
// hold the game for ever, a device or a huge file fill its memory.
Chunk decode(const std::string& path) {
    std::string bytes;
    if (read_stored(path, kMaxSoundFileBytes, bytes) != FileRead::read || bytes.empty()) return {};
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return {};
    Mix_Chunk* raw = Mix_LoadWAV_RW(rw, 1);
    if (!raw) return {};
    if (raw->alen == 0) {
        Mix_FreeChunk(raw);  // nothing to hear
        return {};
    }
    return Chunk(raw, Mix_FreeChunk);
}

}  // namespace

Chunk ChunkCache::get(const std::string& path) {
    if (auto it = index_.find(path); it != index_.end()) {
        order_.splice(order_.begin(), order_, it->second);
        return it->second->chunk;
    }
    Chunk fresh = decode(path);
    const std::size_t size = size_of(fresh);
    while (!order_.empty() && (bytes_ + size > kMaxBytes || index_.size() >= kMaxEntries)) {
        bytes_ -= size_of(order_.back().chunk);
        index_.erase(order_.back().path);
        order_.pop_back();
    }
    // A sound larger than the whole cache is still played, only not kept.
    if (size > kMaxBytes) return fresh;
    order_.push_front({path, fresh});
    index_.emplace(path, order_.begin());
    bytes_ += size;
    return fresh;
}

void ChunkCache::forget(const std::string& folder) {
    for (auto it = order_.begin(); it != order_.end();) {
        if (it->path.compare(0, folder.size(), folder) != 0) {
            ++it;
            continue;
        }
        bytes_ -= size_of(it->chunk);
        index_.erase(it->path);
        it = order_.erase(it);
    }
}

}  // namespace gm::mixer
