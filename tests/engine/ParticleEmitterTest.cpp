/*
 * Runs a ParticleEmitter inside a headless engine and checks how many particles live after
 * emitting by rate, by burst and by hand, and how they fade with age. Frames have a fixed length,
 * so the counts are exact.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/ParticleEmitter.h"
#include "engine/Random.h"
#include "platform/headless/HeadlessPlatform.h"

using namespace eng;

namespace {

TEST(ParticleEmitterTest, EmitsAtRateAndBurstsAndAgesParticlesOut) {
    HeadlessPlatform platform;
    Engine engine(&platform);
    GameObject* obj = engine.ActiveScene().CreateObject("sparkle");
    obj->transform().localPosition = {3, 4, 0};
    auto* em = obj->AddComponent<ParticleEmitter>();
    em->rate = 50;
    em->lifetime = 0.5f;
    em->maxParticles = 1000;
    const Random::State shared = Random::Shared().GetState();
    // The oldest particle is at most 0.2 s old here, under the 0.5 s lifetime, so none of the 10
    // has aged out.
    platform.RunFrames(engine, 10, 0.02);  // 0.2 s at 50 a second
    EXPECT_EQ(em->Particles().size(), 10u);
    EXPECT_EQ(Random::Shared().GetState(), shared);  // cosmetic draws only
    const auto& p = em->Particles().front();
    EXPECT_GT(p.age, 0.f);
    EXPECT_GT(p.position.Length(), Vec3(3, 4, 0).Length() - 1.f);

    em->Stop();
    // 30 frames are 0.6 s, longer than any particle's lifetime.
    platform.RunFrames(engine, 30, 0.02);
    EXPECT_TRUE(em->Particles().empty());
    em->burst = 7;
    em->Play();
    EXPECT_EQ(em->Particles().size(), 7u);
    em->maxParticles = 8;
    em->Emit(5);
    // 7 + 5 would be 12; maxParticles cuts it to 8.
    EXPECT_EQ(em->Particles().size(), 8u);

    ParticleEmitter::Particle half{{}, {}, 0.25f, 0.5f};
    em->sizeStart = 1;
    em->sizeEnd = 0;
    EXPECT_FLOAT_EQ(em->SizeAt(half), 0.5f);
    EXPECT_FLOAT_EQ(em->ColorAt(half).a, 0.5f);
}

}  // namespace
