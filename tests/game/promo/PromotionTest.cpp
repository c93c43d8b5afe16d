#include <gtest/gtest.h>

#include "e2e/Process.h"
#include "game/ads/AdsTestSupport.h"
#include "game/promo/PromoCache.h"
#include "platform/http/CurlWebClient.h"
#include "platform/http/LoopbackHttpServer.h"
#include "runtime/SavedSettings.h"
#include "runtime/UrlOpener.h"
#include "runtime/ui/Image.h"

namespace ct::test {
namespace {

struct RecordingOpener : UrlOpener {
  std::vector<std::string> opened;
  bool open(std::string_view url) override {
    opened.emplace_back(url);
    return true;
  }
};

class PromotionTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    engine->services().set<WebClient>(std::make_shared<CurlWebClient>(engine->mainLoop()));
    engine->application().setUrlOpener(opener);
    for (const char* name : {"racer", "farm", "puzzle"})
      server.route(std::string("/p/") + name + ".png", 200,
                   slurp(std::filesystem::path(COURIER_ASSET_DIR) / "ads" / "promo" / (std::string(name) + ".png")),
                   "image/png");
    {
      Engine::Batch wiring(*engine);  // the component wakes with its pictures wired, as in a scene
      GameObject& holder = engine->CreateObject("Promotion");
      small = &engine->CreateObject("Small", &holder).AddComponent<Image>();
      full = &engine->CreateObject("Full", &holder).AddComponent<Image>();
      promo = &holder.AddComponent<Promo_Image>();
      promo->promoImage = small;
      promo->Interst_promoImage = full;
      icons = &engine->CreateObject("Icons").AddComponent<Icon_CrossPromo>();
    }
    step();
  }
  // Runs frames until the download passes are over.
  void download() {
    for (int i = 0; i < 2000 && promo::passesRunning() > 0; ++i) {
      step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(promo::passesRunning(), 0);
  }
  std::vector<std::string> links(std::initializer_list<const char*> names) {
    std::vector<std::string> out;
    for (auto* n : names) out.push_back(server.url(std::string("/p/") + n));
    return out;
  }
  Show_IconPromo& holder() {
    GameObject& object = engine->CreateObject("Holder");
    object.SetActive(false);
    auto& show = object.AddComponent<Show_IconPromo>();
    show.IconImage = &engine->CreateObject("Icon", &object).AddComponent<Image>();
    return show;
  }

  LoopbackHttpServer server;
  std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
  Image* small = nullptr;
  Image* full = nullptr;
  Promo_Image* promo = nullptr;
  Icon_CrossPromo* icons = nullptr;
};

TEST(PromoCache, AFileNameIsTheLastPieceOfItsLink) {
  struct Case {
    const char* link;
    const char* name;
  };
  for (const Case& c : {Case{"http://h/a/b/pic.png", "pic.png"}, Case{"pic.png", "pic.png"},
                        Case{"http://h/x.png?v=2", "x.png?v=2"}, Case{"http://h/dir/", ""}}) {
    EXPECT_EQ(promo::fileNameOf(c.link), c.name) << c.link;
  }
}

TEST_F(PromotionTest, NothingShowsBeforeTheListsAndThePicturesHaveArrived) {
  EXPECT_FALSE(small->gameObject().activeSelf());
  EXPECT_FALSE(promo->showPopUp(0));
  promo->PromoLinks({"https://store/racer"}, links({"racer.png"}));
  EXPECT_FALSE(promo->showPopUp(0));  // not downloaded yet
  download();
  EXPECT_EQ(settings().GetString("ImageName_0"), "racer.png");
  EXPECT_EQ(settings().GetString("storeLink0"), "https://store/racer");
  EXPECT_TRUE(promo->showPopUp(0));
  EXPECT_TRUE(small->gameObject().activeSelf());
  ASSERT_TRUE(small->sprite && small->sprite->picture);
  EXPECT_EQ(small->sprite->picture->width, 320);
}

TEST_F(PromotionTest, EachPlaceOpensTheLinkOfItsOwnPicture) {
  promo->PromoLinks({"https://store/racer", "https://store/farm", "https://store/puzzle"},
                    links({"racer.png", "farm.png", "puzzle.png"}));
  download();
  ASSERT_TRUE(promo->showPopUp(0));
  const int smallPick = promo->random_No;
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(promo->showPopUp(1));
  promo->playLink();
  promo->play_InterstLink();
  ASSERT_EQ(opener->opened.size(), 2u);
  EXPECT_EQ(opener->opened[0], "https://store/" + std::string(smallPick == 0 ? "racer" : smallPick == 1 ? "farm" : "puzzle"));
  EXPECT_EQ(opener->opened[1], promo->Interst_storeLink);
}

TEST_F(PromotionTest, FailedAndNamelessDownloadsAreSkippedAndSavedNamesStay) {
  settings().SetString("ImageName_2", "old.png");
  promo->PromoLinks({"a", "b", "c", "d"}, {server.url("/p/missing.png"), server.url("/p/"), links({"farm.png"})[0],
                                           links({"farm.png"})[0]});
  download();
  EXPECT_EQ(settings().GetString("ImageName_0"), "");
  EXPECT_EQ(settings().GetString("ImageName_1"), "");
  EXPECT_EQ(settings().GetString("ImageName_2"), "old.png");
  EXPECT_EQ(settings().GetString("ImageName_3"), "farm.png");
}

TEST_F(PromotionTest, AShorterPictureListStopsTheHandOverWithoutADownload) {
  EXPECT_THROW(promo->PromoLinks({"a", "b"}, links({"racer.png"})), std::out_of_range);
  EXPECT_EQ(settings().GetString("storeLink0"), "a");
  EXPECT_EQ(settings().GetString("imgLink0"), links({"racer.png"})[0]);
  EXPECT_EQ(settings().GetString("storeLink1"), "b");  // saved just before its missing picture
  EXPECT_FALSE(settings().HasKey("imgLink1"));
  EXPECT_EQ(promo::passesRunning(), 0);
}

TEST_F(PromotionTest, IconsAlternateAndAnOpenedGameIsNeverOfferedAgain) {
  icons->PromoLinks({"https://store/racer", "https://store/farm"}, links({"racer.png", "farm.png"}));
  download();
  auto& show = holder();
  std::vector<int> picks;
  for (int i = 0; i < 4; ++i) {
    show.gameObject().SetActive(true);
    picks.push_back(show.storeLinkNo);
    show.gameObject().SetActive(false);
  }
  EXPECT_EQ(picks, (std::vector<int>{1, 0, 1, 0}));
  show.storeLinkNo = 1;
  show.Showgame();
  EXPECT_EQ(opener->opened, (std::vector<std::string>{"https://store/farm"}));
  EXPECT_EQ(settings().GetInt("IconImageclick_1"), 1);
  for (int i = 0; i < 4; ++i) {
    show.gameObject().SetActive(true);
    EXPECT_EQ(show.storeLinkNo, 0);
    show.gameObject().SetActive(false);
  }
}

TEST_F(PromotionTest, WithEveryIconOpenedNothingIsShown) {
  icons->PromoLinks({"https://store/racer"}, links({"racer.png"}));
  download();
  settings().SetInt("IconImageclick_0", 1);
  auto& show = holder();
  show.gameObject().SetActive(true);
  EXPECT_FALSE(show.IconImage->gameObject().activeSelf() && show.IconImage->sprite);
  EXPECT_EQ(icons->clicked, 1);
}

TEST_F(PromotionTest, TheFullScreenPromotionTakesItsTurnInTheRotation) {
  promo->PromoLinks({"https://store/racer"}, links({"racer.png"}));
  download();
  ads->InspectorInterstitialAdsInit({"INTERSTITIAL_CROSSPROMO"}, 4);
  ads->AdsIdsInit({});
  ads->ShowInterstitialAds(4);
  EXPECT_TRUE(full->gameObject().activeSelf());
  promo->destroyInterstPromo();
  EXPECT_FALSE(full->gameObject().activeSelf());
}

}  // namespace
}  // namespace ct::test
