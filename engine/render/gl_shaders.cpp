/*
 * Holds the GLSL text of the mesh, shadow, sky, billboard and overlay programs and turns it into
 * linked GL programs. BuildProgram compiles both stages by joining a version header, the caller's
 * defines and the body, so one mesh source yields several variants. Failures come back as 0 and
 * are logged through a shared set of keys, which keeps a fault that recurs every frame from
 * flooding the log. CheckErrors reports pending GL errors through the same set. Building and
 * checking both need a current GL context.
 */
#include "engine/render/gl_shaders.hpp"

#include <epoxy/gl.h>

#include <set>
#include <string>

#include "engine/core/log.hpp"

namespace engine::gl {
namespace {

// SINGLE, SHADOWS and UNTEXTURED select the variant, and the outputs must match the fragment
// inputs under the same defines. Unlit meshes put their whole colour in the ambient part and leave
// the sun part at zero, so shadows cannot darken them. The instanced normal formula needs
// perpendicular, non-zero model columns: with scale (2, 1, 1), normal (1, 1, 0) becomes (0.5, 1,
// 0) before normalising, tilting away from the stretched axis. uToSun must have unit length, as it
// is not normalised here.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
#ifdef SINGLE
// One object per draw: model folded into the matrices on the CPU, normal matrix precomputed.
uniform mat4 uModelViewProj;
uniform mat4 uLightModelViewProj;
uniform mat3 uNormalMatrix;
#else
layout(location = 4) in vec4 aRow0;
layout(location = 5) in vec4 aRow1;
layout(location = 6) in vec4 aRow2;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
#endif
uniform vec4 uColor;
uniform int uLit;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
// Diffuse lighting per vertex (exact for flat faces under a directional sun); only the shadow
// lookup, texture and fog run per fragment. Outputs are packed into few vec4s: a software
// rasteriser pays triangle set-up per output slot.
#ifdef SHADOWS
out vec4 vAmbientDepth;  // rgb: ambient part, a: view depth
out vec4 vSunU;          // rgb: sun part before shadowing, a: uv.x
out vec4 vShadowV;       // xyz: shadow map coordinates 0..1, a: uv.y
#else
out vec4 vLightDepth;    // rgb: ambient + sun, a: view depth
#ifndef UNTEXTURED
out vec2 vUv;
#endif
#endif
void main() {
    vec4 p = vec4(aPosition, 1.0);
#ifdef SINGLE
    gl_Position = uModelViewProj * p;
#else
    // Instances carry the top three rows of an affine model matrix.
    vec4 world = vec4(dot(aRow0, p), dot(aRow1, p), dot(aRow2, p), 1.0);
    gl_Position = uViewProj * world;
#endif
    vec3 base = uColor.rgb * aColor.rgb;
    vec3 ambientPart = base;
    vec3 sunPart = vec3(0.0);
    if (uLit != 0) {
#ifdef SINGLE
        vec3 n = normalize(uNormalMatrix * aNormal);
#else
        // Inverse-transpose of a rotation-scale matrix: each column divided by its squared length.
        vec3 c0 = vec3(aRow0.x, aRow1.x, aRow2.x);
        vec3 c1 = vec3(aRow0.y, aRow1.y, aRow2.y);
        vec3 c2 = vec3(aRow0.z, aRow1.z, aRow2.z);
        vec3 n = normalize(c0 * (aNormal.x / dot(c0, c0)) + c1 * (aNormal.y / dot(c1, c1)) + c2 * (aNormal.z / dot(c2, c2)));
#endif
        ambientPart = base * uAmbient;
        sunPart = base * uSunColor * max(dot(n, uToSun), 0.0);
    }
    // Clip w is the view depth: fog by depth interpolates exactly across large triangles.
#ifdef SHADOWS
    // The light projection is orthographic (w = 1), so map coordinates interpolate linearly.
#ifdef SINGLE
    vec4 shadowPos = uLightModelViewProj * p;
#else
    vec4 shadowPos = uLightViewProj * world;
#endif
    vAmbientDepth = vec4(ambientPart, gl_Position.w);
    vSunU = vec4(sunPart, aUv.x);
    vShadowV = vec4(shadowPos.xyz * 0.5 + 0.5, aUv.y);
#else
    vLightDepth = vec4(ambientPart + sunPart, gl_Position.w);
#ifndef UNTEXTURED
    vUv = aUv;
#endif
#endif
}
)";

// Only the sun part is scaled by visibility. Points outside the shadow map count as fully lit;
// inside, a blocked point with strength 0.6 keeps 0.4 of the sun. Subtracting two uShadowTexel
// from the compared depth keeps surfaces from shadowing themselves. Fog mode 1 is linear: start
// 10, end 50 and depth 20 give 0.25, and the 0.001 floor avoids dividing by zero when both ends
// coincide. Mode 2 is exponential, and other non-zero modes are exponential squared. uAtlas
// offsets by xy and scales by zw.
constexpr const char* kMeshFragment = R"(
uniform sampler2D uTexture;
uniform vec4 uAtlas;
uniform int uFogMode;
uniform vec3 uFogParams;
uniform vec3 uFogColor;
out vec4 fragColor;

#ifdef SHADOWS
in vec4 vAmbientDepth;
in vec4 vSunU;
in vec4 vShadowV;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel;

float SunVisibility() {
    vec3 p = vShadowV.xyz;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) {
        return 1.0;
    }
    // One comparison tap: the linear-filtered depth texture gives 2 x 2 percentage-closer filtering.
    float lit = texture(uShadowMap, vec3(p.xy, p.z - 2.0 * uShadowTexel));
    return mix(1.0, lit, uShadowStrength);
}
#else
in vec4 vLightDepth;
#ifndef UNTEXTURED
in vec2 vUv;
#endif
#endif

