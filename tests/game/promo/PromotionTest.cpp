/*
 * Takes promotions from their link lists through download, cached file and saved name to the
 * picture on screen and the link it opens. The fixture serves the pictures from a loopback server
 * and builds a small place, a full-screen place and the icons. Tests step the frames themselves,
 * because the outcome of downloads and worker tasks shows up only as the main loop runs. The usual
 * order is PromoLinks, then download(), then a request to show, and the later tests block the
 * worker to look at the state in between.
 */
#include <gtest/gtest.h>

#include <future>

#include "e2e/Process.h"
#include "game/ads/AdsTestSupport.h"
#include "game/promo/PromoCache.h"
#include "game/promo/PromoPictures.h"
#include "platform/picture/PictureCache.h"
#include "platform/picture/PictureCodec.h"
#include "platform/http/CurlWebClient.h"
#include "platform/http/LoopbackHttpServer.h"
#include "runtime/SavedSettings.h"
#include "runtime/UrlOpener.h"
#include "runtime/ui/Image.h"

namespace ct::test {
namespace {

// Holds the promotion pictures' worker until released (at the latest when it goes).
class WorkerHold {
 public:
  // The posted task blocks on the gate, so work posted after it waits its turn. The future is
  // shared because a plain one can only be moved, which would make the lambda impossible to copy.
  explicit WorkerHold(Engine& engine) {
    promo::PromoPictures::of(engine).worker().post([gate = gate_.get_future().share()] { gate.wait(); });
  }
  // Releasing here keeps a failed ASSERT, which leaves the test early, from leaving the worker
  // blocked.
  ~WorkerHold() { release(); }
  void release() {
    // A promise throws when its value is set twice, so the flag lets an explicit release be
    // followed by the destructor's.
    if (!released_) gate_.set_value();
    released_ = true;
  }

