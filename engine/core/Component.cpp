/*
 * Carries out the component calls that need the full object and scene types: a component reaches
 * its scene through its owner, so these work only once it is attached.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

int detail::nextComponentTypeNumber() {
    static int next = 0;
    return next++;
}

Scene& Component::scene() const { return owner_->scene(); }

bool Component::active() const { return enabled && !removed_ && owner_->shownInHierarchy(); }

SequenceHandle Component::startSequence(Sequence sequence) {
    // Owner and component are passed separately: removing the object cancels by owner,
    // stopAllSequences by component.
    return scene().sequences().start(std::move(sequence), owner_, this);
}

void Component::stopSequence(SequenceHandle& handle) {
    scene().sequences().cancel(handle);
    handle = {};
}

void Component::stopAllSequences() { scene().sequences().cancelStartedBy(this); }

bool Component::isRunning(SequenceHandle handle) const {
    return scene().sequences().running(handle);
}

}  // namespace engine
