// Preloaded into the game by compare-variants.sh: takes the place of b2World::Step (the game
// calls it through its symbol table), steps through the library's own, then writes one line per
// step to $STEPHASH: the bodies, the touching contacts, and a hash of every body's transform,
// velocities and awake state, bit for bit. Two libraries that play the same write the same lines.
//
//   g++ -O2 -shared -fPIC tools/box2d/stephash.cpp -o stephash.so -ldl
#include <box2d/box2d.h>
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
FILE* out;

std::uint64_t mix(std::uint64_t h, const void* p, std::size_t n) {
    const auto* c = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ c[i]) * 1099511628211ull;  // FNV-1a
    return h;
}
}  // namespace

void b2World::Step(float dt, int32 velocityIterations, int32 positionIterations) {
    using StepFn = void (*)(b2World*, float, int32, int32);
    static const auto real = reinterpret_cast<StepFn>(dlsym(RTLD_NEXT, "_ZN7b2World4StepEfii"));
    if (!out) {
        const char* path = std::getenv("STEPHASH");
        out = std::fopen(path ? path : "/dev/null", "w");
    }
    real(this, dt, velocityIterations, positionIterations);
    std::uint64_t h = 1469598103934665603ull;
    int bodies = 0, touching = 0;
    for (const b2Body* b = GetBodyList(); b; b = b->GetNext(), ++bodies) {
        const b2Transform& xf = b->GetTransform();
        const b2Vec2 v = b->GetLinearVelocity();
        const float w = b->GetAngularVelocity();
        const bool awake = b->IsAwake();
        h = mix(h, &xf, sizeof xf);
        h = mix(h, &v, sizeof v);
        h = mix(h, &w, sizeof w);
        h = mix(h, &awake, sizeof awake);
    }
    for (b2Contact* c = GetContactList(); c; c = c->GetNext()) touching += c->IsTouching();
    std::fprintf(out, "%d %d %016llx\n", bodies, touching, static_cast<unsigned long long>(h));
}
