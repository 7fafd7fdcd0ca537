#include "engine/audio/SilentVoice.h"

#include <cstddef>
#include <mutex>
#include <new>
#include <vector>

#include "engine/audio/SilentDevice.h"

namespace engine {
namespace {
// Voices are carved from chunks of kChunk at a time and never handed back to the heap while the
// program runs: a game whose sounds outnumber every earlier one's by a voice then costs one
// allocation per kChunk new voices, not one each. Every block is a SilentVoice's size (nothing
// derives from the class).
constexpr std::size_t kChunk = 32;
constexpr std::align_val_t kAlign{alignof(SilentVoice)};
struct FreeVoices {
    std::mutex lock;
    std::vector<void*> chunks;
    std::vector<void*> blocks;  // room for every block of every chunk, so a free never allocates
    void grow() {
        void* chunk = ::operator new(kChunk * sizeof(SilentVoice), kAlign);
        try {
            chunks.push_back(chunk);
            blocks.reserve(chunks.size() * kChunk);
        } catch (...) {
            if (!chunks.empty() && chunks.back() == chunk) chunks.pop_back();
            ::operator delete(chunk, kAlign);
            throw;
        }
        auto* bytes = static_cast<std::byte*>(chunk);
        for (std::size_t i = kChunk; i-- > 0;) blocks.push_back(bytes + i * sizeof(SilentVoice));
    }
};
// Made once and never destroyed, chunks and all: a voice may be freed after static destructors
// ran (the sequence frames' and Box2D's lists live the same way).
FreeVoices& freeVoices() {
    static FreeVoices* list = new FreeVoices;
    return *list;
}
}  // namespace

void* SilentVoice::operator new(std::size_t size) {
    if (size != sizeof(SilentVoice)) return ::operator new(size);
    FreeVoices& f = freeVoices();
    std::lock_guard hold(f.lock);
    if (f.blocks.empty()) f.grow();
    void* b = f.blocks.back();
    f.blocks.pop_back();
    return b;
}

void SilentVoice::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (size != sizeof(SilentVoice)) return ::operator delete(p);
    FreeVoices& f = freeVoices();
    std::lock_guard hold(f.lock);
    f.blocks.push_back(p);  // within the room grow() reserved
}

SilentVoice::~SilentVoice() {
    if (device_) device_->forget(this);
}

}  // namespace engine
