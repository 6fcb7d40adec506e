// The editor fields of cameras, lights and renderers are their plain members, declared here with
// the folder's list. A mesh renderer's mesh is an asset ("meshes/table", see MeshFiles.hpp).
#include "engine/render/RenderComponents.hpp"

#include "engine/render/Billboard.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/SkeletonRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/ComponentRegistry.hpp"

YUT_ENUM_NAMES(engine::CameraClearFlags, SolidColor, Nothing);

YUT_COMPONENT(engine::Camera, orthographic, fieldOfView, orthographicSize, nearClipPlane, farClipPlane, rect, depth,
              clearFlags, backgroundColor, cullingMask);
YUT_COMPONENT(engine::Light, color, intensity);
YUT_COMPONENT(engine::Renderer, sortingLayerName, sortingOrder);
YUT_COMPONENT_EXTENDS(engine::SpriteRenderer, engine::Renderer, sprite, color, flipX, flipY, subdivisions);
YUT_COMPONENT_EXTENDS(engine::MeshRenderer, engine::Renderer, mesh);
YUT_COMPONENT_EXTENDS(engine::SkeletonRenderer, engine::Renderer);
YUT_COMPONENT(engine::Billboard, camera);

YUT_COMPONENT_LIBRARY(engine::RegisterRenderComponents, engine::Camera, engine::Light, engine::SpriteRenderer,
                      engine::MeshRenderer, engine::SkeletonRenderer, engine::Billboard);
