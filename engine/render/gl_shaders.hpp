#pragma once

namespace engine::gl {

/// GLSL sources of one program, written in the subset shared by GLSL 3.30 core and GLSL ES
/// 3.00; the version line (and ES precision defaults) are prepended when compiling.
struct ShaderSource {
    const char* name;
    const char* vertex;
    const char* fragment;
};

/// Lit and unlit opaque meshes with instancing and fog; sun shadows with SHADOWS defined.
extern const ShaderSource kMeshShader;
/// Depth-only instanced meshes for the shadow map.
extern const ShaderSource kShadowShader;
/// Full-screen gradient or procedural sky.
extern const ShaderSource kSkyShader;
/// Camera-facing textured quads (glows, particles) in world space.
extern const ShaderSource kBillboardShader;
/// Screen-pixel 2D overlay.
extern const ShaderSource kOverlayShader;

/// Compiles and links `source` (ES dialect when `es`) with `defines` ("#define X 1\n" lines)
/// after the version line; 0 on failure, logged once with its name.
unsigned int BuildProgram(const ShaderSource& source, bool es, const char* defines = "");

/// Logs pending GL errors once per `where`; true when there were none.
bool CheckErrors(const char* where);

}  // namespace engine::gl
