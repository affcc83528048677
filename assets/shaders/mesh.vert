// Lit, instanced meshes. The loader puts the version line (and precision for GLES) first.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aEmission;
layout(location = 9) in float aTextureScale;
layout(location = 10) in vec4 aRim;
layout(location = 11) in float aHeld;  // 1: held in front of the eye (a gun)

uniform mat4 uViewProjection;
uniform mat4 uHeldViewProjection;  // the held view's own field of view, from the same eye
uniform mat4 uShadowMatrix;  // world to the shadow map's 0..1 texture and depth

out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vEmission;
out float vTextureScale;
out vec3 vShadowPos;
out vec4 vRim;
out float vBelowTop;  // metres under the top face of a box mesh (snow caps on walls)

void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  // Good enough for the uniform and mildly non-uniform scales the level uses.
  vNormal = normalize(mat3(model) * aNormal);
  vUv = aUv;
  vColor = aColor;
  vEmission = aEmission.rgb;
  vTextureScale = aTextureScale;
  vRim = aRim;
  vBelowTop = (0.5 - aPosition.y) * length(model[1].xyz);
  // Pushed a little along the normal, so a surface does not shadow itself in stripes.
#ifdef SHADOWS
  vShadowPos = (uShadowMatrix * vec4(world.xyz + vNormal * 0.12, 1.0)).xyz;
#else
  vShadowPos = vec3(0.0);
#endif
  if (aHeld > 0.5) {
    // Over everything else: its depth squeezed into the nearest thousandth of the range, so
    // what is held never sinks into a wall or a unit close by.
    gl_Position = uHeldViewProjection * world;
    gl_Position.z = (gl_Position.z + gl_Position.w) * 0.001 - gl_Position.w;
  } else {
    gl_Position = uViewProjection * world;
  }
}
