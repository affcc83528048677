// A full-screen quad at the far plane (depth 1), behind everything; the fragment shader turns
// each pixel into a view ray.
layout(location = 0) in vec2 aCorner;  // 0..1

out vec2 vNdc;

void main() {
  vNdc = aCorner * 2.0 - 1.0;
  gl_Position = vec4(vNdc, 1.0, 1.0);
}
