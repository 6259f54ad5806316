/*
 * Holds the GLSL sources as string constants, to be compiled into programs by whoever uses them.
 * Each vertex stage hands its outputs to a fragment stage under the same names and types, so a
 * change to one side of a pair must be made in the other. The sky, copy, blur and depth-of-field
 * stages take only vUv, which the full-screen vertex stage writes. Each string starts right after
 * the opening bracket because #version must come before anything else in a shader.
 */
#include "engine/render/GlShaders.h"

namespace engine::glsl {

// The model matrix arrives as four column vectors, since an attribute slot holds at most a vec4.
// Normals use the inverse transpose so that uneven scale keeps them perpendicular to the surface;
// this needs a matrix without zero scale. The shadow lookup point is pushed out along the normal
// so a surface does not shadow itself. iUv holds offset in xy and scale in zw: uv 0.5 with scale 2
// and offset 0.25 gives 1.25.
const char* const kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iUv;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out vec4 vShadow;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = normalize(transpose(inverse(mat3(model))) * aNormal);
    vColor = aColor * iColor;
    vUv = aUv * iUv.zw + iUv.xy;
    vShadow = uShadowMatrix * vec4(world.xyz + vNormal * uShadowNormalOffset, 1.0);
    gl_Position = uViewProjection * world;
}
)";

// shadowAt returns 1 for lit and 0 for shadowed; points outside the map count as lit. Soft mode
// averages nine comparisons around the point. Lights past kMaxLights are ignored, and light
// directions must come in at unit length. Attenuation reaches zero at the range: at distance 5 of
// 10 it is 0.75 squared, about 0.56. A spot needs its outer cosine below its inner one, or
// smoothstep is undefined. Fog from 10 to 50 leaves half the colour at distance 30; additive
// surfaces fade to black instead, so they add nothing rather than adding fog colour.
const char* const kLitFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
const int kMaxLights = 8;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec4 vShadow;
uniform sampler2D uTexture;
uniform bool uFlipV;
uniform sampler2DShadow uShadowMap;
uniform int uShadowMode;       // 0 none, 1 hard, 2 soft
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform int uLightCount;
uniform vec4 uLightPosition[kMaxLights];  // xyz position, w type (0 sun, 1 point, 2 spot)
uniform vec4 uLightDirection[kMaxLights]; // xyz direction, w range
uniform vec4 uLightColor[kMaxLights];     // rgb colour x intensity, a casts the shadow map
uniform vec4 uLightSpot[kMaxLights];      // x cos outer, y cos inner
uniform vec3 uCameraPosition;
uniform vec3 uAmbient;
uniform vec3 uFog;                         // start, end, on
uniform vec3 uFogColor;
uniform bool uLit;
uniform bool uReceiveShadows;
uniform bool uAdditive;
out vec4 oColor;

float shadowAt() {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    if (uShadowMode == 1) return texture(uShadowMap, p);
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            sum += texture(uShadowMap, p + vec3(vec2(x, y) * uShadowTexel, 0.0));
    return sum / 9.0;
}

void main() {
    vec2 uv = uFlipV ? vec2(vUv.x, 1.0 - vUv.y) : vUv;
    vec4 base = texture(uTexture, uv) * vColor;
    vec3 c = base.rgb;
    if (uLit) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 light = uAmbient * (0.8 + 0.2 * n.y);
        for (int i = 0; i < kMaxLights; ++i) {
            if (i >= uLightCount) break;
            vec4 pos = uLightPosition[i];
            vec4 dir = uLightDirection[i];
            vec3 col = uLightColor[i].rgb;
            if (pos.w < 0.5) {
                float ndl = max(dot(n, -dir.xyz), 0.0);
                float s = 1.0;
                if (uLightColor[i].a > 0.5 && uReceiveShadows && uShadowMode > 0 && ndl > 0.0)
                    s = mix(1.0, shadowAt(), uShadowStrength);
                light += col * ndl * s;
            } else {
                vec3 l = pos.xyz - vWorld;
                float d = length(l);
                float r = max(dir.w, 1e-3);
                float att = clamp(1.0 - (d * d) / (r * r), 0.0, 1.0);
                att *= att;
                l /= max(d, 1e-4);
                if (pos.w > 1.5) att *= smoothstep(uLightSpot[i].x, uLightSpot[i].y, dot(-l, dir.xyz));
                light += col * max(dot(n, l), 0.0) * att;
            }
        }
        c *= light;
    }
    if (uFog.z > 0.5) {
        float d = distance(vWorld, uCameraPosition);
        float f = clamp((uFog.y - d) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
        c = uAdditive ? c * f : mix(uFogColor, c, f);
    }
    oColor = vec4(c, base.a);
}
)";

// Attribute locations match those of kLitVertex, so one mesh and instance layout fits both
// programs.
const char* const kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
}
)";

// Writes no colour: the depth test stores the depth by itself, but a program still needs a
// fragment stage.
const char* const kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Positions are already in world space, so there is no model matrix. Locations 1 and 2 are uv and
// colour here, unlike in kLitVertex.
const char* const kWorldVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
    vWorld = aPosition;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The fog formula repeats the one in kLitFragment and must stay equal to it, or meshes and world
