// The GLSL ES 3.00 sources of the GL back end's programs.
#pragma once

namespace engine::glsl {

extern const char* const kLitVertex;  ///< instanced meshes, lit and fogged
extern const char* const kLitFragment;
extern const char* const kDepthVertex;  ///< instanced meshes into the shadow map
extern const char* const kDepthFragment;
extern const char* const kWorldVertex;  ///< world triangles and lines
extern const char* const kWorldFragment;
extern const char* const kOverlayVertex;  ///< screen-space triangles
extern const char* const kOverlayFragment;
extern const char* const kFullscreenVertex;  ///< one triangle over the viewport, uv 0..1
extern const char* const kSkyFragment;
extern const char* const kCopyFragment;
extern const char* const kBlurFragment;
extern const char* const kDepthOfFieldFragment;

}  // namespace engine::glsl
