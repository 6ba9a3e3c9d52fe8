// CPU cost of making each launch picture ready for upload (read, inflate, unfilter, premultiply,
// convert to RGBA4444, cut the empty rows), one picture at a time on the calling thread, as a
// decoder worker does it at launch. The pictures are the bundle's own, retina size.
#include <benchmark/benchmark.h>

#include "CCTexturePrefetcher.h"

#include <string>

using namespace engine;

namespace {

const char* const kLaunchPictures[] = {"VX_LaunchSheet-hd.png", "goldFont-hd.png", "slidergroove-hd.png",
                                       "sliderBar-hd.png",      "VX_GameSheet-hd.png", "particleImgSheet-hd.png",
                                       "VX_GameSheet2-hd.png"};

void BM_DecodeLaunchPicture(benchmark::State& state) {
    const std::string path = std::string(VEXMORA_BUNDLE_DIR) + "/" + kLaunchPictures[state.range(0)];
    state.SetLabel(kLaunchPictures[state.range(0)]);
    for (auto _ : state) {
        CCDecodedTexture decoded;
        if (!decodeTextureFile(path, kCCTexture2DPixelFormat_RGBA4444, decoded)) {
            state.SkipWithError("the picture did not decode");
            return;
        }
        benchmark::DoNotOptimize(decoded.pixels.data());
    }
}
BENCHMARK(BM_DecodeLaunchPicture)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// All seven in launch order, as the workers get through them between them.
void BM_DecodeAllLaunchPictures(benchmark::State& state) {
    for (auto _ : state) {
        for (const char* name : kLaunchPictures) {
            CCDecodedTexture decoded;
            if (!decodeTextureFile(std::string(VEXMORA_BUNDLE_DIR) + "/" + name, kCCTexture2DPixelFormat_RGBA4444,
                                   decoded)) {
                state.SkipWithError("a picture did not decode");
                return;
            }
            benchmark::DoNotOptimize(decoded.pixels.data());
        }
    }
}
BENCHMARK(BM_DecodeAllLaunchPictures)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
