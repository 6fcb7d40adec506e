#pragma once
// A small skeleton for the runtime's tests, in pixels at 10 to a unit:
//
//   root ── arm (at x 1, turned 90°) ── hand (2 along the arm)
//
// so in the setup pose the hand sits at (1, 2). Slot "body" on the root shows a skin's picture
// ("blue" or "red"); slot "hand" shows "fist" or "open" from the default skin.
//   swing  1 s: arm turns 0 → −90 (linear); root steps to x 1 at 0.5; hand opens at 0.75 and
//          fades white → transparent black
//   wave   0.5 s: hand scales (1, 1) → (2, 3)
//   blink  0.5 s: hand hidden until 0.25
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/SkeletonData.hpp"

namespace engine::test {

inline constexpr const char* kTestSkeleton = R"({
  "pixelsPerUnit": 10,
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 10, "rotation": 90},
    {"name": "hand", "parent": "arm", "x": 20}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body"},
    {"name": "hand", "bone": "hand", "color": "ff000080", "attachment": "fist"}
  ],
  "skins": {
    "default": {
      "hand": {
        "fist": {"sprite": "sprites/fist.svg", "width": 20, "height": 10},
        "open": {"texture": "atlas", "uv": [0.5, 0, 1, 0.5], "width": 20, "height": 20}
      }
    },
    "blue": {"body": {"body": {"sprite": "sprites/body_blue.svg", "y": 10, "width": 40, "height": 20}}},
    "red": {"body": {"body": {"sprite": "sprites/body_red.svg", "y": 10, "width": 40, "height": 20}}}
  },
  "animations": {
    "swing": {
      "bones": {
        "arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": -90}]},
        "root": {"translate": [{"time": 0, "curve": "stepped"}, {"time": 0.5, "x": 10}]}
      },
      "slots": {
        "hand": {
          "attachment": [{"time": 0, "name": "fist"}, {"time": 0.75, "name": "open"}],
          "color": [{"time": 0, "color": "ffffffff"}, {"time": 1, "color": "00000000"}]
        }
      }
    },
    "wave": {"duration": 0.5, "bones": {"hand": {"scale": [{"time": 0}, {"time": 0.5, "x": 2, "y": 3}]}}},
    "blink": {"duration": 0.5, "slots": {"hand": {"attachment": [{"time": 0, "name": null}, {"time": 0.25, "name": "fist"}]}}}
  }
})";

inline std::shared_ptr<const SkeletonData> TestSkeletonData() {
    std::shared_ptr<const SkeletonData> data;
    std::string error;
    EXPECT_TRUE(SkeletonData::Parse(kTestSkeleton, "test.json", data, error)) << error;
    return data;
}

}  // namespace engine::test
