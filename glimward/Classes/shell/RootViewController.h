#pragma once
// The window's root controller: the interface stays portrait and the director turns the GL
// rendering to either landscape.
namespace glimward {

class RootViewController {
public:
    static constexpr int kPortrait = 1;
    static constexpr int kLandscapeLeft = 3;
    static constexpr int kLandscapeRight = 4;

    // With rotation disallowed every request is refused and the director is left alone; a
    // landscape request turns the director (which turns the overlay); only portrait is answered true.
    bool shouldAutorotateToInterfaceOrientation(int orientation);
};

}  // namespace glimward
