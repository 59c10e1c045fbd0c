// pngprobe: reads a PNG and reports colours, for screenshot tests.
//   pngprobe FILE X Y             the RGB of one pixel (origin top-left)
//   pngprobe FILE X0 Y0 X1 Y1     the mean RGB of a box and the share of its pixels brighter than 200
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4 && argc != 6) {
        std::fprintf(stderr, "usage: pngprobe FILE X Y | pngprobe FILE X0 Y0 X1 Y1\n");
        return 2;
    }
    int w, h, n;
    unsigned char* px = stbi_load(argv[1], &w, &h, &n, 3);
    if (!px) {
        std::fprintf(stderr, "pngprobe: cannot read %s\n", argv[1]);
        return 1;
    }
    int x0 = std::atoi(argv[2]), y0 = std::atoi(argv[3]);
    int x1 = argc == 6 ? std::atoi(argv[4]) : x0, y1 = argc == 6 ? std::atoi(argv[5]) : y0;
    if (x0 < 0 || y0 < 0 || x1 >= w || y1 >= h || x1 < x0 || y1 < y0) {
        std::fprintf(stderr, "pngprobe: box outside the %dx%d image\n", w, h);
        stbi_image_free(px);
        return 1;
    }
    double sum[3] = {0, 0, 0};
    long bright = 0, count = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const unsigned char* p = px + (size_t(y) * w + x) * 3;
            for (int c = 0; c < 3; ++c) sum[c] += p[c];
            if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++bright;
            ++count;
        }
    std::printf("%d %d %d %.3f\n", int(sum[0] / count), int(sum[1] / count), int(sum[2] / count),
                double(bright) / double(count));
    stbi_image_free(px);
    return 0;
}
