#include "engine/audio/SilentVoice.h"

#include <mutex>
#include <new>
#include <vector>

#include "engine/audio/SilentDevice.h"

namespace engine {
namespace {
// Blocks of voices gone, each the size of a SilentVoice (the class is final in use: nothing
// derives from it, so every block is that size).
struct FreeVoices {
    std::mutex lock;
    std::vector<void*> blocks;
    ~FreeVoices() {
        for (void* b : blocks) ::operator delete(b);
    }
};
FreeVoices& freeVoices() {
    static FreeVoices list;
    return list;
}
}  // namespace

void* SilentVoice::operator new(std::size_t size) {
    if (size == sizeof(SilentVoice)) {
        FreeVoices& f = freeVoices();
        std::lock_guard hold(f.lock);
        if (!f.blocks.empty()) {
            void* b = f.blocks.back();
            f.blocks.pop_back();
            return b;
        }
    }
    return ::operator new(size);
}

void SilentVoice::operator delete(void* p) noexcept {
    if (!p) return;
    FreeVoices& f = freeVoices();
    std::lock_guard hold(f.lock);
    try {
        f.blocks.push_back(p);
    } catch (...) {
        ::operator delete(p);
    }
}

SilentVoice::~SilentVoice() {
    if (device_) device_->forget(this);
}

}  // namespace engine
