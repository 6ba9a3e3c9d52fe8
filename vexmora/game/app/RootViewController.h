#pragma once
// The controller whose view is the GL view: it keeps the game in portrait (either way up) and
// prepares mail for the player.
#include <string>

class RootViewController {
public:
    // Orientation numbers as the platform counts them: 1 portrait, 2 portrait upside down,
    // 3 and 4 the landscapes. The mask has bit n set for orientation n.
    static constexpr int kPortrait = 1;
    static constexpr int kPortraitUpsideDown = 2;

    int supportedInterfaceOrientations() const { return (1 << kPortrait) | (1 << kPortraitUpsideDown); }
    bool shouldAutorotateToInterfaceOrientation(int orientation) const {
        return orientation == kPortrait || orientation == kPortraitUpsideDown;
    }

    // The recipient may be empty. False when no mail can be prepared; nothing is shown then.
    bool sendMail(const std::string& subject, const std::string& body, const std::string& recipient);
};