void main() {
#ifdef SHADOWS
    vec3 light = vAmbientDepth.rgb + vSunU.rgb * SunVisibility();
    vec2 uv = vec2(vSunU.a, vShadowV.a);
    float d = vAmbientDepth.a;
#else
    vec3 light = vLightDepth.rgb;
    float d = vLightDepth.a;
#ifndef UNTEXTURED
    vec2 uv = vUv;
#endif
#endif
#ifdef UNTEXTURED
    vec3 rgb = light;
#else
    vec3 rgb = light * texture(uTexture, uAtlas.xy + uv * uAtlas.zw).rgb;
#endif
    if (uFogMode != 0) {
        float f;
        if (uFogMode == 1) {
            f = clamp((d - uFogParams.x) / max(uFogParams.y - uFogParams.x, 0.001), 0.0, 1.0);
        } else if (uFogMode == 2) {
            f = 1.0 - exp(-uFogParams.z * d);
        } else {
            f = 1.0 - exp(-(uFogParams.z * d) * (uFogParams.z * d));
        }
        rgb = mix(rgb, uFogColor, f);
    }
    fragColor = vec4(rgb, 1.0);
}
)";

// Reads position and matrix rows from the same locations as the instanced mesh shader, so the same
// vertex arrays serve both. The mesh shader's shadow lookup fits only if it gets the light matrix
// used here.
constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aRow0;
layout(location = 5) in vec4 aRow1;
layout(location = 6) in vec4 aRow2;
uniform mat4 uLightViewProj;
void main() {
    vec4 p = vec4(aPosition, 1.0);
    gl_Position = uLightViewProj * vec4(dot(aRow0, p), dot(aRow1, p), dot(aRow2, p), 1.0);
}
)";

// Depth only: no colour output, so the rasteriser writes depth and nothing else.
constexpr const char* kShadowFragment = R"(
void main() {
}
)";

// Needs no vertex attributes: vertex ids 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), one
// triangle that covers the whole screen. Setting z equal to w puts the depth at 1.0, the far
// plane, so a less-or-equal depth test passes only where nothing nearer was drawn.
constexpr const char* kSkyVertex = R"(
uniform mat4 uInvViewProj;
// Ray from the near to the far plane. Both unprojected points have a w that is constant over the
// screen (perspective or orthographic), so the ray is affine in screen position and interpolates
// exactly: the fragment shader only normalises it.
out vec3 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vec4 nearPoint = uInvViewProj * vec4(p, -1.0, 1.0);
    vec4 farPoint = uInvViewProj * vec4(p, 1.0, 1.0);
    vRay = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Both gradients meet at uHorizon when dir.y is 0. Upwards, the 0.6 power leaves the horizon
