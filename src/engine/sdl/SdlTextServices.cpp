/*
 * Creates one packaged-font rasterizer and shares it between the runtime's rasterizer service and
 * its UI text renderer; on failure neither service is installed.
 */
#include "engine/sdl/SdlTextServices.hpp"

#include <memory>
#include <string>

#include "engine/core/Runtime.hpp"
#include "engine/log/Log.hpp"
#include "engine/sdl/SdlTextRasterizer.hpp"
#include "engine/ui/FontTextRenderer.hpp"

namespace engine {

void InstallSdlTextServices(Runtime& runtime) {
    std::string error;
    auto text = SdlTextRasterizer::Create(error);
    if (!text) {
        Log::Error("Texts are not drawn: {}", error);
        return;
    }
    // Shared ownership keeps the rasterizer alive for both the service entry and the renderer
    // built on it.
    auto rasterizer = std::shared_ptr<TextRasterizer>(std::move(text));
    runtime.services().Install<TextRasterizer>(rasterizer);
    runtime.services().Install<ITextRenderer>(std::make_shared<FontTextRenderer>(rasterizer));
}

}  // namespace engine
