// Unlit coloured geometry: beams and particles, built facing the camera on the CPU.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;

uniform mat4 uViewProjection;

out vec4 vColor;
out vec3 vWorldPos;

void main() {
  vColor = aColor;
  vWorldPos = aPosition;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
