/*
 * Plays the main menu through its buttons and its public methods, then checks what reached the
 * saved settings, the audio volume, the wallet and the pages opened. openMenu() loads the scene
 * and waits until Menu::ins is set, and the tests go through that pointer. Calling start() between
 * two visits begins a new run on the same saved settings, which is how the tests tell stored
 * choices from ones merely held in memory. Windows that are not showing are recognised by Find
 * returning null.
 */
#include <gtest/gtest.h>

#include "content/FrontendAssets.h"
#include "game/ads/AdsSequence.h"
#include "game/frontend/Menu.h"
#include "game/frontend/ScreenTest.h"
#include "game/frontend/sharetext.h"
#include "runtime/UrlOpener.h"
#include "game/progress/CoinWallet.h"
#include "runtime/ui/Text.h"

namespace ct::test {
namespace {

class MenuTest : public ScreenTest {
 protected:
  // The main menu, past its loading overlay.
  void openMenu() {
    load("MainMenu");
    step(120);
    // A failed ASSERT leaves just this helper, not the calling test, which would go on to use
    // Menu::ins.
    ASSERT_NE(Menu::ins.get(), nullptr);
  }
};

TEST_F(MenuTest, FirstStartTurnsTheSoundOnAndSetsTheFlags) {
  openMenu();
  EXPECT_EQ(settings().GetFloat("Sound"), 1);
  EXPECT_EQ(settings().GetInt("firstsound"), 1);
  EXPECT_EQ(settings().GetInt("FTMenu"), 1);
  EXPECT_TRUE(settings().HasKey("Buttons"));
  // The default of -1 tells a stored 0 from a missing key, which would otherwise read as 0 too.
  EXPECT_EQ(settings().GetInt("Buttons", -1), 0);
  EXPECT_EQ(engine->audio().volume, 1);
  EXPECT_TRUE(Menu::ins->soundShown());
  EXPECT_NE(engine->Find("Play"), nullptr);
  EXPECT_EQ(engine->Find("InappPanel"), nullptr) << "the garage waits for Play";
}

TEST_F(MenuTest, SoundOffSurvivesLeavingAndTheLevelMapStartsMuted) {
  openMenu();
  click("Sound");
  EXPECT_EQ(settings().GetFloat("Sound"), 0);
  EXPECT_EQ(engine->audio().volume, 0);
  // The level map has to honour the stored 0 by itself, before the menu is opened again.
  load("LevelSelection");
  EXPECT_EQ(engine->audio().volume, 0);
  start();
  openMenu();
  EXPECT_EQ(settings().GetFloat("Sound"), 0);
  EXPECT_EQ(engine->audio().volume, 0);
  EXPECT_FALSE(Menu::ins->soundShown());
}

TEST_F(MenuTest, AVolumeStoredByAnotherMenuIsLeftAlone) {
  // With the first-start flag already set, the menu must not write its initial sound value of 1
  // over the stored 0.4.
  settings().SetInt("firstsound", 1);
  settings().SetFloat("Sound", 0.4f);
  openMenu();
  EXPECT_FLOAT_EQ(settings().GetFloat("Sound"), 0.4f);
  EXPECT_EQ(engine->audio().volume, 1) << "only the menu's creation sets the volume";
}

TEST_F(MenuTest, EachCompletedVideoPaysAThousandAndShowsTheRewardWindow) {
  openMenu();
  Menu::ins->aftervideo();
  Menu::ins->aftervideo();
  EXPECT_EQ(CoinWallet::current().balance("coins"), 2000);
  EXPECT_NE(engine->Find("RewardPanel"), nullptr);
  // The payment is in the wallet at once; the label is read after a frame has given it the chance
  // to follow.
  step();
  EXPECT_EQ(engine->Find("menu_coins")->GetComponent<Text>()->text, "2000");
}

// Through the mediator's event: paid while the menu is enabled, once a completion, never after.
TEST_F(MenuTest, TheMediatorsCompletionPaysOnlyWhileTheMenuIsEnabled) {
  // The handler list is shared class state that outlives an engine, so it is emptied first;
  // otherwise the final count of 0 could be spoilt by another test.
  AdsSequence::resetClassState();
  openMenu();
  AdsSequence::onRewardedVideoAdCompleted();
  EXPECT_EQ(CoinWallet::current().balance("coins"), 1000);
  // Disabling the menu must take its handler off the event: the second completion leaves the
  // balance at 1000.
  Menu::ins->gameObject().SetActive(false);
  AdsSequence::onRewardedVideoAdCompleted();
  EXPECT_EQ(CoinWallet::current().balance("coins"), 1000);
  load("LevelSelection");
  AdsSequence::onRewardedVideoAdCompleted();
  EXPECT_EQ(CoinWallet::current().balance("coins"), 1000);
  // Loading another scene must not leave a handler behind that points to the old menu.
  EXPECT_EQ(AdsSequence::rewardedVideoAdCompletedHandlers(), 0u);
}

TEST_F(MenuTest, TheCameraSwitchOnlyKnowsPlayBackAndExit) {
  openMenu();
  Menu& menu = *Menu::ins.get();
  menu.campositionchanger("play");
  EXPECT_NE(engine->Find("InappPanel"), nullptr);
  // An unknown word changes nothing, so the garage opened by "play" stays open.
  menu.campositionchanger("something");
  EXPECT_NE(engine->Find("InappPanel"), nullptr);
  menu.campositionchanger("back");
  EXPECT_EQ(engine->Find("InappPanel"), nullptr);
  EXPECT_EQ(engine->Find("InAppManager"), nullptr);
  EXPECT_FALSE(engine->application().quitRequested());
  menu.campositionchanger("Exit");
  EXPECT_TRUE(engine->application().quitRequested());
}

TEST_F(MenuTest, ThePrivacyWindowShowsUntilAgreed) {
  openMenu();
  ASSERT_NE(engine->Find("PrivacyPanel"), nullptr);
  click("Agree");
  EXPECT_EQ(settings().GetInt("Policy"), 2);
  start();
  openMenu();
  EXPECT_EQ(engine->Find("PrivacyPanel"), nullptr);
}

// Stands in for the system's opener: keeps each address in order and reports success, so no
// browser or mail program starts.
struct RecordingOpener : UrlOpener {
  std::vector<std::string> opened;
  bool open(std::string_view url) override {
    opened.emplace_back(url);
    return true;
  }
};

// The menu's links come from assets/links.xml; share is an e-mail draft with the store page.
TEST_F(MenuTest, RateMoreAndShareOpenTheirPages) {
  auto opener = std::make_shared<RecordingOpener>();
  engine->application().setUrlOpener(opener);
  openMenu();
  // The privacy window is up on a first start, so it is agreed to before the other buttons are
  // used.
  click("Agree");
  click("Rate");
  click("RateNow");
  click("More");
  click("Share");
  const auto links = assets::links();
  // Five clicks give three addresses: Agree opens none, and Rate together with RateNow opens one.
  ASSERT_EQ(opener->opened.size(), 3u);
  EXPECT_EQ(opener->opened[0], links.storeDetails + "?id=org.couriertown.game");
  EXPECT_EQ(opener->opened[1], links.publisher);
  // The draft's body is the same store address that the rating opened, so the two cannot drift
  // apart.
  EXPECT_EQ(opener->opened[2], mailDraftUrl(links.shareSubject, opener->opened[0]));
  EXPECT_EQ(engine->Find("RateUsWindow"), nullptr);
}

TEST(StoreLinks, TheAppDetailsPageCarriesTheIdentifier) {
  // Reserved characters in subject and body are percent-encoded (space to %20, "?" to %3F, "=" to
  // %3D); otherwise the link's own query would be read as part of the mailto address.
  EXPECT_EQ(mailDraftUrl("Courier Town", "https://s/x?id=a"),
            "mailto:?subject=Courier%20Town&body=https%3A%2F%2Fs%2Fx%3Fid%3Da");
  EXPECT_EQ(appDetailsUrl("https://s.example/apps/details", "org.couriertown.game"),
            "https://s.example/apps/details?id=org.couriertown.game");
  // An address that already has a query gets the identifier after "&", since a second "?" would
  // not start a new parameter.
  EXPECT_EQ(appDetailsUrl("https://s.example/d?hl=en", "a.b"), "https://s.example/d?hl=en&id=a.b");
}

}  // namespace
}  // namespace ct::test
