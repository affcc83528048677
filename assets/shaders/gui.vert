// A GUI-pass rectangle in pixels from the top-left corner.
layout(location = 0) in vec2 aCorner;  // 0..1

uniform vec4 uRect;      // x, y, width, height in pixels
uniform vec2 uScreen;    // screen size in pixels

out vec2 vUv;

void main() {
  vec2 p = uRect.xy + aCorner * uRect.zw;
  vUv = aCorner;
  gl_Position = vec4(p.x / uScreen.x * 2.0 - 1.0, 1.0 - p.y / uScreen.y * 2.0, 0.0, 1.0);
}
