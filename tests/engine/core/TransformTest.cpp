/*
 * Checks the transform hierarchy through objects made by a real runtime: cached world matrices and
 * their version counter, the order of siblings, and rectangles laid out against their parent. Each
 * test builds a small tree, changes one node and reads the effect on another, so the results
 * depend on changes reaching descendants. Expected positions are worked out by hand from the
 * parent's size, anchors and pivot.
 */
#include "engine/core/Transform.hpp"

#include <gtest/gtest.h>

#include "engine/core/Object.hpp"
#include "engine/core/RectTransform.hpp"
#include "engine/core/Runtime.hpp"

namespace engine {
namespace {

// Compares with a tolerance per component, since a 90 degree rotation in floats does not give
// exact zeros.
void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(TransformTest, CachedWorldMatrixFollowsEveryAncestorAndVersionMovesOnlyOnChange) {
    Runtime runtime;
    Object& root = runtime.CreateObject("root");
    Object& mid = runtime.CreateObject("mid", &root);
    Object& leaf = runtime.CreateObject("leaf", &mid);
    leaf.transform().SetLocalPosition({1, 0, 0});
    ExpectNear(leaf.transform().position(), {1, 0, 0});

    // Only inequality of versions is tested below, so the counter may advance by more than one for
    // a change.
    const auto seen = leaf.transform().worldVersion();
    EXPECT_EQ(leaf.transform().worldVersion(), seen) << "reading does not move the version";
    root.transform().SetLocalPosition({0, 0, 0});  // unchanged value
    EXPECT_EQ(leaf.transform().worldVersion(), seen);

    root.transform().SetLocalPosition({10, 0, 0});
    const auto afterMove = leaf.transform().worldVersion();
    EXPECT_NE(afterMove, seen);
    ExpectNear(leaf.transform().position(), {11, 0, 0});

    // Two changes of an ancestor without a read in between still reach the leaf.
    mid.transform().SetLocalScale({2, 2, 2});
    root.transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    EXPECT_NE(leaf.transform().worldVersion(), afterMove);
    // The leaf's local (1, 0, 0) is scaled by mid to (2, 0, 0), turned by root to (0, 2, 0) and
    // moved by root to (10, 2, 0).
    ExpectNear(leaf.transform().position(), {10, 2, 0});

    // Reparenting keeps the world position and moves the version.
    const auto beforeReparent = leaf.transform().worldVersion();
    leaf.SetParent(nullptr);
    EXPECT_NE(leaf.transform().worldVersion(), beforeReparent);
    ExpectNear(leaf.transform().position(), {10, 2, 0});
}

TEST(TransformTest, SiblingOrderOfChildrenAndRoots) {
    Runtime runtime;
    Object& parent = runtime.CreateObject("parent");
    Object& a = runtime.CreateObject("a", &parent);
    Object& b = runtime.CreateObject("b", &parent);
    Object& c = runtime.CreateObject("c", &parent);
    // Children are appended as they are created, so the third one has index 2.
    EXPECT_EQ(c.transform().GetSiblingIndex(), 2);
    c.transform().SetAsFirstSibling();
    EXPECT_EQ(parent.children(), (std::vector<Object*>{&c, &a, &b}));
    a.transform().SetAsLastSibling();
    EXPECT_EQ(parent.children(), (std::vector<Object*>{&c, &b, &a}));
    b.transform().SetSiblingIndex(-5);  // clamped
    // The index -5 becomes 0, which turns c, b, a into b, c, a.
    EXPECT_EQ(parent.GetChild(0), &b);

    Object& other = runtime.CreateObject("other");
    other.transform().SetAsFirstSibling();
    EXPECT_EQ(runtime.activeScene().rootObjects(), (std::vector<Object*>{&other, &parent}));
    // An object that loses its parent joins the end of the scene's root list.
    a.SetParent(nullptr);
    EXPECT_EQ(runtime.activeScene().rootObjects(), (std::vector<Object*>{&other, &parent, &a}));
}

TEST(TransformTest, RectanglesHangOnTheirParentAndFollowItsSize) {
    Runtime runtime;
    Object& canvas = runtime.CreateObject("Canvas", nullptr, TransformKind::Rect);
    RectTransform& screen = *canvas.rectTransform();
    // With the pivot in the lower-left corner, local positions of children count from that corner.
    screen.SetPivot({0, 0});
    screen.SetSize({1280, 720});

    Object& panel = runtime.CreateObject("Panel", &canvas, TransformKind::Rect);
    RectTransform& rect = *panel.rectTransform();
    rect.SetAnchors({0, 1}, {0, 1});  // top-left corner
    rect.SetPivot({0, 1});
    rect.SetSize({300, 120});
    rect.SetAnchoredPosition({20, -20});
    // The anchor is the parent's top-left corner at (0, 720); the offset (20, -20) leads to (20,
    // 700).
    ExpectNear(panel.transform().localPosition(), {20, 700, 0});
    // The rectangle is measured from the pivot, so a pivot on the top edge puts the bottom at
    // -120.
    EXPECT_EQ(rect.rect(), (Rect{0, -120, 300, 120}));

    Object& bar = runtime.CreateObject("Bar", &panel, TransformKind::Rect);
    RectTransform& stretch = *bar.rectTransform();
    stretch.SetAnchors({0, 0}, {1, 1});
    stretch.SetSizeDelta({-10, -10});
    // With anchors on all corners the size is the parent's plus the delta: 300 - 10 by 120 - 10.
    EXPECT_EQ(stretch.size(), glm::vec2(290, 110));
    // The bar keeps its default centred pivot, so it sits at the panel's centre, 150 right of and
    // 60 below the top-left corner.
    ExpectNear(bar.transform().position(), {20 + 150, 700 - 60, 0});

    // The parent grows: the stretched child grows with it and the pinned panel keeps its offset.
    rect.SetSize({500, 200});
    EXPECT_EQ(stretch.size(), glm::vec2(490, 190));
    ExpectNear(bar.transform().position(), {20 + 250, 700 - 100, 0});
    screen.SetSize({1920, 1080});
    ExpectNear(panel.transform().localPosition(), {20, 1060, 0});
    EXPECT_EQ(rect.anchoredPosition(), glm::vec2(20, -20));

    const auto corners = stretch.GetWorldCorners();
    // The panel now spans x 20 to 520 and y 860 to 1060. The bar is 5 smaller on each side, so its
    // lower-left corner is (25, 865) and its upper-right one (515, 1055).
    ExpectNear(corners[0], {25, 1060 - 195, 0});
    ExpectNear(corners[2], {515, 1055, 0});
    EXPECT_EQ(runtime.CreateObject("plain").rectTransform(), nullptr);
}

}  // namespace
}  // namespace engine
