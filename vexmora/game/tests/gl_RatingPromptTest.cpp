// The rating prompt the game opens itself: it goes straight to the configured ratings page through
// the URL opener, takes its loading circle away, and leaves the prompt's own prompt free again.
#include "PanelTestSupport.h"

#include "AppController.h"
#include "AppDelegate.h"
#include "GameSettings.h"
#include "LoadingCircle.h"
#include "MainQueue.h"
#include "PlatformBridge.h"
#include "platform/UrlOpener.h"
#include "platform/tests/UrlOpenerStandIn.h"

namespace {

class RatingPromptTest : public PanelTestFixture {
protected:
    void TearDown() override {
        setNetworkCheck(nullptr);
        PanelTestFixture::TearDown();
    }
};

TEST_F(RatingPromptTest, AGameOpenedPromptOpensTheRatingsPageAndHidesTheCircle) {
    AppDelegate game;
    AppController controller(game);
    setNetworkCheck([] { return true; });
    const std::string page = GameSettings::shared().get("ratingsPage");
    EXPECT_TRUE(platform::isAcceptedUrl(page)) << "the bundle's settings name a web page: '" << page << "'";

    UrlOpenerStandIn opener(std::string(TEST_BINARY_DIR) + "/rating-xdg");
    controller.promptForRating();
    LoadingCircle* circle = game.getLoadingCircle();
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->getParent(), scene) << "the circle waits for the prompt";
    circle->retain();
    MainQueue::sharedQueue()->drain();
    EXPECT_EQ(opener.arguments(), page + "\n");
    EXPECT_EQ(game.getLoadingCircle(), nullptr);
    advance(0.5);
    EXPECT_EQ(circle->getParent(), nullptr) << "the circle has faded away";
    circle->release();
    EXPECT_TRUE(controller.shouldPromptForRating()) << "the next prompt is the prompt's own again";
}

}  // namespace