 private:
  std::promise<void> gate_;
  bool released_ = false;
};

// A picture twice the full-screen promotion's size each way, with every pixel different.
Picture largePicture() {
  Picture p{2560, 1440, std::vector<std::uint8_t>(std::size_t{2560} * 1440 * 4)};
  // The sum is cut to its low byte. With i * 7 alone the bytes would repeat every 256; the
  // quotient shifts the pattern by one each 4093 bytes.
  for (std::size_t i = 0; i < p.rgba.size(); ++i) p.rgba[i] = static_cast<std::uint8_t>(i * 7 + i / 4093);
  return p;
}

// Keeps the links in the order they were opened and reports success, so no browser starts and
// tests can compare the list.
struct RecordingOpener : UrlOpener {
  std::vector<std::string> opened;
  bool open(std::string_view url) override {
    opened.emplace_back(url);
    return true;
  }
};

// showPopUp(0) works on the small place and showPopUp(1) on the full-screen one. The raw pointers
// refer to components made by the engine, so they are good only while the engine's objects live.
class PromotionTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    // The base set-up has to come first, since it provides the engine. The curl client makes
    // downloads real HTTP requests to the loopback server, tied to the engine's main loop.
    engine->services().set<WebClient>(std::make_shared<CurlWebClient>(engine->mainLoop()));
    engine->application().setUrlOpener(opener);
    // The routes have the same /p/ prefix that links() puts before a name. A name without a route
    // here is how a test gets a failed download.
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
    // The bound of 2000 rounds, at least two seconds of sleep, turns a stuck pass into a failure
    // instead of a hang.
    for (int i = 0; i < 2000 && promo::passesRunning() > 0; ++i) {
      step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A failed ASSERT returns from this helper only, so the calling test still runs its next
    // lines.
    ASSERT_EQ(promo::passesRunning(), 0);
  }
  std::vector<std::string> links(std::initializer_list<const char*> names) {
    std::vector<std::string> out;
    for (auto* n : names) out.push_back(server.url(std::string("/p/") + n));
    return out;
  }
  // The object is made inactive before the component is added, so IconImage is set by the time a
  // test activates it. Each activation makes the component pick an icon.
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
  // The query stays part of the name, and a link that ends in a slash gives an empty one, which a
  // download pass has to skip.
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
  // The picture's name and its store link are saved under the same index, which is what ties a
  // shown picture to the link it opens.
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
  // The pick is read before the full-screen place makes its own, so the test knows which link the
  // small place must still open afterwards.
  const int smallPick = promo->random_No;
  // Eight picks among three pictures make it likely that the full-screen place lands on another
  // one. If both places shared one pick, playLink would then open the wrong store.
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(promo->showPopUp(1));
  promo->playLink();
  promo->play_InterstLink();
  ASSERT_EQ(opener->opened.size(), 2u);
  EXPECT_EQ(opener->opened[0], "https://store/" + std::string(smallPick == 0 ? "racer" : smallPick == 1 ? "farm" : "puzzle"));
  EXPECT_EQ(opener->opened[1], promo->Interst_storeLink);
}

TEST_F(PromotionTest, FailedAndNamelessDownloadsAreSkippedAndSavedNamesStay) {
  settings().SetString("ImageName_2", "old.png");
  // Index 0 has no route and index 1 has no file name, so neither saves anything. Indexes 2 and 3
  // ask for the same picture, which shows that the difference comes from the name already saved
  // for index 2.
  promo->PromoLinks({"a", "b", "c", "d"}, {server.url("/p/missing.png"), server.url("/p/"), links({"farm.png"})[0],
                                           links({"farm.png"})[0]});
  download();
  EXPECT_EQ(settings().GetString("ImageName_0"), "");
  EXPECT_EQ(settings().GetString("ImageName_1"), "");
  EXPECT_EQ(settings().GetString("ImageName_2"), "old.png");
  EXPECT_EQ(settings().GetString("ImageName_3"), "farm.png");
}

TEST_F(PromotionTest, AShorterPictureListStopsTheHandOverWithoutADownload) {
  // Two store links meet one picture link. Index 0 is saved whole, index 1 saves its store link
  // and then throws on the missing picture, before any download pass starts.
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
  // The turn moves on before it picks, so with two icons the first activation gives 1 and the next
  // one wraps round to 0.
  EXPECT_EQ(picks, (std::vector<int>{1, 0, 1, 0}));
  // Setting the index by hand makes Showgame open the second link, whatever the last pick was. The
  // click flag saved for index 1 then leaves only index 0 to pick.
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
  // The flag is set before the holder is first activated, so its first pick already finds the only
  // icon used up.
  settings().SetInt("IconImageclick_0", 1);
  auto& show = holder();
  show.gameObject().SetActive(true);
  // Either a hidden image or one without a sprite counts as nothing shown.
  EXPECT_FALSE(show.IconImage->gameObject().activeSelf() && show.IconImage->sprite);
  EXPECT_EQ(icons->clicked, 1);
}

TEST_F(PromotionTest, TheFullScreenPromotionTakesItsTurnInTheRotation) {
  promo->PromoLinks({"https://store/racer"}, links({"racer.png"}));
  download();
  // The rotation has a single entry, so the next interstitial has to be the promotion.
  ads->InspectorInterstitialAdsInit({"INTERSTITIAL_CROSSPROMO"}, 4);
  ads->AdsIdsInit({});
  ads->ShowInterstitialAds(4);
  EXPECT_TRUE(full->gameObject().activeSelf());
  promo->destroyInterstPromo();
  EXPECT_FALSE(full->gameObject().activeSelf());
}

// Encoding and writing a large picture takes longer than many frames: the main loop only hands
// it over, and the name is saved once the file is written, at the size it is shown.
TEST_F(PromotionTest, ADownloadIsWrittenOffTheMainLoopAndItsNameSavedOnceWritten) {
  auto png = encodePng(largePicture());
  ASSERT_TRUE(png.ok());
  server.route("/p/big.png", 200, png.bytes, "image/png");
  LogCapture log;
  WorkerHold hold(*engine);
  promo->PromoLinks({"https://store/big"}, links({"big.png"}));
  // download() can't be used here: with the worker held the pass stays open and the helper would
  // fail. The log line naming the file is the sign that the download has come in.
  for (int i = 0; i < 2000 && !log.contains("big.png"); ++i) {
    step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(log.contains("big.png")) << "the download has arrived";
  // A few more frames give the main loop time to write the file or save the name by itself, so
  // that the checks below would catch it.
  step(3);
  const PictureCache cache(PictureCache::folderIn(dir.path()));
  EXPECT_FALSE(cache.exists("big.png"));
  EXPECT_FALSE(settings().HasKey("ImageName_0"));
  EXPECT_EQ(promo::passesRunning(), 1);

  // The release must come before download(), which otherwise runs out of rounds with the pass
  // still open.
  hold.release();
  download();
  EXPECT_EQ(settings().GetString("ImageName_0"), "big.png");
  const auto saved = cache.load("big.png");
  ASSERT_TRUE(saved.ok()) << saved.error;
  // The served picture is 2560 by 1440, so the saved one has been halved each way.
  EXPECT_EQ(saved.picture.width, 1280);
  EXPECT_EQ(saved.picture.height, 720);
  ASSERT_TRUE(promo->showPopUp(1));
  EXPECT_EQ(full->sprite->picture->rgba, saved.picture.rgba);
}

// Decoding a large cached picture takes longer than a frame: it is decoded off the main loop,
// at the size it is shown, as the lists arrive and whenever a place asks for one not decoded.
TEST_F(PromotionTest, ACachedPictureIsDecodedOffTheMainLoopAndShownWhenItArrives) {
  const PictureCache cache(PictureCache::folderIn(dir.path()));
  // Saving straight to the cache keeps the full 2560 by 1440, so the shrinking checked below has
  // to happen when the picture is decoded. An empty result means the save had no error.
  ASSERT_EQ(cache.save("big.png", largePicture()), std::nullopt);
  // Both names point at the same file, which lets the test check that the promotion and the icon
  // share one decoded picture.
  settings().SetString("ImageName_0", "big.png");
  settings().SetString("IconImageName_0", "big.png");
  auto& show = holder();
  {
    WorkerHold hold(*engine);
    // There is no route for gone.png, so nothing can be downloaded over the saved name and only
    // the cached picture can appear.
    promo->PromoLinks({"https://store/big"}, links({"gone.png"}));
    icons->PromoLinks({"https://store/big"}, links({"gone.png"}));
    // The decoding is stuck behind the held worker, so both requests are refused for now. The
    // small place and the icon fill in later by themselves; the full-screen place has to be asked
    // again.
    EXPECT_FALSE(promo->showPopUp(0));
    EXPECT_FALSE(promo->showPopUp(1));
    show.gameObject().SetActive(true);
    step(3);
    EXPECT_FALSE(small->gameObject().activeSelf());
    EXPECT_FALSE(full->gameObject().activeSelf());
    EXPECT_FALSE(show.IconImage->sprite);
  }
  download();
  step();
  ASSERT_TRUE(small->gameObject().activeSelf()) << "the small place shows it once it is decoded";
  ASSERT_TRUE(small->sprite && small->sprite->picture);
  EXPECT_EQ(small->sprite->picture->width, 1280);
  EXPECT_EQ(small->sprite->picture->height, 720);
  EXPECT_EQ(show.storeLinkNo, 0);
  EXPECT_EQ(show.IconImage->sprite, small->sprite) << "one decoded picture serves both";
  EXPECT_FALSE(full->gameObject().activeSelf()) << "its request went on without it";
  EXPECT_TRUE(promo->showPopUp(1));
  EXPECT_TRUE(full->gameObject().activeSelf());

  // Hidden before its picture arrives, the small place stays hidden.
  promo->destroyPromo();
  // Dropping the service drops its decoded pictures, so the next request has to decode again. The
  // hold below must be made after this, as it blocks the worker of whichever PromoPictures the
  // engine has at that moment.
  engine->services().set<promo::PromoPictures>(nullptr);
  {
    WorkerHold hold(*engine);
    EXPECT_FALSE(promo->showPopUp(0));
    promo->destroyPromo();
  }
  // The expected outcome is that nothing appears, so there is no condition to wait for. Fifty
  // rounds, at least 100 ms, give a late picture its chance to show up wrongly.
  for (int i = 0; i < 50; ++i) {
    step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_FALSE(small->gameObject().activeSelf());
}

}  // namespace
}  // namespace ct::test
