// Every sound both bundles list, written and read back as a game would play it: an effect starts and
// ends at zero, so it neither clicks when it ends nor when it loops; a music loop has no step, at its
// loop point or anywhere else, that stands out against the steps around it.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/bundlegen/Manifest.h"
#include "tools/bundlegen/SoundSynth.h"

namespace fs = std::filesystem;
using namespace bundlegen;

namespace {

std::vector<float> readMono(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file || info.channels != 1) {
        if (file) sf_close(file);
        return {};
    }
    std::vector<float> samples(static_cast<size_t>(info.frames));
    samples.resize(static_cast<size_t>(std::max<sf_count_t>(0, sf_readf_float(file, samples.data(), info.frames))));
    sf_close(file);
    return samples;
}

// The steps between neighbouring samples of a loop, the one from its last sample back to its first
// at index 0.
std::vector<float> loopSteps(const std::vector<float>& samples) {
    std::vector<float> steps(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        steps[i] = std::fabs(samples[i] - samples[(i + samples.size() - 1) % samples.size()]);
    return steps;
}

// The largest of `width` steps from each start, going round the loop.
std::vector<float> runningLargest(const std::vector<float>& steps, size_t width) {
    const size_t n = steps.size();
    std::vector<float> largest(n);
    std::deque<size_t> window;  // positions whose steps fall from front to back
    for (size_t end = 0; end < n + width - 1; ++end) {
        while (!window.empty() && steps[window.back() % n] <= steps[end % n]) window.pop_back();
        window.push_back(end);
        if (window.front() + width <= end) window.pop_front();
        if (end + 1 >= width) largest[(end + 1 - width) % n] = steps[window.front() % n];
    }
    return largest;
}

struct Click {
    double ratio = 0;  // the step over the largest step near it
    size_t at = 0;
};

// The step that stands out most against the steps within 10 ms either side of it, leaving out its
// two nearest neighbours on each side, which share its slope.
Click worstClick(const std::vector<float>& samples) {
    const size_t n = samples.size(), reach = kSampleRate / 100, gap = 3;
    const std::vector<float> steps = loopSteps(samples);
    const std::vector<float> largest = runningLargest(steps, reach - gap + 1);
    Click worst;
    for (size_t i = 0; i < n; ++i) {
        const float before = largest[(i + n - reach) % n], after = largest[(i + gap) % n];
        const double ratio = steps[i] / std::max(1e-6f, std::max(before, after));
        if (ratio > worst.ratio) worst = Click{ratio, i};
    }
    return worst;
}

}  // namespace

TEST(SoundSynth, EveryEffectEndsAtZeroAndEveryMusicLoopsWithoutAStep) {
    const std::string dir = (fs::path(TEST_BINARY_DIR) / "out" / "sound-steps").string();
    fs::remove_all(dir);
    fs::create_directories(dir);
    int effects = 0, loops = 0;
    for (const char* manifestPath :
         {"/../../../glimward/Resources/bundle.manifest", "/../../../vexmora/resources/bundle.manifest"}) {
        Manifest manifest;
        std::string error;
        ASSERT_TRUE(loadManifest(std::string(TEST_SOURCE_DIR) + manifestPath, manifest, error)) << error;
        for (const SoundSpec& spec : manifest.sounds) {
            const std::string path = dir + "/" + spec.name;
            ASSERT_TRUE(writeSound(spec, path, error)) << error;
            const std::vector<float> samples = readMono(path);
            ASSERT_GT(samples.size(), size_t(kSampleRate / 100)) << spec.name;
            if (spec.kind == "music") {
                const Click click = worstClick(samples);
                // A click is a step several times those beside it; smooth music stays within a few tenths.
                EXPECT_LT(click.ratio, 1.4) << spec.name << ": a step of " << loopSteps(samples)[click.at] << " at "
                                            << double(click.at) / kSampleRate << " s";
                ++loops;
            } else {
                // Within one 16-bit step of zero.
                EXPECT_LE(std::fabs(samples.front()), 1.0f / 32768) << spec.name;
                EXPECT_LE(std::fabs(samples.back()), 1.0f / 32768) << spec.name;
                ++effects;
            }
        }
    }
    EXPECT_EQ(loops, 3);
    EXPECT_GT(effects, 70);
}
