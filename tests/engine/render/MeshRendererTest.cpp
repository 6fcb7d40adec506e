#include "engine/render/MeshRenderer.hpp"

#include <gtest/gtest.h>

#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/RecordingRenderBackend.hpp"
#include "engine/render/RenderSystem.hpp"

namespace engine {
namespace {

const glm::vec4 kWhite{1, 1, 1, 1};

class MeshRendererTest : public ::testing::Test {
protected:
    MeshRendererTest() : render(runtime.services().Get<RenderSystem>()) {
        render.SetScreenSize(320, 240);
        render.AddBackend(recording);
        Object& eye = runtime.CreateObject("Camera");
        eye.transform().SetLocalPosition({0, 0, -5});
        eye.AddComponent<Camera>();
        Object& sun = runtime.CreateObject("Sun");
        sun.transform().SetLocalEulerAngles({90, 0, 0});  // straight down
        sun.AddComponent<Light>();
        render.ambientLight = glm::vec3(0.25f);
        object = &runtime.CreateObject("Solid");
        renderer = object->AddComponent<MeshRenderer>();
    }

    // The colours of the faces drawn, each face's triangles being consecutive in the one command.
    std::vector<Color32> FaceColors() {
        runtime.Step(0.02);
        const RenderFrame& frame = render.lastFrame();
        std::vector<Color32> colors;
        for (const DrawCommand& c : frame.commands()) {
            if (c.kind != DrawKind::Triangles) continue;
            const auto vertices = frame.VerticesOf(c);
            for (std::size_t i = 0; i < vertices.size(); i += 4) colors.push_back(vertices[i].color);
        }
        return colors;
    }

    Runtime runtime;
    RenderSystem& render;
    std::shared_ptr<RecordingRenderBackend> recording = std::make_shared<RecordingRenderBackend>();
    Object* object;
    MeshRenderer* renderer;
};

TEST_F(MeshRendererTest, DrawsOnlyTheFacesTurnedTowardsTheCamera) {
    renderer->mesh = Mesh::Box({1, 1, 1}, kWhite);
    EXPECT_EQ(FaceColors().size(), 1u);  // head on: the -z face
    object->transform().SetLocalEulerAngles({30, 40, 0});
    EXPECT_EQ(FaceColors().size(), 3u);  // from a corner: three faces
    EXPECT_EQ(recording->DrawnBy("Solid")[0].triangles, 6);
}

TEST_F(MeshRendererTest, FacesTurnedToTheLightAreBrighterThanTheOthers) {
    renderer->mesh = Mesh::Box({1, 1, 1}, kWhite);
    object->transform().SetLocalEulerAngles({-30, 0, 0});  // the top and the front show
    const auto colors = FaceColors();
    ASSERT_EQ(colors.size(), 2u);
    // +y (lit from straight above) first in the box's face order, then -z (lit only by the ambient).
    EXPECT_GT(colors[0].r, 200);
    EXPECT_NEAR(colors[1].r, 64, 2);
}

TEST_F(MeshRendererTest, AStickShowsItsFlatFrontOrItsRoundBackByHowItLies) {
    const glm::vec4 front{0.9f, 0.8f, 0.5f, 1};
    const glm::vec4 back{0.5f, 0.2f, 0.1f, 1};
    std::vector<glm::vec4> sides{front, back, back, back, back};
    const auto profile = Mesh::HalfRoundProfile(0.4f, 0.2f, 4);
    ASSERT_EQ(profile.size(), sides.size());
    renderer->mesh = Mesh::Prism(profile, 2.0f, sides, back);
    // Shading changes brightness, not hue: green over red tells the front (0.89) from the back (0.4).
    const auto hue = [](Color32 c) { return static_cast<float>(c.g) / static_cast<float>(std::max<int>(1, c.r)); };
    object->transform().SetLocalEulerAngles({-90, 0, 0});  // the flat side (+y) turned to the camera
    auto colors = FaceColors();
    ASSERT_EQ(colors.size(), 1u);
    EXPECT_GT(hue(colors[0]), 0.8f) << "the front shows";
    object->transform().SetLocalEulerAngles({90, 0, 0});  // turned over: the round back
    colors = FaceColors();
    EXPECT_GE(colors.size(), 2u);
    for (const Color32& c : colors) EXPECT_LT(hue(c), 0.5f) << "only the back shows";
}

TEST_F(MeshRendererTest, ATexturedFaceDrawsWithItsTextureApartFromTheFlatFaces) {
    auto box = Mesh::Box({1, 1, 1}, kWhite);
    auto marks = Texture::Create("marks", Bitmap(4, 4));
    box->faces[2].texture = marks;  // +y
    renderer->mesh = box;
    object->transform().SetLocalEulerAngles({-30, 40, 0});  // top, front and a side show
    runtime.Step(0.02);
    const auto drawn = recording->DrawnBy("Solid");
    ASSERT_EQ(drawn.size(), 3u);  // the flat side, the marked top, the flat front: in face order
    EXPECT_EQ(drawn[0].texture, "");
    EXPECT_EQ(drawn[1].texture, "marks");
    EXPECT_EQ(drawn[1].triangles, 2);
    EXPECT_EQ(drawn[2].texture, "");
}

TEST_F(MeshRendererTest, PrismProfilesAndColourListsAreChecked) {
    const std::vector<glm::vec2> line{{0, 0}, {1, 0}};
    const std::vector<glm::vec4> one{kWhite};
    EXPECT_THROW(Mesh::Prism(line, 1, one, kWhite), std::invalid_argument);
    const std::vector<glm::vec2> triangle{{0, 0}, {1, 0}, {0, 1}};
    const std::vector<glm::vec4> two{kWhite, kWhite};
    EXPECT_THROW(Mesh::Prism(triangle, 1, two, kWhite), std::invalid_argument);
    const auto prism = Mesh::Prism(triangle, 1, one, kWhite);
    ASSERT_EQ(prism->faces.size(), 5u);
    // Every face's normal points away from the centre.
    for (const MeshFace& face : prism->faces) {
        glm::vec3 centre(0.0f);
        for (const auto& corner : face.corners) centre += corner;
        centre /= static_cast<float>(face.corners.size());
        const glm::vec3 inside(0, 1.0f / 3, 1.0f / 3);
        EXPECT_GT(glm::dot(face.Normal(), centre - inside), 0) << face.name;
    }
}

}  // namespace
}  // namespace engine