// triangles would fade differently at the same distance. Alpha is left out of the fog.
const char* const kWorldFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform bool uFlipV;
uniform vec3 uCameraPosition;
uniform vec3 uFog;
uniform vec3 uFogColor;
uniform bool uAdditive;
out vec4 oColor;
void main() {
    vec2 uv = uFlipV ? vec2(vUv.x, 1.0 - vUv.y) : vUv;
    vec4 c = texture(uTexture, uv) * vColor;
    if (uFog.z > 0.5) {
        float d = distance(vWorld, uCameraPosition);
        float f = clamp((uFog.y - d) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
        c.rgb = uAdditive ? c.rgb * f : mix(uFogColor, c.rgb, f);
    }
    oColor = c;
}
)";

// Maps 0..uScreen to clip space with y growing upwards: on an 800 x 600 screen, (400, 150) becomes
// (0, -0.5).
const char* const kOverlayVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// With uFlipV set, v is mirrored: 0.2 reads the texture at 0.8.
const char* const kOverlayFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform bool uFlipV;
out vec4 oColor;
void main() {
    vec2 uv = uFlipV ? vec2(vUv.x, 1.0 - vUv.y) : vUv;
    oColor = texture(uTexture, uv) * vColor;
}
)";

// Needs no vertex buffer, just a draw of three vertices. Ids 0, 1 and 2 give (0,0), (2,0) and
// (0,2), which land at (-1,-1), (3,-1) and (-1,3) in clip space; the part inside the viewport has
// uv 0..1.
const char* const kFullscreenVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Unprojects the pixel's far-plane point and takes the direction from the camera to it, so the
// matrix must include the camera's position. The split at the horizon also keeps pow from a
// negative base. Below it the colour darkens to 60%, reached at h = -1/3. Fog covers everything at
// or under the horizon and is gone by h = 0.35.
const char* const kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uFog;
uniform vec3 uFogColor;
out vec4 oColor;
void main() {
    vec4 w = uInverseViewProjection * vec4(vUv * 2.0 - 1.0, 1.0, 1.0);
    vec3 dir = normalize(w.xyz / w.w - uCameraPosition);
    float h = dir.y;
    vec3 c = h >= 0.0 ? mix(uHorizon, uTop, pow(h, 0.6)) : mix(uHorizon, uHorizon * 0.6, min(-h * 3.0, 1.0));
    if (uFog.z > 0.5) c = mix(uFogColor, c, smoothstep(0.0, 0.35, h));
    oColor = vec4(c, 1.0);
}
)";

// A rect of (0, 0, 0.5, 0.5) stretches one quarter of the source over the viewport.
const char* const kCopyFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uSource;
uniform vec4 uSourceRect;  // xy offset, zw size in source uv
out vec4 oColor;
void main() {
    oColor = texture(uSource, uSourceRect.xy + vUv * uSourceRect.zw);
}
)";

// Blurs along uStep alone, so a blur in both directions takes two passes. The weights add up to
// 0.227 + 2 x 0.387 = 1.001, which keeps the brightness. Taps are clamped to the source rect so
// that texels beyond it do not bleed in.
const char* const kBlurFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uSource;
uniform vec4 uSourceRect;
uniform vec2 uStep;  // source uv between taps
out vec4 oColor;
void main() {
    vec2 uv = uSourceRect.xy + vUv * uSourceRect.zw;
    vec2 lo = uSourceRect.xy, hi = uSourceRect.xy + uSourceRect.zw;
    const float w[5] = float[5](0.227, 0.195, 0.122, 0.054, 0.016);
    vec4 sum = texture(uSource, uv) * w[0];
    for (int i = 1; i < 5; ++i) {
        sum += texture(uSource, clamp(uv + uStep * float(i), lo, hi)) * w[i];
        sum += texture(uSource, clamp(uv - uStep * float(i), lo, hi)) * w[i];
    }
    oColor = sum;
}
)";

// Turns stored depth back into view distance, so uClip must match the perspective projection that
// wrote it: with near 1 and far 3, a stored 0.5 gives 1.5. Blur grows with the distance from
// focus: focus 10, range 5 and z 12 mix in 40%. The range must not be zero. Bloom adds the blurred
// light above the threshold, even where the image is sharp.
const char* const kDepthOfFieldFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uSharp;
uniform sampler2D uBlurred;
uniform sampler2D uDepth;
uniform vec4 uSharpRect;
uniform vec4 uBlurredRect;
uniform vec2 uClip;      // near, far
uniform vec2 uFocus;     // distance, range
uniform vec2 uBloom;     // threshold, intensity
out vec4 oColor;
void main() {
    vec2 suv = uSharpRect.xy + vUv * uSharpRect.zw;
    vec2 buv = uBlurredRect.xy + vUv * uBlurredRect.zw;
    vec4 sharp = texture(uSharp, suv);
    vec4 blurred = texture(uBlurred, buv);
    float n = uClip.x, f = uClip.y;
    float ndc = texture(uDepth, suv).r * 2.0 - 1.0;
    float a = (f + n) / (f - n), b = -2.0 * f * n / (f - n);
    float z = b / (ndc - a);
    float coc = clamp(abs(z - uFocus.x) / uFocus.y, 0.0, 1.0);
    vec3 c = mix(sharp.rgb, blurred.rgb, coc);
    c += max(blurred.rgb - vec3(uBloom.x), 0.0) * uBloom.y;
    oColor = vec4(c, 1.0);
}
)";

}  // namespace engine::glsl
