#pragma once
// A bare Box2D world holding copies of a game world's switched-on bodies and their boxes: no
// listener, no transforms to sync, no components. The play benchmark steps it beside the game's
// own frame, so the cost of everything around Box2D shows as a ratio measured in one run.
#include <box2d/box2d.h>

#include <memory>

struct BareWorld {
    std::unique_ptr<b2World> world;

    void copyFrom(const b2World& from) {
        world = std::make_unique<b2World>(from.GetGravity());
        for (const b2Body* b = from.GetBodyList(); b; b = b->GetNext()) {
            if (!b->IsEnabled()) continue;
            b2BodyDef def;
            def.type = b->GetType();
            def.position = b->GetPosition();
            def.angle = b->GetAngle();
            def.linearVelocity = b->GetLinearVelocity();
            def.angularVelocity = b->GetAngularVelocity();
            def.linearDamping = b->GetLinearDamping();
            def.gravityScale = b->GetGravityScale();
            def.fixedRotation = b->IsFixedRotation();
            def.bullet = b->IsBullet();
            def.awake = b->IsAwake();
            b2Body* copy = world->CreateBody(&def);
            for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                b2FixtureDef fd;
                fd.shape = f->GetShape();
                fd.friction = f->GetFriction();
                fd.restitution = f->GetRestitution();
                fd.isSensor = f->IsSensor();
                fd.filter = f->GetFilterData();
                fd.density = 0;
                copy->CreateFixture(&fd);
            }
            b2MassData md;
            b->GetMassData(&md);
            if (def.type == b2_dynamicBody) copy->SetMassData(&md);
        }
    }
    int bodies() const { return world ? world->GetBodyCount() : 0; }
    void step() { world->Step(1.f / 50.f, 8, 3); }
};
