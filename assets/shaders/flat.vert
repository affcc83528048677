// Unlit coloured geometry: beams and particles, built facing the camera on the CPU.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aCorner;  // 0..1 across a particle's quad

uniform mat4 uViewProjection;

out vec4 vColor;
out vec3 vWorldPos;
out vec2 vCorner;

void main() {
  vColor = aColor;
  vWorldPos = aPosition;
  vCorner = aCorner;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
