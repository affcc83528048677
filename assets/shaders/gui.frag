// Samples a 2 x 2 texture the way a GPU's bilinear filter does with clamped edges.
in vec2 vUv;

uniform vec4 uPixels[4];  // (0,0) (1,0) (0,1) (1,1); row 0 is the bottom of the texture

out vec4 fragColor;

void main() {
  // The rectangle's top edge shows the texture's top row (y = 1).
  vec2 t = clamp(vec2(vUv.x, 1.0 - vUv.y) * 2.0 - 0.5, 0.0, 1.0);
  vec4 bottom = mix(uPixels[0], uPixels[1], t.x);
  vec4 top = mix(uPixels[2], uPixels[3], t.x);
  fragColor = mix(bottom, top, t.y);
}
