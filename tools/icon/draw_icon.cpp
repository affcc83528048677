// Draws the game's icon, a snowflake over a campfire's glow on a winter night, at the sizes the
// desktop's icon theme wants: draw_icon OUT_DIR SIZE... writes OUT_DIR/SIZExSIZE/apps/yulefire.png.
// Every pixel is sampled 4 x 4 times, so small sizes stay smooth without an image editor.
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr float kPi = 3.14159265f;

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

// `top` laid over `under` with `top.a` as its cover.
Rgba Over(const Rgba& top, const Rgba& under) {
  const float a = top.a + under.a * (1 - top.a);
  if (a <= 0) return {};
  auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
  return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

// Distance from p to the segment a..b.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  const float vx = bx - ax, vy = by - ay;
  const float t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
  return std::hypot(px - ax - t * vx, py - ay - t * vy);
}

// Distance to the snowflake's strokes: six arms, each with two pairs of side branches.
float SnowflakeDistance(float x, float y) {
  float d = 1e9f;
  for (int arm = 0; arm < 6; ++arm) {
    const float angle = arm * kPi / 3 + kPi / 2;
    const float c = std::cos(angle), s = std::sin(angle);
    // The point in the arm's frame: the arm runs along +u.
    const float u = x * c + y * s, v = -x * s + y * c;
    d = std::min(d, SegmentDistance(u, v, 0, 0, 0.62f, 0));
    for (float at : {0.28f, 0.46f}) {
      const float len = at < 0.3f ? 0.17f : 0.13f;
      d = std::min(d, SegmentDistance(u, v, at, 0, at + len * 0.7f, len * 0.7f));
      d = std::min(d, SegmentDistance(u, v, at, 0, at + len * 0.7f, -len * 0.7f));
    }
  }
  return d;
}

// The icon at (x, y) in -1..1, y up.
Rgba Sample(float x, float y) {
  const float r = std::hypot(x, y);
  Rgba pixel;
  if (r < 0.96f) {
    // Night sky, lighter towards the fire at the bottom.
    const float glow = std::exp(-((x * x) * 2.5f + (y + 0.85f) * (y + 0.85f) * 3.0f));
    pixel = {0.05f + 0.85f * glow, 0.10f + 0.38f * glow, 0.28f - 0.1f * glow, 1};
  }
  // A soft edge of one sample's width keeps the disc round.
  const float edge = std::clamp((0.96f - r) / 0.02f, 0.0f, 1.0f);
  pixel.a *= edge;
  // The flames: three tongues rising from the bottom of the disc.
  for (int i = 0; i < 3; ++i) {
    const float cx = (i - 1) * 0.17f, height = i == 1 ? 0.5f : 0.34f;
    const float fy = (y + 0.82f) / height;  // 0 at the base, 1 at the tip
    if (fy < 0 || fy > 1) continue;
    const float half = 0.12f * std::sqrt(1 - fy) * (1 + 0.5f * std::sin(fy * kPi));
    const float fx = std::abs(x - cx);
    if (fx < half) {
      const float heat = 1 - fy;
      const Rgba flame{1.0f, 0.45f + 0.5f * heat, 0.08f + 0.3f * heat * heat, 0.95f * edge};
      pixel = Over(flame, pixel);
    }
  }
  // The snowflake, white with a faint blue outline so it reads on the glow too.
  const float d = SnowflakeDistance((x) / 0.78f, (y - 0.2f) / 0.78f) * 0.78f;
  if (d < 0.075f) pixel = Over({0.55f, 0.75f, 1.0f, 0.8f * edge}, pixel);
  if (d < 0.05f) pixel = Over({1, 1, 1, edge}, pixel);
  return pixel;
}

bool DrawIcon(int size, const std::filesystem::path& file) {
  std::vector<unsigned char> rgba(size_t(size) * size * 4);
  constexpr int kSub = 4;
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      Rgba sum;
      for (int sy = 0; sy < kSub; ++sy) {
        for (int sx = 0; sx < kSub; ++sx) {
          const float x = ((px + (sx + 0.5f) / kSub) / size) * 2 - 1;
          const float y = 1 - ((py + (sy + 0.5f) / kSub) / size) * 2;
          const Rgba s = Sample(x, y);
          sum.r += s.r * s.a;
          sum.g += s.g * s.a;
          sum.b += s.b * s.a;
          sum.a += s.a;
        }
      }
      unsigned char* out = &rgba[(size_t(py) * size + px) * 4];
      const float a = sum.a / (kSub * kSub);
      auto channel = [&](float premultiplied) {
        return static_cast<unsigned char>(std::lround(std::clamp(sum.a > 0 ? premultiplied / sum.a : 0.0f, 0.0f, 1.0f) * 255));
      };
      out[0] = channel(sum.r);
      out[1] = channel(sum.g);
      out[2] = channel(sum.b);
      out[3] = static_cast<unsigned char>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  return stbi_write_png(file.c_str(), size, size, 4, rgba.data(), size * 4) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: draw_icon OUT_DIR SIZE...\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 8 || size > 1024) {
      std::fprintf(stderr, "draw_icon: size %s is not from 8 to 1024\n", argv[i]);
      return 2;
    }
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    if (!DrawIcon(size, out / folder / "apps" / "yulefire.png")) {
      std::fprintf(stderr, "draw_icon: cannot write %s\n", (out / folder).c_str());
      return 1;
    }
  }
  return 0;
}