// colour quickly, with dir.y = 0.1 already about 0.25 of the way to uTop; downwards, uGround is
// reached in full at dir.y = -1/6. The power of 900 draws a tight sun disc and the power of 12 a
// wide halo. The dot product is clamped first because pow is undefined for a negative base.
constexpr const char* kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform int uProcedural;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vRay);
    vec3 rgb;
    if (dir.y >= 0.0) {
        rgb = mix(uHorizon, uTop, pow(dir.y, 0.6));
    } else {
        rgb = mix(uHorizon, uGround, min(1.0, -dir.y * 6.0));
    }
    if (uProcedural != 0) {
        float s = max(dot(dir, uToSun), 0.0);
        rgb += uSunColor * (pow(s, 900.0) * 3.0 + pow(s, 12.0) * 0.25);
    }
    fragColor = vec4(rgb, 1.0);
}
)";

// The corners arrive already placed in world space, so only the camera projection is left to
// apply.
constexpr const char* kBillboardVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Shared by the billboard and overlay programs, so both vertex shaders must output vUv and vColor
// with these types. Alpha is passed on for the blend stage.
constexpr const char* kTexturedFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// Maps pixels to clip space with y pointing up: on an 800 x 600 target, (0, 0) lands at (-1, -1),
// the bottom left, and (400, 300) at the centre.
constexpr const char* kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Built on first use and kept for the life of the process; no code here clears it, so creating a
// new renderer does not make old messages appear again.
std::set<std::string>& Reported() {
    static std::set<std::string> reported;
    return reported;
}

// The key decides, not the text: two mesh variants that both fail in the vertex stage share the
// key "meshvertex", and only the first is logged.
void ReportOnce(const std::string& key, const std::string& message) {
    if (Reported().insert(key).second) {
        LogError("{}", message);
    }
}

unsigned int Compile(GLenum stage, const char* body, bool es, const char* defines, const char* name) {
    // GLSL wants the version line before anything else, so the defines follow the header. ES has
    // no default precision for floats in fragment shaders or for sampler2DShadow, so both are
    // declared.
    const char* header = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n"
                            : "#version 330 core\n";
    const char* parts[3] = {header, defines, body};
    const GLuint shader = glCreateShader(stage);
    // Null lengths tell GL that each part is null-terminated.
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) {
        return shader;
    }
    // Longer compiler logs are cut to fit, still null-terminated.
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
    const char* stageName = stage == GL_VERTEX_SHADER ? "vertex" : "fragment";
    ReportOnce(std::string(name) + stageName, fmt::format("shader '{}' ({}) does not compile: {}", name, stageName, log));
    glDeleteShader(shader);
    return 0;
}

}  // namespace

// The header's extern declarations give these constants external linkage; without that include,
// const at namespace scope would make them local to this translation unit.
const ShaderSource kMeshShader{"mesh", kMeshVertex, kMeshFragment};
const ShaderSource kShadowShader{"shadow", kShadowVertex, kShadowFragment};
const ShaderSource kSkyShader{"sky", kSkyVertex, kSkyFragment};
const ShaderSource kBillboardShader{"billboard", kBillboardVertex, kTexturedFragment};
const ShaderSource kOverlayShader{"overlay", kOverlayVertex, kTexturedFragment};

unsigned int BuildProgram(const ShaderSource& source, bool es, const char* defines) {
    // Both stages are compiled before either result is tested, so one run can report errors in
    // each.
    const GLuint vs = Compile(GL_VERTEX_SHADER, source.vertex, es, defines, source.name);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, source.fragment, es, defines, source.name);
    if (vs == 0 || fs == 0) {
        // Deleting name 0 is ignored by GL, so the stage that failed needs no separate check.
        glDeleteShader(vs);
        glDeleteShader(fs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // The shaders are still attached, so GL only marks them for deletion and frees them together
    // with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        ReportOnce(std::string(source.name) + "link", fmt::format("shader '{}' does not link: {}", source.name, log));
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Errors raised before the call are also attributed to `where`, so checking after each pass
// narrows down the source. The result is false whenever an error was pending, even if its message
// was logged before.
bool CheckErrors(const char* where) {
    bool clean = true;
    // GL can hold several error flags, and each glGetError call clears one. The limit of 16 ends
    // the loop even if the driver keeps returning errors.
    for (int i = 0; i < 16; ++i) {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR) {
            break;
        }
        clean = false;
        // The key holds the code in decimal and the message in hex: error 1282 is shown as 0x0502.
        ReportOnce(std::string("gl:") + where + std::to_string(error),
                   fmt::format("GL error 0x{:04x} in {}", static_cast<unsigned>(error), where));
    }
    return clean;
}

}  // namespace engine::gl
