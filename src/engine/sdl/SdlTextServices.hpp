#pragma once
// Real text for a runtime that draws pictures: the packaged fonts' rasterizer, and the UI's texts
// through it. Without the fonts the error is logged and the runtime keeps its recording text
// renderer, which only measures.
//
//   engine::InstallSdlTextServices(module.runtime());
namespace engine {

class Runtime;

void InstallSdlTextServices(Runtime& runtime);

}  // namespace engine
