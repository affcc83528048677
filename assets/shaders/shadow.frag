// Depth is all the shadow map keeps; the colour written here is discarded.
out vec4 fragColor;

void main() {
  fragColor = vec4(1.0);
}
