// The OpenGL ES 3.0 entry points the GL back end calls, looked up through SDL at start.
#pragma once

#include <GLES3/gl3.h>

namespace engine {

// clang-format off
#define KESTREL_GL_FUNCTIONS(X) \
    X(ActiveTexture) X(AttachShader) X(BindBuffer) X(BindFramebuffer) X(BindSampler) \
    X(BindTexture) X(BindVertexArray) X(BlendFuncSeparate) X(BlitFramebuffer) X(BufferData) \
    X(CheckFramebufferStatus) X(Clear) X(ClearColor) X(ClearDepthf) X(ColorMask) \
    X(CompileShader) X(CreateProgram) X(CreateShader) X(CullFace) X(DeleteBuffers) \
    X(DeleteFramebuffers) X(DeleteProgram) X(DeleteSamplers) X(DeleteShader) X(DeleteTextures) \
    X(DeleteVertexArrays) X(DepthFunc) X(DepthMask) X(Disable) X(DrawArrays) X(DrawBuffers) \
    X(DrawElements) X(DrawElementsInstanced) X(Enable) X(EnableVertexAttribArray) \
    X(FramebufferTexture2D) X(FrontFace) X(GenBuffers) X(GenFramebuffers) X(GenSamplers) \
    X(GenTextures) X(GenVertexArrays) X(GetError) X(GetProgramInfoLog) X(GetProgramiv) \
    X(GetShaderInfoLog) X(GetShaderiv) X(GetString) X(GetUniformLocation) X(LinkProgram) \
    X(PixelStorei) X(PolygonOffset) X(ReadBuffer) X(ReadPixels) X(SamplerParameteri) X(Scissor) \
    X(ShaderSource) X(TexImage2D) X(TexParameteri) X(TexSubImage2D) X(Uniform1f) X(Uniform1i) \
    X(Uniform2f) X(Uniform3f) X(Uniform4f) X(Uniform4fv) X(UniformMatrix4fv) X(UseProgram) \
    X(VertexAttribDivisor) X(VertexAttribPointer) X(Viewport)
// clang-format on

struct GlFunctions {
#define KESTREL_GL_DECLARE(name) decltype(&::gl##name) name = nullptr;
    KESTREL_GL_FUNCTIONS(KESTREL_GL_DECLARE)
#undef KESTREL_GL_DECLARE

    /// Looks every entry point up; returns the name of the first one missing, or null.
    const char* load(void* (*getProc)(const char*));
};

}  // namespace engine
