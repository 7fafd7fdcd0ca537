// Captures are answered once, in the order asked, by the frame drawn after the asking; one asked
// while answering belongs to the next frame. The frame read back is the renderer's whole output,
// opaque.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Png.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"

namespace engine {
namespace {

TEST(ScreenCaptureTest, EachRequestIsAnsweredOnceByTheNextDrawnFrame) {
    std::vector<std::string> answers;
    Pixels first{1, 1, {0xff112233u}}, second{1, 1, {0xff445566u}};
    EXPECT_FALSE(captureWanted());
    captureAfterDraw(
        [&](const Pixels* p) { answers.push_back("a " + std::to_string(p->at(0, 0))); });
    captureAfterDraw([&](const Pixels* p) {
        answers.push_back("b " + std::to_string(p->at(0, 0)));
        // Asked while answering: not this frame's picture.
        captureAfterDraw(
            [&](const Pixels* q) { answers.push_back("c " + std::to_string(q->at(0, 0))); });
    });
    EXPECT_TRUE(captureWanted());
    answerCaptures(&first);
    EXPECT_EQ(answers, (std::vector<std::string>{"a " + std::to_string(0xff112233u),
                                                 "b " + std::to_string(0xff112233u)}));
    EXPECT_TRUE(captureWanted());
    answerCaptures(&second);
    EXPECT_EQ(answers.back(), "c " + std::to_string(0xff445566u));
    EXPECT_EQ(answers.size(), 3u);
    EXPECT_FALSE(captureWanted());
    answerCaptures(&second);  // nobody waiting: nothing happens
    EXPECT_EQ(answers.size(), 3u);
}

TEST(ScreenCaptureTest, TheFrameReadBackIsTheWholeOutputAndOpaque) {
    auto r = Renderer::offscreen(30, 20);
    ASSERT_TRUE(r);
    r->beginFrame(Color{0.f, 0.f, 1.f, 0.f});  // cleared to a see-through blue
    r->fillRect({10, 5, 10, 10}, Color{1.f, 0.f, 0.f, 1.f});
    r->endFrame();
    Pixels px;
    ASSERT_TRUE(r->readPixels(px));
    EXPECT_EQ(px.width, 30);
    EXPECT_EQ(px.height, 20);
    ASSERT_EQ(px.argb.size(), 600u);
    EXPECT_EQ(px.at(0, 0), 0xff0000ffu);
    EXPECT_EQ(px.at(15, 10), 0xffff0000u);
    for (uint32_t p : px.argb) ASSERT_EQ(p >> 24, 0xffu);
}

}  // namespace
}  // namespace engine
